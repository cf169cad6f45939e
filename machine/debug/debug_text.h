// The texts of the debugger's aids, shared by the windows and orvane-cli so
// that both say the same: trace lines, watchpoints and their hits, call
// frames, and who wrote a byte.
#pragma once

#include <string>

#include "machine/debug/call_stack.h"
#include "machine/debug/trace_log.h"
#include "machine/debug/watchpoints.h"

namespace orvane {

class Disassembler;
class Labels;
struct LineLookup;

// One trace line: the CPU window's instruction line (address, bytes, text
// with labels) or "Vector VV (interrupt)", padded, then the registers before
// it, then after " ; " the label of its address if it has one and the
// source line of its address if a line table names one (lines, nullptr for
// none):
//  "105 CE C4 12   LD   A, [HL]   BA=1234 HL=F000 ... CC=0 ; chrono_refresh"
//  "... CC=0 ; chrono_refresh mode_chrono.s:61"
std::string TraceLine(const TraceEntry& entry, Disassembler& disassembler, const Labels& labels,
                      const LineLookup* lines = nullptr);
// Its parts: what stands before the registers (padded), the registers, and
// what follows them (" ; " with the label and the source line, or nothing).
std::string TraceLineHead(const TraceEntry& entry, Disassembler& disassembler);
inline constexpr int kTraceRegistersLength = 87;
void WriteTraceRegisters(const RegisterFile& regs, char* out);  // kTraceRegistersLength chars
std::string TraceLineTail(const TraceEntry& entry, const Labels& labels,
                          const LineLookup* lines = nullptr);

// The trace's entries first..last as lines, each ending in a line feed: what
// a copy or a save of the Trace window gives.
std::string TraceText(const TraceLog& trace, int first, int last, Disassembler& disassembler,
                      const Labels& labels, const LineLookup* lines = nullptr);
// The entry after (forward) or before `from` whose line holds the query
// (letters in any case), or whose address the query names as a hexadecimal
// number ("4E5", "04e5", "0x4E5"); the search goes round the ends once and
// may come back to `from` itself. -1 when none does, or the query is empty.
int FindInTrace(const TraceLog& trace, const std::string& query, int from, bool forward,
                Disassembler& disassembler, const Labels& labels,
                const LineLookup* lines = nullptr);

// " ; counter.s:42": the source line of the instruction at address as a
// line's closing comment, or "" when no table names one (or lines is
// nullptr).
std::string SourceLineComment(int address, const LineLookup* lines);

// "w F040..F04F = 10..1F", "rw E:7F00", "x 0123": the kinds (r, w, x), the
// addresses (E: for the EEPROM's), the value range if there is one.
std::string WatchpointText(const Watchpoint& watchpoint);
// "r", "w" or "x".
const char* AccessKindLetter(uint8_t kind);
// "watch w F042=15 at PC=04E5"; EEPROM addresses as "E:7F00".
std::string WatchHitText(const WatchHit& hit);

// "0105 chrono_refresh  from 0103": return address, the routine entered (its
// label, or its address), the caller. Interrupt frames name the vector
// before the handler ("Vector 11 clock_tick"), INT frames their cell
// ("INT 1A handler"). With a line table, the caller's source line follows
// its address: "0105 chrono_refresh  from 0103 mode_chrono.s:60".
std::string CallFrameText(const CallFrame& frame, const Labels& labels,
                          const LineLookup* lines = nullptr);

// "written by 04E5 chrono_refresh" (the label when the writer's address has
// one), "typed over by hand" for kWrittenByHand, or "not written" for
// kNoWriter.
std::string WrittenByText(int writer, const Labels& labels);

}  // namespace orvane
