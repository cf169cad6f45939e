// Wristapps and periodic tasks built in memory for the tests: descriptions,
// PAR records, code and database images with bytes that tell them apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace orvane::testing {

struct ParFields {
  int tod = 0, backup = 0, time_zone_check = 0, timer = 0, stopwatch = 0, synchro = 0;
  uint16_t asd_size = 0;
  uint8_t type = 0, instance = 0;
  uint16_t state_manager = 0, refresh_handler = 0, banner_message = 0;
};

// One 28-byte PAR record.
std::string ParRecordBytes(const ParFields& par);

// size bytes, byte i = seed + i (mod 256), with the check word at bytes 5-6.
std::string CodeImage(size_t size, uint8_t seed, uint16_t check_word = 0x1234);
// size bytes, byte i = seed + i.
std::string DataImage(size_t size, uint8_t seed);

// An INI text of one section with the given "Key=Value" lines.
std::string Description(const std::string& section, const std::vector<std::string>& lines,
                        bool crlf = false);

struct AppSpec {
  std::string name = "App";
  ParFields par;
  size_t code_size = 0x40;
  size_t database_size = 0;  // 0: no DB key
  uint8_t seed = 0x10;
  uint16_t check_word = 0x1234;

  AppSpec& Code(size_t size) {
    code_size = size;
    return *this;
  }
  AppSpec& Database(size_t size) {
    database_size = size;
    return *this;
  }
  AppSpec& Seed(uint8_t value) {
    seed = value;
    return *this;
  }
  AppSpec& Asd(uint16_t size) {
    par.asd_size = size;
    return *this;
  }
  AppSpec& Tod(int n) {
    par.tod = n;
    return *this;
  }
  AppSpec& Backup(int n) {
    par.backup = n;
    return *this;
  }
  AppSpec& TimeZoneCheck(int n) {
    par.time_zone_check = n;
    return *this;
  }
  AppSpec& Timer(int n) {
    par.timer = n;
    return *this;
  }
  AppSpec& Synchro(int n) {
    par.synchro = n;
    return *this;
  }
  // The ACB values of the PAR record.
  AppSpec& Id(uint8_t type, uint8_t instance) {
    par.type = type;
    par.instance = instance;
    return *this;
  }
  AppSpec& Handlers(uint16_t state_manager, uint16_t refresh_handler) {
    par.state_manager = state_manager;
    par.refresh_handler = refresh_handler;
    return *this;
  }
  AppSpec& Banner(uint16_t address) {
    par.banner_message = address;
    return *this;
  }
};

inline AppSpec App(const std::string& name) {
  AppSpec app;
  app.name = name;
  return app;
}

// A file's name in its folder and its bytes.
struct NamedFile {
  std::string name;
  std::string bytes;
};

// name.app, name.par, name.bin (and name.db): the .app first.
std::vector<NamedFile> AppFiles(const AppSpec& app);
// name.tsk and name.bin (code image of size bytes, byte 7 type and byte 8
// shown type): the .tsk first.
std::vector<NamedFile> TaskFiles(const std::string& name, size_t size, uint8_t type = 0x21,
                                 uint8_t shown_type = 0x42);

// Writes the app's files under folder (with its trailing "/"); the .app's path.
std::string PutApp(MemoryFileSystem& files, const std::string& folder, const AppSpec& app);

// Writes the task's files under folder; the .tsk's path.
std::string PutTask(MemoryFileSystem& files, const std::string& folder, const std::string& name,
                    size_t size, uint8_t type = 0x21, uint8_t shown_type = 0x42);

}  // namespace orvane::testing
