// The machine, the input, the face and the wristapps for a script: each
// function does what the window or orvane-cli option of the same job does,
// through the same code.
#include <array>
#include <cctype>

#include "devices/display/buttons.h"
#include "devices/display/face_numerals.h"
#include "devices/display/face_text.h"
#include "devices/display/lcd_map.h"
#include "devices/fonts/peek.h"
#include "emulator/driver.h"
#include "emulator/emulator.h"
#include "machine/debug/register_edits.h"
#include "machine/inspect/viewer_edits.h"
#include "platform/file_system.h"
#include "scripting/script_api_support.h"
#include "wristapp/current_wristapp.h"
#include "wristapp/wristapp_manager.h"

namespace orvane {

namespace {

// The script-side address checks: a CPU address may be 0 to FFFF, an EEPROM address 0 to
// kEepromSize - 1. Integer raises the argument error itself, so callers can narrow the result to
// int32_t without another check.
int64_t CpuAddress(ApiCall& call, int i) { return call.Integer(i, 0, 0xFFFF, true); }
int64_t EepromAddress(ApiCall& call, int i) { return call.Integer(i, 0, kEepromSize - 1, true); }

// read8(address[, "bus"]): without "bus" the side-effect-free read the
// windows make; with it a read through the bus (an SFR's read callbacks
// run, as for the CPU, but nothing is marked or watched).
bool ThroughBus(ApiCall& call, int i) {
  // An absent or nil second argument means the plain read; a value other than "bus" is an error,
  // raised before a change is noted.
  if (!call.Has(i)) return false;
  if (call.String(i) != "bus") call.Bad(i, "\"bus\" or nothing expected");
  // A read's side effects change the machine.
  if (call.engine().place() != CallbackPlace::kNone) call.engine().NoteChanged();
  return true;
}

// The address is checked first and ThroughBus second, so a bad argument raises before the bus is
// touched. Just one of the two reads then runs; the peek is not a prelude to the bus read.
int Read8(ApiCall& call) {
  const auto address = static_cast<int32_t>(CpuAddress(call, 1));
  Machine& machine = call.machine();
  call.Push(int64_t{ThroughBus(call, 2) ? machine.bus().ReadByte(address, kAccessNone)
                                        : PeekByte(machine, address)});
  return 1;
}

int Read16(ApiCall& call) {
  // The top is FFFE, not FFFF, because the word takes two bytes: FFFE reads FFFE and FFFF, and a
  // word never runs past the end of the address space.
  const auto address = static_cast<int32_t>(call.Integer(1, 0, 0xFFFE, true));
  Machine& machine = call.machine();
  call.Push(int64_t{ThroughBus(call, 2) ? machine.bus().ReadWord(address, kAccessNone)
                                        : PeekWord(machine, address)});
  return 1;
}

// Where the memory viewer lets the user type a byte, as --poke.
void WriteBytes(ApiCall& call, Viewer viewer, int32_t address, std::span<const uint8_t> bytes) {
  // All the bytes are checked before the first is written, so the write is all or nothing: if the
  // second address of a write16 is refused, the first byte keeps its old value too. Merging this
  // loop with the one below would lose that.
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int32_t a = address + static_cast<int32_t>(i);
    const std::string refusal = EditRefusal(viewer, a);
    if (!refusal.empty()) {
      // Names the function the script called and the very byte refused, which for a word may be
      // address + 1; an EEPROM address gets the E: prefix to tell it from a CPU one.
      throw ScriptError(std::string(call.name()) + ": " + (viewer == Viewer::kEeprom ? "E:" : "") +
                        HexText(a) + " " + refusal);
    }
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    WriteTypedByte(call.machine(), viewer, address + static_cast<int32_t>(i), bytes[i]);
  }
}

int Write8(ApiCall& call) {
  const auto address = static_cast<int32_t>(CpuAddress(call, 1));
  const uint8_t value[] = {static_cast<uint8_t>(call.Integer(2, 0, 0xFF, true))};
  WriteBytes(call, Viewer::kMemory, address, value);
  return 0;
}

int Write16(ApiCall& call) {
  const auto address = static_cast<int32_t>(call.Integer(1, 0, 0xFFFE, true));
  const auto word = static_cast<uint16_t>(call.Integer(2, 0, 0xFFFF, true));
  // Low byte first: 0x1234 written at 7F00 puts 34 at 7F00 and 12 at 7F01.
  const uint8_t bytes[] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
  WriteBytes(call, Viewer::kMemory, address, bytes);
  return 0;
}

int EepromRead(ApiCall& call) {
  call.Push(int64_t{PeekEepromByte(call.machine(), static_cast<int32_t>(EepromAddress(call, 1)))});
  return 1;
}

// Shares WriteBytes with write8; the viewer passed is what selects the EEPROM, its refusals and
// the E: in the error text.
int EepromWrite(ApiCall& call) {
  const auto address = static_cast<int32_t>(EepromAddress(call, 1));
  const uint8_t value[] = {static_cast<uint8_t>(call.Integer(2, 0, 0xFF, true))};
  WriteBytes(call, Viewer::kEeprom, address, value);
  return 0;
}

// The flags of SC, bit by bit, and of CC.
struct FlagName {
  // One row serves both directions: regs() reads the bit and set_reg() builds a one-bit mask from
  // it. cc picks the register, CC when true and SC when false, and bit counts from 0 at the low
  // end.
  const char* name;
  bool cc;
  int bit;
};
constexpr FlagName kFlags[] = {
    {"z", false, 0}, {"c", false, 1}, {"v", false, 2}, {"n", false, 3}, {"d", false, 4},
    {"u", false, 5}, {"f0", true, 0}, {"f1", true, 1}, {"f2", true, 2}, {"f3", true, 3},
};

// A register box's name as regs() and set_reg() spell it: "EditPC" is "pc".
std::string BoxName(const RegisterBox& box) {
  // Skips the four letters of "Edit", so each box name must start with a prefix of that length.
  std::string name = box.name + 4;
  // The cast to unsigned char matters: tolower is undefined for a negative char.
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return name;
}

int Regs(ApiCall& call) {
  const CpuState& c = call.machine().state().cpu;
  const RegisterFile& r = c.regs;
  call.NewTable(0, 32);
  for (const RegisterBox& box : kRegisterBoxes) {
    call.Field(BoxName(box).c_str(), int64_t{RegisterBoxValue(call.machine().state(), box)});
  }
  // The pairs are put together from their halves, the first letter high: B = 0x12 and A = 0x34
  // give ba = 0x1234. set_reg takes them apart the same way.
  call.Field("ba", int64_t{r.b} << 8 | r.a);
  call.Field("hl", int64_t{r.h} << 8 | r.l);
  call.Field("sc", int64_t{r.sc});
  // Masked to the four flag bits, which keeps the value inside the 0 to 0x0F that set_reg("cc",
  // ...) accepts.
  call.Field("cc", int64_t{r.cc & 0x0F});
  // The shift binds tighter than the &, so this tests one bit: SC = 0x0A has bits 1 and 3 set,
  // giving c and n true and z, v, d and u false.
  for (const FlagName& f : kFlags) call.FieldBool(f.name, ((f.cc ? r.cc : r.sc) >> f.bit & 1) != 0);
  call.Field("i", int64_t{r.sc >> 6});  // the interrupt level
  call.FieldBool("halted", c.halted == 1);
  call.Field("clocks_done", int64_t{c.clocks_done});
  call.Field("clocks_needed", int64_t{c.clocks_needed});
  return 1;
}

// set_reg(name, value), as the CPU window's boxes commit it: a new PC drops
// the instruction in flight (set next statement).
int SetReg(ApiCall& call) {
  // Lowercased so that "PC" and "pc" name the same register. The branches below just fill in
  // edits, and the machine is touched once, at the end; a bad name or value therefore raises with
  // the registers as they were.
  std::string name = call.String(1);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  RegisterEdits edits;
  // Takes the box's full name, such as "EditA", not the short one a script uses, and stores the
  // value at that box's index.
  auto box = [&](const char* box_name, int64_t value) {
    for (int i = 0; i < kRegisterBoxCount; ++i) {
      if (std::string(kRegisterBoxes[i].name) == box_name) {
        edits.values[i] = static_cast<uint32_t>(value);
      }
    }
  };
  if (name == "ba" || name == "hl") {
    const int64_t value = call.Integer(2, 0, 0xFFFF, true);
    // Undoes the pairing of regs(): 0x1234 for ba gives A = 0x34 and B = 0x12.
    box(name == "ba" ? "EditA" : "EditL", value & 0xFF);
    box(name == "ba" ? "EditB" : "EditH", value >> 8);
  } else if (name == "sc") {
    // The changed mask says which bits the edit concerns and ticked gives their new values; 0xFF
    // replaces the whole of SC, interrupt level included.
    edits.sc_changed = 0xFF;
    edits.sc_ticked = static_cast<uint8_t>(call.Integer(2, 0, 0xFF, true));
  } else if (name == "cc") {
    edits.cc_changed = 0x0F;
    edits.cc_ticked = static_cast<uint8_t>(call.Integer(2, 0, 0x0F, true));
  } else {
    bool found = false;
    for (const FlagName& f : kFlags) {
      if (name != f.name) continue;
      // A boolean is told apart from a number by type because Lua counts 0 as true: through
      // toboolean, set_reg("c", 0) would set the flag. A number must be 0 or 1.
      const bool on = call.Type(2) == LUA_TBOOLEAN ? call.Boolean(2) : call.Integer(2, 0, 1) != 0;
      (f.cc ? edits.cc_changed : edits.sc_changed) = static_cast<uint8_t>(1 << f.bit);
      (f.cc ? edits.cc_ticked : edits.sc_ticked) = static_cast<uint8_t>(on ? 1 << f.bit : 0);
      found = true;
    }
    for (const RegisterBox& b : kRegisterBoxes) {
      if (name != BoxName(b)) continue;
      // The box's digit count sets the limit: four hex digits allow up to FFFF, otherwise FF.
      box(b.name, call.Integer(2, 0, b.digits == 4 ? 0xFFFF : 0xFF, true));
      found = true;
    }
    if (!found) {
      call.Bad(1,
               "a register expected (a b h l ba hl ix iy pc sp xp yp br nb cb ep sc cc, or a "
               "flag z c v n d u f0 f1 f2 f3), got '" +
                   name + "'");
    }
  }
  ApplyRegisterEdits(call.machine().state(), edits);
  return 0;
}

int TimeMs(ApiCall& call) {
  // Pushed as a floating-point number, so fractions of a millisecond survive.
  call.PushNumber(call.machine().state().time_ms);
  return 1;
}

int Reset(ApiCall& call) {
  call.machine().ResetMachine();
  return 0;
}

int SaveState(ApiCall& call) {
  const std::string file = call.String(1);
  if (!call.machine().SaveState(file)) throw ScriptError("Could not write the state file " + file);
  return 0;
}

int LoadState(ApiCall& call) {
  const std::string file = call.String(1);
  if (call.machine().LoadState(file)) return 0;
  // LoadState gives just success or failure, so the file is read again to find a reason. If that
  // read works, the file was readable and the message goes without one.
  const FileRead probe = call.emulator().disk().Read(file, 0, 0, kNoSizeLimit);
  throw ScriptError("Could not read " + file + (probe.ok() ? "" : ": " + probe.reason));
}

WatchButton Button(ApiCall& call, int i) {
  const std::string name = call.String(i);
  const WatchButton button = FindButtonByCliName(name);
  // kWatchButtonCount stands for "no such button" here. Bad does not return, so callers get a real
  // button and no sentinel.
  if (button == kWatchButtonCount) {
    std::string names;
    for (const ButtonInfo& b : kButtons)
      names += std::string(names.empty() ? "" : " ") + b.cli_name;
    call.Bad(i, "a button expected (" + names + "), got '" + name + "'");
  }
  return button;
}

int Press(ApiCall& call) {
  PressButton(call.machine().ports(), Button(call, 1));
  return 0;
}

int Release(ApiCall& call) {
  ReleaseButton(call.machine().ports(), Button(call, 1));
  return 0;
}

// tap(button[, ms]): down from now for ms of emulated time (100 by default),
// as --press NAME@now:ms; the runs that pass that time let it go.
int Tap(ApiCall& call) {
  const WatchButton button = Button(call, 1);
  const double hold = call.Has(2) ? call.Number(2) : 100;
  if (hold < 0) call.Bad(2, "a length of 0 ms or more expected");
  Driver& driver = call.engine().driver();
  // The press is scheduled at the present time, then applied at once by the next call, so a script
  // sees the button down before it runs the machine further.
  driver.PressButtonAt(button, call.machine().state().time_ms, hold);
  driver.ApplyDueButtonEvents();
  return 0;
}

int LcdText(ApiCall& call) {
  call.Push(FaceTextArt(call.machine().lcd()));
  return 1;
}

int LcdPng(ApiCall& call) {
  const std::string file = call.String(1);
  const FacePicture picture = call.engine().face_picture();
  // The picture maker comes from the engine and may be null, so it is tested before it is called
  // and before a file is written.
  if (picture == nullptr) throw ScriptError("lcd_png: this program draws no pictures of the face");
  const FileSaved saved = call.emulator().disk().Save(file, picture(call.machine()));
  if (!saved.ok())
    throw ScriptError("Could not write the PNG picture " + file + ": " + saved.reason);
  return 0;
}

// dot(x, y): the main dot matrix's dot at column x (0-41) and row y (0-10),
// lit or not, as the face shows it.
int Dot(ApiCall& call) {
  const auto x = static_cast<int>(call.Integer(1, 0, kMainColumns - 1));
  const auto y = static_cast<int>(call.Integer(2, 0, kMainRows - 1));
  Lcd& lcd = call.machine().lcd();
  // Refreshed before the dot is asked for, so the answer does not come from an older picture.
  lcd.RefreshDisplay();
  call.PushBool(lcd.MainDotLit(x, y));
  return 1;
}

int Digits(ApiCall& call) {
  call.Push(FaceNumerals(call.machine().state()));
  return 1;
}

int AddWristapp(ApiCall& call) {
  // The driver answers with an error text, empty on success; periodic_task below follows the same
  // convention.
  const std::string error = call.engine().driver().AddWristapp(call.String(1));
  if (!error.empty()) throw ScriptError(error);
  return 0;
}

int PeriodicTask(ApiCall& call) {
  const std::string error = call.engine().driver().ChoosePeriodicTask(call.String(1));
  if (!error.empty()) throw ScriptError(error);
  return 0;
}

int LoadWristapps(ApiCall& call) {
  // Only success or failure comes back here, so the script's error points to the manager's own
  // message for the cause.
  if (!call.emulator().wristapps().InstallWristapps()) {
    throw ScriptError("the wristapps were not loaded (the manager said why)");
  }
  return 0;
}

// The Current Wristapp window's grid: its 18 rows, each {description, type,
// value} as the window shows them, and the mode, state and event as
// numbers.
int CurrentWristapp(ApiCall& call) {
  Machine& machine = call.machine();
  const auto values = CurrentWristappValues(machine);
  call.NewTable(kCurrentWristappRows, 3);
  for (int row = 0; row < kCurrentWristappRows; ++row) {
    call.NewTable(0, 3);
    call.Field("description", std::string(kCurrentWristappRowTexts[row].description));
    call.Field("type", std::string(kCurrentWristappRowTexts[row].type));
    call.Field("value", values[row]);
    // Lua arrays start at 1, so row 0 becomes element 1. This also pops the row's table, leaving
    // the outer one on top for the next row and for the mode, state and event fields after the
    // loop.
    call.SetElement(row + 1);
  }
  call.Field("mode", int64_t{PeekByte(machine, kCoreCurrentMode)});
  call.Field("state", int64_t{PeekByte(machine, kCoreCurrentState)});
  call.Field("event", int64_t{PeekByte(machine, kCoreCurrentEvent)});
  return 1;
}

// The flags must match what each body does, as they decide where a script may call it. read8 and
// read16 count as looking because their plain form changes nothing; ThroughBus notes the change
// itself when "bus" is given in a callback.
constexpr ApiFunction kMachineApi[] = {
    {"read8", Read8, kApiLooks},
    {"read16", Read16, kApiLooks},
    {"write8", Write8, kApiChanges},
    {"write16", Write16, kApiChanges},
    {"eeprom_read", EepromRead, kApiLooks},
    {"eeprom_write", EepromWrite, kApiChanges},
    {"regs", Regs, kApiLooks},
    {"set_reg", SetReg, kApiChanges},
    {"time_ms", TimeMs, kApiLooks},
    {"reset", Reset, kApiChanges | kApiStructural},
    {"save_state", SaveState, kApiLooks},
    {"load_state", LoadState, kApiChanges | kApiStructural},
    {"press", Press, kApiChanges},
    {"release", Release, kApiChanges},
    {"tap", Tap, kApiChanges},
    {"lcd_text", LcdText, kApiLooks},
    {"lcd_png", LcdPng, kApiLooks},
    {"dot", Dot, kApiLooks},
    {"digits", Digits, kApiLooks},
    {"add_wristapp", AddWristapp, kApiChanges | kApiStructural},
    {"periodic_task", PeriodicTask, kApiChanges | kApiStructural},
    {"load_wristapps", LoadWristapps, kApiChanges | kApiStructural},
    {"current_wristapp", CurrentWristapp, kApiLooks},
};

}  // namespace

// The span points into a constant array of static lifetime, so it stays valid after the return.
std::span<const ApiFunction> MachineApi() { return kMachineApi; }

}  // namespace orvane
