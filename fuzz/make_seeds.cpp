// Writes the seed corpora of the fuzz targets: small valid inputs of every
// reader, made by the program's own code (states of the running demo
// firmware, its ROM and halves, its labels, a complete Orvn.cfg, wristapps
// and tasks, assembler sources, link sessions). The seeds are kept in the
// repository; run this again after a format changes:
//   build/fuzz/make_fuzz_seeds fuzz/corpus
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/watch_time.h"
#include "devices/ports/ports.h"
#include "fuzz/fuzz_support.h"
#include "machine/machine.h"
#include "machine/run_control.h"
#include "machine/run_host.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "tests/support/wristapp_fixtures.h"
#include "ui/window_list.h"

namespace orvane::fuzz {
namespace {

namespace fs = std::filesystem;
using orvane::testing::AppFiles;
using orvane::testing::AppSpec;
using orvane::testing::NamedFile;
using orvane::testing::TaskFiles;

class Corpus {
 public:
  explicit Corpus(fs::path root) : root_(std::move(root)) {}
  void Put(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(root_ / target);
    WriteFile((root_ / target / name).string(), bytes);
    std::printf("%s/%s: %zu bytes\n", target.c_str(), name.c_str(), bytes.size());
  }

 private:
  fs::path root_;
};

std::string Bytes(const void* data, size_t size) {
  return std::string(static_cast<const char*>(data), size);
}

std::string RomText() {
  const auto& rom = DemoRom();
  return Bytes(rom.data(), rom.size());
}

// The demo firmware's image as the build wrote it (up to its last byte).
std::string DemoImage() { return ReadFile(ORVANE_DEMO_FIRMWARE); }

void StateSeeds(Corpus& corpus) {
  RecordingMessages messages;
  Machine machine(messages, HostFiles{ScratchDir(), "", false});
  HeadlessRunHost host;
  RunControl run(machine, host, messages);
  machine.ValidateInstructionTable();
  machine.bus().WritableRom() = DemoRom();
  machine.ResetMachine();
  run.SetRealTime(false);
  auto state = [&] { return Bytes(StateBytes(machine.state()), kStateBlockSize); };
  auto run_ms = [&](double ms) {
    run.SetTimeLimit(machine.state().time_ms + ms);
    run.Run();
  };

  corpus.Put("state_file", "reset.sta", state());
  run_ms(1500);
  SetWatchTime(machine.state(), 12, 34, 56);
  run_ms(1200);
  corpus.Put("state_file", "time_of_day.sta", state());
  // Into the chronograph, started, and stopped between two clocks of an
  // instruction.
  machine.ports().SetInputLine(kLineMode, 0);
  run_ms(100);
  machine.ports().SetInputLine(kLineMode, 1);
  run_ms(100);
  machine.ports().SetInputLine(kLineStart, 0);
  run_ms(100);
  machine.ports().SetInputLine(kLineStart, 1);
  run_ms(730);
  for (int i = 0; i < 200 && machine.state().cpu.clocks_done == machine.state().cpu.clocks_needed;
       ++i) {
    run.ClockStep();
  }
  run.ClockStep();
  corpus.Put("state_file", "chrono_mid_instruction.sta", state());
  // A file longer than the block, and one too short.
  corpus.Put("state_file", "longer.sta", state() + "trailing bytes");
  corpus.Put("state_file", "short.sta", state().substr(0, 4000));
}

std::string U24(size_t n) {
  return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF),
                     static_cast<char>(n >> 16 & 0xFF)};
}

void RomSeeds(Corpus& corpus) {
  const std::string image = DemoImage();
  const std::string rom = RomText();
  // First byte: 1 argument named, 2 it exists, 4 romdump.bin, 8 and 16 the halves.
  corpus.Put("rom_images", "argument.bin", std::string(1, 1 | 2) + image);
  corpus.Put("rom_images", "argument_and_romdump.bin",
             std::string(1, 1 | 2 | 4) + U24(image.size()) + image + rom);
  corpus.Put("rom_images", "romdump.bin", std::string(1, 4) + rom);
  const std::string first = "HEAD1" + rom.substr(0, 24576);
  const std::string second = "HEAD2" + rom.substr(24576);
  corpus.Put("rom_images", "halves.bin",
             std::string(1, 8 | 16) + U24(first.size()) + first + second);
  corpus.Put("rom_images", "missing_argument_first_half_only.bin",
             std::string(1, 1 | 8) + first.substr(0, 600));
}

void LabelSeeds(Corpus& corpus) {
  corpus.Put("labels", "demo_labels.cfg", ReadFile(ORVANE_DEMO_LABELS));
  corpus.Put("labels", "forms.cfg",
             "LOOP=0F00\nX =12\nX = 12\nY=1234;c\nZ=10000\nW=0FFFF\n  spaced name\t=0100\r\n"
             "no equals sign\n=0200\nentry=0102\nvector=0032\n");
}

void LineSeeds(Corpus& corpus) {
  // The demo's table with its files relative, so that the seed names no
  // folder of the machine it was made on.
  std::string demo = ReadFile(ORVANE_DEMO_LINES);
  const std::string source_dir = std::string(ORVANE_SOURCE_DIR) + "/";
  for (size_t at; (at = demo.find(source_dir)) != std::string::npos;) {
    demo.erase(at, source_dir.size());
  }
  corpus.Put("lines", "demo_lines.cfg", demo);
  corpus.Put("lines", "forms.cfg",
             "0100=/abs/demo.s:61\r\nf43b=rel/counter.s:20\n7=a.s:1\n0200=odd:name.s:12\n"
             "0300=a.s:0\n0301=a.s:x\n0303=:4\n10305=a.s:4\n0306a.s:4\n0100=later.s:2\n"
             "\tindented\tsource\tline\n");
}

void SystemConfigSeeds(Corpus& corpus) {
  corpus.Put("system_config", "demo.cfg",
             ReadFile(std::string(ORVANE_SOURCE_DIR) + "/firmware/demo/System_Read.cfg"));
  // Every memory, access, size and format letter, pointers at the ends of
  // the address spaces, a bad hex field, titles and comments, CR LF.
  corpus.Put("system_config", "forms.cfg",
             "; comment\r\n\r\nT=Time keeping\r\nTX bad title\r\n"
             "0000 I D B F015 00 H=seconds\r\n0001 I I W F100 00 D=pointer word\r\n"
             "0002 I A B FFFE FF B=pointer plus offset\r\n0003 E D W 7FFF 00 H=last EEPROM word\r\n"
             "0004 E A N 7F00 10 3=bit 3 through an EEPROM pointer\r\n"
             "0005 X D B F000 00 H=no memory\r\n0006 I Q B F000 00 H=no access\r\n"
             "0007 I D Z F000 00 H=no size\r\nZZZZ I D B GGGG ZZ D=bad hex\r\n"
             "0008 I D N FF00 00 B=bit by a letter\r\n0009 I D B F000 00 H-no marker\r\n");
}

void ConfigSeeds(Corpus& corpus) {
  IniFile complete;
  for (int index = 0; index < kSectionCount; ++index) {
    KeptSection(SectionAt(index)).WriteSettings(complete);
  }
  corpus.Put("config", "complete.cfg", complete.Text());
  corpus.Put("config", "edited.cfg",
             "; kept by hand\r\n[Main]\r\nTop=-20\r\nLeft=+40\r\nHeight=word\r\nWidth= 300 \r\n"
             "DirLoadState=/home/user/states\r\nRealTime=0\r\n\r\n[Memory]\r\nVisible=1\r\n"
             "Bookmark1=192\r\nUnknown=kept\r\n[cpu]\r\nvisible=0\r\n[Options]\r\n"
             "StateAutoLoadFilename=/tmp/a.sta\r\nStateAutoLoadEnable=1\r\n[Extra]\r\nA=B\r\n");
}

std::vector<ArchiveFile> Archive(const std::vector<std::vector<NamedFile>>& groups) {
  std::vector<ArchiveFile> files;
  for (const auto& group : groups) {
    for (const NamedFile& f : group) files.push_back({f.name, f.bytes});
  }
  return files;
}

void WristappSeeds(Corpus& corpus) {
  AppSpec alarm = orvane::testing::App("alarm").Code(0x100).Asd(8);
  AppSpec notes = orvane::testing::App("notes").Code(0x80).Database(0x20).Asd(4).Seed(0x40);
  corpus.Put("wristapp", "one_app.txt", WriteArchive(Archive({AppFiles(alarm)})));
  corpus.Put("wristapp", "two_apps_and_task.txt",
             WriteArchive(Archive({AppFiles(alarm), AppFiles(notes), TaskFiles("beat", 0x40)})));
  std::vector<ArchiveFile> with_ops =
      Archive({AppFiles(alarm), AppFiles(notes), TaskFiles("beat", 0x40)});
  // Add both, move, choose the task, install, change a file and reload,
  // remove one, install again.
  with_ops.push_back({"ops", std::string{0, 8, 3, 4, 6, static_cast<char>(7 | 16 << 3), 1, 6}});
  corpus.Put("wristapp", "ops.txt", WriteArchive(with_ops));
  std::vector<ArchiveFile> sub = {
      {"sub/deep.app", "[WristApp]\r\nName=deep\r\nPAR=..\\deep.par\r\nCODE=./code/deep.bin\r\n"},
      {"deep.par", orvane::testing::ParRecordBytes({}) + orvane::testing::ParRecordBytes({})},
      {"sub/code/deep.bin", orvane::testing::CodeImage(0x30, 1)},
  };
  corpus.Put("wristapp", "folders.txt", WriteArchive(sub));
}

// A source with its .include lines replaced by the files they name.
std::string Inlined(const fs::path& path) {
  std::ifstream in(path);
  std::string line, text;
  const std::regex include(R"(^\s*\.include\s+"([^"]+)\".*)");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_match(line, m, include)) {
      text += Inlined(path.parent_path() / m[1].str());
    } else {
      text += line + "\n";
    }
  }
  return text;
}

void AssemblerSeeds(Corpus& corpus) {
  // Modules of the demo firmware with the definitions they use; small, so
  // that the fuzzer's inputs stay small and quick.
  const fs::path demo = fs::path(ORVANE_SOURCE_DIR) / "firmware/demo";
  const std::string definitions = Inlined(demo / "hardware.inc") + Inlined(demo / "memory.inc");
  for (const char* module : {"mode_time.s", "keys.s", "timers.s"}) {
    corpus.Put("assembler", module, definitions + Inlined(demo / module));
  }
  corpus.Put("assembler", "example.s",
             "; Counts to 3 on start-up, then sleeps.\nCOUNT   .equ 3\n\n        .org 0\n"
             "        .dw start\n\n        .org 0x100\nstart:  LD SP, 0xF800\n"
             "        LD B, COUNT\n        LD A, 0\n@loop:  INC A\n        DJR NZ, @loop\n"
             "        LD [counter], A\n        CARS show\n        HALT\n\nshow:   LD HL, message\n"
             "        RET\n\nmessage: .db \"DONE\", 0\n\n        .org 0xF000\ncounter:\n");
  corpus.Put("assembler", "forms.s",
             "N = 2\n.equ M, N*4+1\n .org $200\na: b: LDw BA,[a]\n LD [IX-2], A\n"
             " LD A,[BR:LOW(a)]\n JRL GE, far\n CALL [0x32]\n JP 0x10\n INT 8\n PUSH BA\n"
             " CARL far\n .ds 3, 0\n .dw HIGH(far) | 0b101, 'A', ~M\n .db \"\\\"q\\n\", 0FFh\n"
             "far: RETE\n");
}

void LinkSeeds(Corpus& corpus) {
  // flags, four request counts (0: never), stale reports, memory seed,
  // operations, then fault events.
  auto session = [](uint8_t flags, std::string ops, std::string faults = "") {
    std::string s(1, static_cast<char>(flags));
    s += std::string(8, '\0');
    s += '\0';
    s += "\x12\x34\x56\x78";
    s += static_cast<char>(ops.size() - 1);
    s += ops + faults;
    return s;
  };
  corpus.Put("link", "get_rom.bin", session(0, std::string(1, '\0')));
  corpus.Put("link", "get_state.bin", session(0, "\x01"));
  corpus.Put("link", "both_and_replug.bin", session(4, std::string("\x01\x02\x06\x00", 4)));
  // An empty read, a short report, a stall near the timeout, a lost device.
  corpus.Put(
      "link", "faults.bin",
      session(1, "\x01\x00", std::string("\x05\x00\x00\x20\x00\x02\x40\x00\xA6\x00\x10\x01", 12)));
}

}  // namespace
}  // namespace orvane::fuzz

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds CORPUS_FOLDER\n");
    return 2;
  }
  orvane::fuzz::Corpus corpus(argv[1]);
  orvane::fuzz::StateSeeds(corpus);
  orvane::fuzz::RomSeeds(corpus);
  orvane::fuzz::LabelSeeds(corpus);
  orvane::fuzz::LineSeeds(corpus);
  orvane::fuzz::ConfigSeeds(corpus);
  orvane::fuzz::SystemConfigSeeds(corpus);
  orvane::fuzz::WristappSeeds(corpus);
  orvane::fuzz::AssemblerSeeds(corpus);
  orvane::fuzz::LinkSeeds(corpus);
  return 0;
}
