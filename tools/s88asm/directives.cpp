// The directives: .org .db .dw .ds .equ .section (.include is spliced in by
// the loader).
#include <vector>

#include "tools/s88asm/pass.h"

namespace orvane::s88asm {

void Pass::Directive(const Token& name, Tokens arguments) {
  if (IsWord(name, ".org")) {
    Org(arguments);
  } else if (IsWord(name, ".db")) {
    Data(arguments, false);
  } else if (IsWord(name, ".dw")) {
    Data(arguments, true);
  } else if (IsWord(name, ".ds")) {
    Space(arguments);
  } else if (IsWord(name, ".equ")) {
    Equ(arguments);
  } else if (IsWord(name, ".section")) {
    Section(arguments);
  } else {
    Error("unknown directive '" + name.text + "'");
  }
}

void Pass::Org(Tokens arguments) {
  int64_t address = 0;
  if (!LayoutNumber(arguments, ".org", address)) return;
  if (address < 0 || address > 0xFFFF) {
    Error("'.org' address " + std::to_string(address) + " is not 0 to 0xFFFF");
    return;
  }
  location_ = address;
}

// Strings only in .db: each character is a byte.
void Pass::Data(Tokens arguments, bool words) {
  const std::vector<Tokens> items = SplitArguments(arguments);
  const char* directive = words ? ".dw" : ".db";
  if (items.empty()) {
    Error(std::string("'") + directive + "' needs at least one value");
    return;
  }
  std::vector<uint8_t> bytes;
  bool ok = true;
  for (Tokens item : items) {
    // Only a string standing alone as an item is copied byte by byte; anything else is treated as
    // an expression.
    if (!words && item.size() == 1 && item[0].kind == TokenKind::kString) {
      bytes.insert(bytes.end(), item[0].text.begin(), item[0].text.end());
      continue;
    }
    int64_t value = 0;
    // Early walks leave the value at 0, since only the number of bytes matters for the layout.
    if (final_ && FinalValue(item, value)) {
      // Accepts signed and unsigned spellings: -1 and 255 both give the byte FF, while 256 is an
      // error in .db.
      const int64_t low = words ? -32768 : -128, high = words ? 0xFFFF : 0xFF;
      if (value < low || value > high) {
        Error("value " + std::to_string(value) + " does not fit in a " + (words ? "word" : "byte"));
        ok = false;
      }
    } else if (final_) {
      ok = false;
    }
    bytes.push_back(static_cast<uint8_t>(value));
    // Words go out low byte first: 0x1234 becomes 34 12.
    if (words) bytes.push_back(static_cast<uint8_t>(value >> 8));
  }
  if (ok) {
    Emit(bytes.data(), static_cast<int64_t>(bytes.size()));
  } else {
    // Nothing is emitted, but the space still counts, so later labels keep their addresses.
    location_ += static_cast<int64_t>(bytes.size());
  }
}

// .ds COUNT [, FILL]: COUNT bytes of FILL (0xFF, as unwritten ROM reads).
void Pass::Space(Tokens arguments) {
  const std::vector<Tokens> items = SplitArguments(arguments);
  if (items.empty() || items.size() > 2) {
    Error("'.ds' takes a count and an optional fill byte");
    return;
  }
  int64_t count = 0;
  if (!LayoutNumber(items[0], ".ds", count)) return;
  if (count < 0) {
    Error("'.ds' count " + std::to_string(count) + " is negative");
    return;
  }
  // Checked before the buffer is made, so a huge count never turns into a huge allocation.
  if (count > 0x10000) {
    Error("'.ds' count " + std::to_string(count) + " is larger than the address space");
    location_ += count;
    return;
  }
  int64_t fill = 0xFF;
  // The count is needed in every walk because it moves later addresses; the fill changes only the
  // contents, so it waits for the final walk.
  if (items.size() == 2 && final_ && FinalValue(items[1], fill) && (fill < -128 || fill > 0xFF)) {
    Error("value " + std::to_string(fill) + " does not fit in a byte");
  }
  const std::vector<uint8_t> bytes(count, static_cast<uint8_t>(fill));
  Emit(bytes.data(), count);
}

// .equ NAME, EXPR
void Pass::Equ(Tokens arguments) {
  const std::vector<Tokens> items = SplitArguments(arguments);
  if (items.size() != 2 || items[0].size() != 1 || items[0][0].kind != TokenKind::kIdentifier ||
      items[0][0].text[0] == '.') {
    Error("'.equ' takes NAME, VALUE (or NAME .equ VALUE)");
    return;
  }
  if (!final_) {
    // A value not yet known is passed over without an error: a later walk tries again once the
    // names it uses are defined.
    const Value v = Evaluate(items[1], *this);
    if (v.ok && v.known) Define(items[0][0], v.value, false);
    return;
  }
  int64_t value = 0;
  if (FinalValue(items[1], value)) Define(items[0][0], value, false);
}

}  // namespace orvane::s88asm

namespace orvane::s88asm {

// .section NAME: the statements that follow go into the image NAME, each
// image with an address counter of its own that starts at 0; `.section main`
// goes back to the first one.
void Pass::Section(Tokens arguments) {
  if (arguments.size() != 1 || arguments[0].kind != TokenKind::kIdentifier ||
      arguments[0].text[0] == '.' || arguments[0].text[0] == '@') {
    Error("'.section' takes one NAME");
    return;
  }
  const std::string& name = arguments[0].text;
  sections_[section_].location = location_;
  section_ = sections_.size();
  for (size_t i = 0; i < sections_.size(); ++i) {
    if (sections_[i].name == name) section_ = i;
  }
  if (section_ == sections_.size()) sections_.push_back({name, Image{}, 0});
  location_ = sections_[section_].location;
}

}  // namespace orvane::s88asm
