#include "machine/debug/debug_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cpu/disassembler.h"
#include "cpu/labels.h"
#include "machine/debug/line_table.h"

namespace orvane {

namespace {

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

std::string TraceLine(const TraceEntry& e, Disassembler& disassembler, const Labels& labels,
                      const LineLookup* lines) {
  std::string line;
  if (e.size == 0) {
    char head[40];
    std::snprintf(head, sizeof head, "%4X %-12sVector %02X (interrupt)", e.address, "", e.vector);
    line = head;
  } else {
    line = disassembler.DisassembleBytes(e.address, e.bytes, e.size).text;
  }
  if (line.size() < kRegistersColumn) line.resize(kRegistersColumn, ' ');
  const RegisterFile& r = e.regs;
  char regs[128];
  std::snprintf(regs, sizeof regs,
                " BA=%02X%02X HL=%02X%02X IX=%04X IY=%04X SP=%04X BR=%02X EP=%02X XP=%02X "
                "YP=%02X NB=%02X CB=%02X SC=%02X CC=%X",
                r.b, r.a, r.h, r.l, r.ix, r.iy, r.sp, r.br, r.ep, r.xp, r.yp, r.nb, r.cb, r.sc,
                r.cc & 0x0F);
  line += regs;
  const std::string& label = labels.At(e.address);
  const std::string source = lines ? lines->Text(e.address) : std::string();
  if (!label.empty() || !source.empty()) line += " ;";
  if (!label.empty()) line += " " + label;
  if (!source.empty()) line += " " + source;
  return line;
}

std::string SourceLineComment(int address, const LineLookup* lines) {
  const std::string source = lines ? lines->Text(address) : std::string();
  return source.empty() ? source : " ; " + source;
}

std::string TraceText(const TraceLog& trace, int first, int last, Disassembler& disassembler,
                      const Labels& labels, const LineLookup* lines) {
  std::string text;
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
    int i = ((forward ? from + step : from - step) % n + n) % n;
    const TraceEntry& e = trace.at(i);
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
  if (f.kind == FrameKind::kInterrupt) routine = "Vector " + Hex2(f.vector) + " " + routine;
  if (f.kind == FrameKind::kInt) routine = "INT " + Hex2(f.vector) + " " + routine;
  std::string text = Hex4(f.return_address) + " " + routine + "  from " + Hex4(f.caller);
  const std::string source = lines ? lines->Text(f.caller) : std::string();
  if (!source.empty()) text += " " + source;
  return text;
}

std::string WrittenByText(int writer, const Labels& labels) {
  if (writer == kNoWriter) return "not written";
  if (writer == kWrittenByHand) return "typed over by hand";
  std::string text = "written by " + Hex4(writer);
  const std::string& label = labels.At(writer);
  if (!label.empty()) text += " " + label;
  return text;
}

}  // namespace orvane
