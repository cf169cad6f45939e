/*
 * Builds the debugger's display texts and searches the trace by them. A trace line is put together
 * from a padded head, a fixed-width block of registers and an optional tail with label and source
 * line; copying a stretch of the trace and searching it both go through that same line, so a
 * search sees what is displayed. Labels and line tables are passed in on each call, and nothing is
 * kept between calls.
 */
#include "machine/debug/debug_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "machine/debug/line_table.h"

namespace orvane {

namespace {

// The mask holds negative or wide values to four digits, so -1 reads FFFF and the buffer is never
// outgrown.
std::string Hex4(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return text;
}

std::string Hex2(int value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

// Instruction lines of the usual lengths line their registers up here.
constexpr size_t kRegistersColumn = 44;

}  // namespace

// An entry of size 0 is shown as an interrupt, by its vector instead of instruction bytes. A head
// longer than the column is kept whole, which moves that line's registers to the right.
std::string TraceLineHead(const TraceEntry& e, Disassembler& disassembler) {
  std::string head;
  if (e.size == 0) {
    // Four address digits, a space, 12 blanks and the 21 characters from "Vector" on make 38,
    // which fits with the closing zero.
    char text[40];
    std::snprintf(text, sizeof text, "%4X %-12sVector %02X (interrupt)", e.address, "", e.vector);
    head = text;
  } else {
    head = disassembler.DisassembleBytes(e.address, e.bytes, e.size).text;
  }
  if (head.size() < kRegistersColumn) head.resize(kRegistersColumn, ' ');
  return head;
}

// " BA=%02X%02X HL=%02X%02X IX=%04X IY=%04X SP=%04X BR=%02X EP=%02X XP=%02X
// YP=%02X NB=%02X CB=%02X SC=%02X CC=%X" with CC's low digit, written by
// hand into the line's frame: a trace may write one for every instruction.
void WriteTraceRegisters(const RegisterFile& r, char* out) {
  // The digits are overwritten at fixed offsets, so a change to this text must move the numbers
  // below with it; the assertion checks only the length.
  static constexpr char kFrame[] =
      " BA=0000 HL=0000 IX=0000 IY=0000 SP=0000 BR=00 EP=00 XP=00 YP=00 NB=00 CB=00 SC=00 CC=0";
  static_assert(sizeof kFrame - 1 == kTraceRegistersLength);
  // Each byte's two digits, side by side.
  static constexpr std::array<std::array<char, 2>, 256> kPairs = [] {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    for (int v = 0; v < 256; ++v) pairs[v] = {kDigits[v >> 4], kDigits[v & 0xF]};
    return pairs;
  }();
  std::memcpy(out, kFrame, kTraceRegistersLength);
  // Only the low byte of value counts, so a word goes out in two calls: IX=12F0 puts 12 at offset
  // 20 and F0 at 22.
  auto byte = [out](int at, unsigned value) {
    std::memcpy(out + at, kPairs[value & 0xFF].data(), 2);
  };
  byte(4, r.b), byte(6, r.a), byte(12, r.h), byte(14, r.l);
  byte(20, r.ix >> 8), byte(22, r.ix), byte(28, r.iy >> 8), byte(30, r.iy);
  byte(36, r.sp >> 8), byte(38, r.sp);
  int at = 44;
  // Each of these fields takes six characters, as in " BR=00", so their digits stand at 44, 50 and
  // so on up to 80.
  for (uint8_t value : {r.br, r.ep, r.xp, r.yp, r.nb, r.cb, r.sc}) {
    byte(at, value);
    at += 6;
  }
  out[86] = kPairs[r.cc & 0x0F][1];
}

std::string TraceLineTail(const TraceEntry& e, const Labels& labels, const LineLookup* lines) {
  const std::string& label = labels.At(e.address);
  const std::string source = lines ? lines->Text(e.address) : std::string();
  if (label.empty() && source.empty()) return std::string();
  std::string tail = " ;";
  if (!label.empty()) tail += " " + label;
  if (!source.empty()) tail += " " + source;
  return tail;
}

std::string TraceLine(const TraceEntry& e, Disassembler& disassembler, const Labels& labels,
                      const LineLookup* lines) {
  std::string line = TraceLineHead(e, disassembler);
  char regs[kTraceRegistersLength];
  WriteTraceRegisters(e.regs, regs);
  // The register text has no closing zero, so it is appended by its length.
  line.append(regs, sizeof regs);
  line += TraceLineTail(e, labels, lines);
  return line;
}

std::string SourceLineComment(int address, const LineLookup* lines) {
  const std::string source = lines ? lines->Text(address) : std::string();
  return source.empty() ? source : " ; " + source;
}

std::string TraceText(const TraceLog& trace, int first, int last, Disassembler& disassembler,
                      const Labels& labels, const LineLookup* lines) {
  std::string text;
  // Bounds outside the trace are clipped, and a first beyond last gives an empty text.
  for (int i = std::max(first, 0); i <= last && i < trace.size(); ++i) {
    text += TraceLine(trace.at(i), disassembler, labels, lines);
    text += '\n';
  }
  return text;
}

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The address a query names, or -1 when it is no hexadecimal address.
int QueryAddress(const std::string& query) {
  std::string digits = query;
  // A bare "0x" is too short to lose its prefix, and is then refused below because x is no digit.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.erase(0, 2);
  }
  if (digits.empty() || digits.size() > 4) return -1;
  int value = 0;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    value = value * 16 +
            (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
  }
  return value;
}

}  // namespace

int FindInTrace(const TraceLog& trace, const std::string& query, int from, bool forward,
                Disassembler& disassembler, const Labels& labels, const LineLookup* lines) {
  const int n = trace.size();
  if (query.empty() || n == 0) return -1;
  const std::string wanted = Lower(query);
  const int address = QueryAddress(query);
  for (int step = 1; step <= n; ++step) {
    // Starting one step away and going n steps visits every entry once, with from itself last. The
    // second modulo mends negative remainders: with n 5 and from 0, one step back is -1, which
    // becomes 4.
    int i = ((forward ? from + step : from - step) % n + n) % n;
    const TraceEntry& e = trace.at(i);
    // Testing the address first spares building the line. A query such as 4E5 can also match as
    // text, for instance in a line whose HL is 04E5.
    if (e.address == address) return i;
    if (Lower(TraceLine(e, disassembler, labels, lines)).find(wanted) != std::string::npos) {
      return i;
    }
  }
  return -1;
}

const char* AccessKindLetter(uint8_t kind) {
  switch (kind) {
    case kAccessRead:
      return "r";
    case kAccessFetch:
      return "x";
    default:
      return "w";
  }
}

namespace {

std::string AddressText(WatchSpace space, int32_t address) {
  return (space == WatchSpace::kEeprom ? "E:" : "") + Hex4(address);
}

}  // namespace

std::string WatchpointText(const Watchpoint& w) {
  std::string text;
  if (w.kinds & kAccessRead) text += 'r';
  if (w.kinds & kAccessWrite) text += 'w';
  if (w.kinds & kAccessFetch) text += 'x';
  text += ' ' + AddressText(w.space, w.start);
  // The end carries no second space prefix: an EEPROM range reads E:7F00..7F0F.
  if (w.end != w.start) text += ".." + Hex4(w.end);
  if (w.value_filter) {
    text += " = " + Hex2(w.low);
    if (w.high != w.low) text += ".." + Hex2(w.high);
  }
  return text;
}

std::string WatchHitText(const WatchHit& hit) {
  return std::string("watch ") + AccessKindLetter(hit.kind) + " " +
         AddressText(hit.watchpoint.space, hit.address) + "=" + Hex2(hit.value) +
         " at PC=" + Hex4(hit.pc);
}

std::string CallFrameText(const CallFrame& f, const Labels& labels, const LineLookup* lines) {
  const std::string& label = labels.At(f.entry);
  std::string routine = label.empty() ? Hex4(f.entry) : label;
  // Only these two kinds put a vector before the routine; other frames show the label or address
  // alone.
  if (f.kind == FrameKind::kInterrupt) routine = "Vector " + Hex2(f.vector) + " " + routine;
  if (f.kind == FrameKind::kInt) routine = "INT " + Hex2(f.vector) + " " + routine;
  std::string text = Hex4(f.return_address) + " " + routine + "  from " + Hex4(f.caller);
  const std::string source = lines ? lines->Text(f.caller) : std::string();
  if (!source.empty()) text += " " + source;
  return text;
}

std::string WrittenByText(int writer, const Labels& labels) {
  // Both markers are tested before Hex4, which would cut them to 16 bits and show them as an
  // address.
  if (writer == kNoWriter) return "not written";
  if (writer == kWrittenByHand) return "typed over by hand";
  std::string text = "written by " + Hex4(writer);
  const std::string& label = labels.At(writer);
  if (!label.empty()) text += " " + label;
  return text;
}

}  // namespace orvane
