#include "machine/debug/trace_file.h"

#include <cstring>

#include "cpu/labels.h"
#include "machine/debug/debug_text.h"

namespace orvane {

TraceFile::TraceFile(std::FILE* file, Bus& bus, const InstructionTable& table, const Labels& labels,
                     LinesNow lines)
    : file_(file),
      table_(table),
      labels_(labels),
      lines_(std::move(lines)),
      disassembler_(bus, table, labels),
      kept_(kKept),
      buffer_(new char[kBufferSize]) {}

TraceFile::~TraceFile() {
  if (file_ != nullptr) Close();
}

const TraceFile::Kept& TraceFile::TextOf(const TraceEntry& entry) {
  Kept& k = kept_[entry.address % kKept];
  // The bytes past the size are 0 in both.
  uint32_t bytes, kept_bytes;
  std::memcpy(&bytes, entry.bytes, sizeof bytes);
  std::memcpy(&kept_bytes, k.bytes, sizeof kept_bytes);
  if (k.used && k.address == entry.address && k.size == entry.size && kept_bytes == bytes &&
      k.labels_generation == labels_.generation()) {
    return k;
  }
  k.head = TraceLineHead(entry, disassembler_);
  k.tail = TraceLineTail(entry, labels_);
  k.label = labels_.At(entry.address);
  // Kept only where the text comes from the entry's bytes alone: the table
  // gives the instruction no more bytes than the trace took.
  k.used =
      entry.size > 0 && table_[TableIndexOf(entry.bytes[0], entry.bytes[1])].size == entry.size;
  k.address = entry.address;
  k.size = entry.size;
  std::memcpy(k.bytes, entry.bytes, sizeof k.bytes);
  k.labels_generation = labels_.generation();
  return k;
}

void TraceFile::Traced(const TraceEntry& entry) {
  if (file_ == nullptr) return;
  const Kept& text = TextOf(entry);
  // With line tables, the tail names the source line of the code running now.
  std::string with_source;
  const std::optional<LineLookup> lines = lines_ ? lines_() : std::nullopt;
  if (lines) {
    const std::string source = lines->Text(entry.address);
    if (!source.empty()) with_source = (text.label.empty() ? " ; " : text.tail + " ") + source;
  }
  const std::string& tail = with_source.empty() ? text.tail : with_source;
  const size_t length = text.head.size() + kTraceRegistersLength + tail.size() + 1;
  if (used_ + length > kBufferSize) Flush();
  if (length > kBufferSize) {
    // A label longer than the buffer: the line by itself.
    std::fputs(TraceLine(entry, disassembler_, labels_, lines ? &*lines : nullptr).c_str(), file_);
    std::fputc('\n', file_);
    return;
  }
  char* at = buffer_.get() + used_;
  std::memcpy(at, text.head.data(), text.head.size());
  at += text.head.size();
  WriteTraceRegisters(entry.regs, at);
  at += kTraceRegistersLength;
  std::memcpy(at, tail.data(), tail.size());
  at += tail.size();
  *at = '\n';
  used_ += length;
}

void TraceFile::Flush() {
  if (used_ > 0) std::fwrite(buffer_.get(), 1, used_, file_);
  used_ = 0;
}

bool TraceFile::Close() {
  if (file_ == nullptr) return true;
  Flush();
  const bool ok = std::ferror(file_) == 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return closed && ok;
}

}  // namespace orvane
