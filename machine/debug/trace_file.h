// The trace written into a file as it is recorded, one line per entry as
// TraceLine gives it (the Trace window's lines). A trace may write a line
// for every instruction the machine runs, so the text of an instruction (its
// address, bytes and disassembly, and its label) is made once for each
// address and bytes and kept while the labels stay as they were, the
// registers are written by hand, and the lines leave in large writes. The
// source line, which depends on the code running as the entry is recorded,
// is looked up for each entry, and only while line tables are loaded.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cpu/disassembler.h"
#include "cpu/instruction_table.h"
#include "machine/debug/line_table.h"
#include "machine/debug/trace_log.h"

namespace orvane {

class Bus;
class Labels;

class TraceFile : public TraceSink {
 public:
  // The line tables of the code running now, or nothing while none is loaded.
  using LinesNow = std::function<std::optional<LineLookup>()>;

  // Writes into the file, which it closes in Close.
  TraceFile(std::FILE* file, Bus& bus, const InstructionTable& table, const Labels& labels,
            LinesNow lines = nullptr);
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;
  ~TraceFile();

  void Traced(const TraceEntry& entry) override;
  // Writes what is waiting and closes the file; false when something could
  // not be written.
  bool Close();

 private:
  // The text of one instruction before and after the registers, for an
  // address and the bytes that stood there.
  struct Kept {
    bool used = false;
    uint16_t address = 0;
    uint8_t size = 0;
    uint8_t bytes[4] = {};
    uint64_t labels_generation = 0;
    std::string head;  // up to the registers, padded
    std::string tail;  // " ; " and the label, or nothing
    std::string label;
  };
  static constexpr int kKept = 4096;  // by address, one each
  static constexpr size_t kBufferSize = 1 << 16;

  const Kept& TextOf(const TraceEntry& entry);
  void Flush();

  std::FILE* file_;
  const InstructionTable& table_;
  const Labels& labels_;
  LinesNow lines_;
  Disassembler disassembler_;
  std::vector<Kept> kept_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

}  // namespace orvane
