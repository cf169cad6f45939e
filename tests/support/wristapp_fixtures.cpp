/*
 * Builds wristapp and task files as byte strings and puts them into a memory file system. The
 * description text names the other files, and comes first in each list because the Put functions
 * return the path of the first entry. Images are counting patterns from a seed, with a few fields
 * written over them afterwards.
 */
#include "tests/support/wristapp_fixtures.h"

namespace orvane::testing {

namespace {

// Stores the low byte first, so 0x1234 becomes 0x34, 0x12. The string must already reach past at +
// 1.
void PutWord(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

}  // namespace

std::string ParRecordBytes(const ParFields& par) {
  // Bytes not assigned below stay zero.
  std::string bytes(28, '\0');
  bytes[1] = static_cast<char>(par.tod);
  bytes[2] = static_cast<char>(par.backup);
  bytes[3] = static_cast<char>(par.time_zone_check);
  bytes[4] = static_cast<char>(par.timer);
  bytes[5] = static_cast<char>(par.stopwatch);
  bytes[6] = static_cast<char>(par.synchro);
  PutWord(bytes, 11, par.asd_size);
  bytes[16] = static_cast<char>(par.type);
  bytes[17] = static_cast<char>(par.instance);
  PutWord(bytes, 18, 0xEEEE);  // address slots the manager ignores
  PutWord(bytes, 20, 0xEEEE);
  PutWord(bytes, 22, par.state_manager);
  PutWord(bytes, 24, par.refresh_handler);
  PutWord(bytes, 26, par.banner_message);
  return bytes;
}

std::string DataImage(size_t size, uint8_t seed) {
  std::string bytes(size, '\0');
  // The pattern wraps at 256: with seed 0xF0, byte 0x10 is 0x00.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((seed + i) & 0xFF);
  return bytes;
}

std::string CodeImage(size_t size, uint8_t seed, uint16_t check_word) {
  std::string bytes = DataImage(size, seed);
  // The word fills bytes 5 and 6, so an image shorter than 7 bytes keeps the plain pattern.
  if (size >= 7) PutWord(bytes, 5, check_word);
  return bytes;
}

std::string Description(const std::string& section, const std::vector<std::string>& lines,
                        bool crlf) {
  const char* eol = crlf ? "\r\n" : "\n";
  std::string text = "[" + section + "]" + eol;
  for (const std::string& line : lines) text += line + eol;
  return text;
}

std::vector<NamedFile> AppFiles(const AppSpec& app) {
  std::vector<std::string> lines = {"Name=" + app.name, "Description=about " + app.name,
                                    "PAR=" + app.name + ".par", "CODE=" + app.name + ".bin",
                                    "App Interface=1"};
  if (app.database_size > 0) lines.push_back("DB=" + app.name + ".db");
  std::vector<NamedFile> files = {
      {app.name + ".app", Description("WristApp", lines)},
      {app.name + ".par", ParRecordBytes(app.par)},
      {app.name + ".bin", CodeImage(app.code_size, app.seed, app.check_word)},
  };
  if (app.database_size > 0) {
    // The shifted seed keeps the database distinct from the code: seed 0x10 starts the code at
    // 0x10 and the database at 0x90.
    files.push_back({app.name + ".db", DataImage(app.database_size, app.seed + 0x80)});
  }
  return files;
}

std::vector<NamedFile> TaskFiles(const std::string& name, size_t size, uint8_t type,
                                 uint8_t shown_type) {
  std::string code = DataImage(size, 0x60);
  // Each byte is set only if the image reaches it: a size of 8 takes the type but not the shown
  // type.
  if (size > 7) code[7] = static_cast<char>(type);
  if (size > 8) code[8] = static_cast<char>(shown_type);
  return {{name + ".tsk",
           Description("Periodic Task", {"Name=" + name, "Description=a task", "Version Required=2",
                                         "CODE=" + name + ".bin", "App Interface=3"})},
          {name + ".bin", code}};
}

namespace {

std::string PutAll(MemoryFileSystem& files, const std::string& folder,
                   const std::vector<NamedFile>& named) {
  // Names are joined to the folder as they are, so it must end in its separator.
  for (const NamedFile& file : named) files.Put(folder + file.name, file.bytes);
  return folder + named.front().name;
}

}  // namespace

std::string PutApp(MemoryFileSystem& files, const std::string& folder, const AppSpec& app) {
  return PutAll(files, folder, AppFiles(app));
}

std::string PutTask(MemoryFileSystem& files, const std::string& folder, const std::string& name,
                    size_t size, uint8_t type, uint8_t shown_type) {
  return PutAll(files, folder, TaskFiles(name, size, type, shown_type));
}

}  // namespace orvane::testing
