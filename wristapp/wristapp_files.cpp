/*
 * Turns a wristapp or periodic task description into a filled record plus the raw bytes it names.
 * Each companion name is resolved under the description's folder first by its text and then with
 * links followed, and only then read with a size limit. A failure reaches the caller in one of two
 * ways: a file that cannot be read shows its message and ends in a status or an empty result,
 * while one that is too short throws FileReadError with no message shown here. Records are filled
 * step by step, so a refused one may be partly filled and the result has to be tested first.
 */
#include "wristapp/wristapp_files.h"

#include <cstdio>

#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "wristapp/limits.h"

namespace orvane {

namespace {

constexpr const char* kWristappSection = "WristApp";
constexpr const char* kTaskSection = "Periodic Task";

// Nothing when the description cannot be read, or is longer than a text
// file may be.
std::optional<IniFile> ReadDescription(const FileSystem& files, const std::string& path) {
  const FileRead read = files.ReadWhole(path, kTextFileLimit);
  if (!read.ok()) return std::nullopt;
  IniFile ini;
  ini.Parse(read.bytes);
  return ini;
}

// The image's bytes; nothing when it cannot be read, after the error box:
// one larger than the EEPROM's user area is refused unread with the space
// error, since it could never be installed.
std::optional<std::string> ReadImage(const FileSystem& files, Messages& messages,
                                     const std::optional<std::string>& path,
                                     const char* unreadable_text) {
  // Without a path the read is skipped and the default FileRead goes through the same test, so a
  // name refused by CompanionFile ends in the same error box as a failed read.
  FileRead read;
  if (path) read = files.ReadWhole(*path, kUserAreaSize);
  if (read.ok()) return std::move(read.bytes);
  messages.Error(read.problem == FileRead::kTooLarge ? WristappErrorMessage(kNoEepromSpace)
                                                     : unreadable_text);
  return std::nullopt;
}

// A companion file's path, when it lies inside the description's folder
// once every link is followed: a link inside the folder may point elsewhere
// in it, not out of it.
std::optional<std::string> CompanionFile(const FileSystem& files, const std::string& folder,
                                         const std::string& name) {
  std::optional<std::string> path = CompanionPath(folder, name);
  if (!path) return std::nullopt;
  // A bare description name has an empty folder, which stands for the current directory and so is
  // resolved as ".".
  const std::optional<std::string> real_folder = files.RealPath(folder.empty() ? "." : folder);
  const std::optional<std::string> real_file = files.RealPath(*path);
  // A file that is not there is left to the read, which fails on it.
  if (!real_folder || !real_file) return path;
  // The closing slash makes the prefix test stop at a whole folder name: "/w/app" becomes
  // "/w/app/", so "/w/app2/x.bin" is refused although it begins with "/w/app". A root folder
  // already ends in a slash and gets no second one.
  std::string inside = *real_folder;
  if (inside.back() != '/') inside += '/';
  if (real_file->compare(0, inside.size(), inside) != 0) return std::nullopt;
  return path;
}

std::string Key(const IniFile& ini, const char* section, const char* key) {
  return ini.ReadString(section, key, "");
}

// The bytes at offset..offset+count-1 must be there.
void NeedBytes(const std::string& bytes, size_t count, const std::string& path) {
  // The count runs from the start of the file, so a caller passes the last offset it needs plus
  // one: a word at offset 5 needs 7 bytes.
  if (bytes.size() < count) throw FileReadError("Read beyond end of file: " + path);
}

// The index is not checked, so NeedBytes has to come first. The cast matters where char is signed:
// 0xFF would otherwise widen to -1 and set every higher bit when two bytes are joined into a word.
uint8_t Byte(const std::string& bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

}  // namespace

std::string FolderOf(const std::string& path) {
  // The slash is kept so that a companion's name can be appended directly: "sub/x.app" gives
  // "sub/". Only "/" is looked for here, while CompanionPath also splits at "\".
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::optional<std::string> CompanionPath(const std::string& folder, const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The parts serve as a stack: "a\..\b.bin" pushes "a", drops it again and leaves "b.bin". A
  // leading slash yields an empty part that is dropped, so an absolute name also lands under the
  // folder. When no separator is left, end is the name's size and start passes it, which ends the
  // loop.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == "..") {
      // Climbing above the folder is refused at once, even when later parts would lead back into
      // it.
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  // Names such as "." or "a/.." cancel out to nothing and would otherwise yield the folder itself.
  if (parts.empty()) return std::nullopt;
  // The folder is joined as it stands, so it must be empty or end in a separator, as FolderOf
  // returns it.
  std::string path = folder;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) path += '/';
    path += parts[i];
  }
  return path;
}

std::optional<ParRecord> ReadParRecord(const FileSystem& files, const std::string& path) {
  // Only the length is taken first: the file is never read whole.
  const FileRead probe = files.Read(path, 0, 0);
  if (!probe.ok()) return std::nullopt;
  ParRecord record{};
  // Whole records are read until the end of the file; the last one counts.
  const uint64_t records = probe.size / kParRecordSize;
  // This test comes before the one for no records, so a file of 10 bytes throws instead of passing
  // for an empty one.
  if (probe.size % kParRecordSize != 0) throw FileReadError("Read beyond end of file: " + path);
  if (records == 0) return record;
  // With 84 bytes there are three records of 28, and the read starts at offset 56.
  const FileRead last = files.Read(path, (records - 1) * kParRecordSize, kParRecordSize);
  if (!last.ok()) return std::nullopt;
  NeedBytes(last.bytes, kParRecordSize, path);  // cut short since its length was taken
  for (int i = 0; i < kParRecordSize; ++i) record[i] = Byte(last.bytes, i);
  return record;
}

WristappFiles ReadWristappFiles(const FileSystem& files, Messages& messages,
                                const std::string& app_path) {
  WristappFiles result;
  const std::optional<IniFile> description = ReadDescription(files, app_path);
  if (!description) {
    messages.Error(kCannotReadWristapp);
    result.status = WristappFiles::kUnreadableDescription;
    return result;
  }
  const IniFile& ini = *description;
  const std::string name = Key(ini, kWristappSection, "Name");
  const std::string par_name = Key(ini, kWristappSection, "PAR");
  const std::string code_name = Key(ini, kWristappSection, "CODE");
  const std::string db_name = Key(ini, kWristappSection, "DB");
  // The status is still its initial kMissingKeys here, so the caller learns the reason without any
  // message.
  if (name.empty() || par_name.empty() || code_name.empty()) return result;

  TWristapp& app = result.record;
  app.AppFile = app_path;
  // The name is kept as the description spells it, not as a resolved path.
  app.CodeFile = code_name;
  app.Name = name;
  app.Description = Key(ini, kWristappSection, "Description");
  app.HasDatabase = 0;
  const std::string folder = FolderOf(app_path);

  // Only the PAR file needs this: ReadImage shows its own error box, so the image failures below
  // set the status alone and the user sees one box, not two.
  auto unreadable = [&] {
    messages.Error(kCannotReadWristapp);
    result.status = WristappFiles::kUnreadable;
    return result;
  };

  const std::optional<std::string> par_path = CompanionFile(files, folder, par_name);
  std::optional<ParRecord> par = par_path ? ReadParRecord(files, *par_path) : std::nullopt;
  if (!par) return unreadable();
  result.par = *par;
  app.TodCount = result.par[kParTodCount];
  app.BackupCount = result.par[kParTodCount + 1];
  app.TimeZoneCheckCount = result.par[kParTodCount + 2];
  app.TimerCount = result.par[kParTodCount + 3];
  app.StopwatchCount = result.par[kParTodCount + 4];
  app.SynchroCount = result.par[kParTodCount + 5];
  // Words are stored low byte first, and the shift binds tighter than the "or": bytes 0x34, 0x12
  // give 0x1234.
  app.AsdSize = static_cast<uint16_t>(result.par[kParAsdSize] | result.par[kParAsdSize + 1] << 8);

  const std::optional<std::string> code_path = CompanionFile(files, folder, code_name);
  std::optional<std::string> code = ReadImage(files, messages, code_path, kCannotReadWristapp);
  if (!code) {
    result.status = WristappFiles::kUnreadable;
    return result;
  }
  result.code = std::move(*code);
  app.CodeSize = static_cast<uint32_t>(result.code.size());
  // Reading the code succeeded, which needs a path, so code_path holds a value here.
  NeedBytes(result.code, kCodeCheckWordOffset + 2, *code_path);
  app.CodeCheckWord = static_cast<uint16_t>(Byte(result.code, kCodeCheckWordOffset) |
                                            Byte(result.code, kCodeCheckWordOffset + 1) << 8);

  // A database is optional, but once named it must be readable or the whole wristapp is refused.
  // HasDatabase becomes 1 only after its bytes are in.
  if (!db_name.empty()) {
    const std::optional<std::string> db_path = CompanionFile(files, folder, db_name);
    std::optional<std::string> database = ReadImage(files, messages, db_path, kCannotReadWristapp);
    if (!database) {
      result.status = WristappFiles::kUnreadable;
      return result;
    }
    result.database = std::move(*database);
    app.DatabaseSize = static_cast<uint32_t>(result.database.size());
    app.HasDatabase = 1;
  }
  result.status = app.CodeCheckWord != 0 ? WristappFiles::kAccepted : WristappFiles::kZeroCheckWord;
  return result;
}

std::optional<TWristapp> ReadWristappFile(const FileSystem& files, Messages& messages,
                                          const std::string& app_path, std::string& folder) {
  WristappFiles read;
  try {
    read = ReadWristappFiles(files, messages, app_path);
  } catch (const FileReadError&) {
    // A file too short is only found after the three keys were read: the
    // folder is remembered all the same.
    folder = FolderOf(app_path);
    throw;
  }
  // In these two cases the caller's folder is left alone. An unreadable companion or a zero check
  // word still updates it below, although no record is returned.
  if (read.status == WristappFiles::kMissingKeys ||
      read.status == WristappFiles::kUnreadableDescription) {
    return std::nullopt;
  }
  folder = FolderOf(app_path);
  if (read.status != WristappFiles::kAccepted) return std::nullopt;
  return std::move(read.record);
}

std::optional<std::string> PeriodicTaskCodePath(const TPeriodicTaskInfo& task) {
  // This works on the text of the names alone: no file is touched and links are not followed,
  // unlike the path used for reading.
  return CompanionPath(FolderOf(task.TaskFile), task.CodeFile);
}

std::optional<std::string> ReadPeriodicTaskCode(const FileSystem& files, Messages& messages,
                                                const TPeriodicTaskInfo& task, std::string& path) {
  const std::optional<std::string> code_path =
      CompanionFile(files, FolderOf(task.TaskFile), task.CodeFile);
  // A refused name leaves the caller's path unchanged.
  if (code_path) path = *code_path;
  return ReadImage(files, messages, code_path, kCannotReadPeriodicTask);
}

PeriodicTaskReading ReadPeriodicTaskFile(const FileSystem& files, Messages& messages,
                                         const std::string& task_path, TPeriodicTaskInfo& task,
                                         std::string& folder) {
  PeriodicTaskReading result;
  const std::optional<IniFile> description = ReadDescription(files, task_path);
  if (!description) {
    messages.Error(kCannotReadPeriodicTask);
    return result;
  }
  const IniFile& ini = *description;
  // The record is overwritten from here on, before the required keys are tested. CodeSize is not
  // among these fields, so after a later failure it still holds its earlier value, and code_read
  // tells whether it belongs to this task.
  task.TaskFile = task_path;
  task.Name = Key(ini, kTaskSection, "Name");
  task.Description = Key(ini, kTaskSection, "Description");
  task.VersionRequired = Key(ini, kTaskSection, "Version Required");
  task.CodeFile = Key(ini, kTaskSection, "CODE");
  task.AppInterface = Key(ini, kTaskSection, "App Interface");
  if (task.Name.empty() || task.CodeFile.empty()) return result;
  folder = FolderOf(task_path);

  std::string code_path;
  const std::optional<std::string> code = ReadPeriodicTaskCode(files, messages, task, code_path);
  if (!code) return result;
  // The type byte at offset 8 needs 9 bytes. Checking before CodeSize is set keeps a short image
  // from changing the size.
  NeedBytes(*code, kTaskTypeShownOffset + 1, code_path);
  task.CodeSize = static_cast<uint32_t>(code->size());
  result.code_read = true;
  char line[64];
  // Four hex digits are a minimum width: 419 bytes show as "$01A3".
  std::snprintf(line, sizeof line, "Code size: $%04X", static_cast<unsigned>(task.CodeSize));
  result.summary.emplace_back(line);
  std::snprintf(line, sizeof line, "Type: $%02X", Byte(*code, kTaskTypeShownOffset));
  result.summary.emplace_back(line);
  return result;
}

}  // namespace orvane
