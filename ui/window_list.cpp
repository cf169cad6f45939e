/*
 * Describes the program's windows in one constant table and derives from it, at compile time, the
 * orders in which they are created, refreshed, committed, raised, saved and listed in the menu and
 * tool bar. A row gives its window's rank in each order; MakeOrder turns one kind of rank into a
 * list of ids, and kOrders keeps one such list per entry of kRankOf. The static assertions stop
 * the build when a row is incomplete or ranks clash or leave a gap, so the accessors at the end
 * index the tables without checks. Nothing here changes at run time, so the references and spans
 * handed out stay valid for the whole program.
 */
#include "ui/window_list.h"

#include <array>

namespace orvane {

namespace {

using K = KeyKind;

// The keys of the sections, in the order each window reads and writes them.
constexpr KeyDefault kGridWindow[] = {
    {"DescriptionSize", K::kInteger, "300"},
    {"TypeSize", K::kInteger, "50"},
    {"ValueSize", K::kInteger, "200"},
    {"Visible", K::kBoolean, "0"},
    {"Width", K::kInteger, "600"},
    {"Height", K::kInteger, "380"},
    {"Top", K::kInteger, "0"},
    {"Left", K::kInteger, "0"},
};

// The keys of kGridWindow in the same order, with AddressSize put before them.
constexpr KeyDefault kSystem[] = {
    {"AddressSize", K::kInteger, "50"}, {"DescriptionSize", K::kInteger, "300"},
    {"TypeSize", K::kInteger, "50"},    {"ValueSize", K::kInteger, "200"},
    {"Visible", K::kBoolean, "0"},      {"Width", K::kInteger, "600"},
    {"Height", K::kInteger, "380"},     {"Top", K::kInteger, "0"},
    {"Left", K::kInteger, "0"},
};

// Shared by the Memory and Eeprom rows, so a key added here appears in both sections.
constexpr KeyDefault kViewer[] = {
    {"Visible", K::kBoolean, "0"},   {"Top", K::kInteger, "0"},
    {"Left", K::kInteger, "0"},      {"Bookmark1", K::kInteger, "0"},
    {"Bookmark2", K::kInteger, "0"}, {"Bookmark3", K::kInteger, "0"},
    {"Bookmark4", K::kInteger, "0"},
};

// For windows that stay closed until the settings say otherwise. Six rows share it, from
// ClockTimer to Break, and differ only in their section name.
constexpr KeyDefault kHidden[] = {
    {"Visible", K::kBoolean, "0"}, {"Top", K::kInteger, "0"}, {"Left", K::kInteger, "0"}};

// Same keys as kHidden, but Visible defaults to 1: with no saved settings the CPU and Display
// windows are the ones that start open.
constexpr KeyDefault kShown[] = {
    {"Visible", K::kBoolean, "1"}, {"Top", K::kInteger, "0"}, {"Left", K::kInteger, "0"}};

// Has no Visible key, unlike the sections of the windows that can be opened and closed from the
// menu.
constexpr KeyDefault kMain[] = {
    {"Top", K::kInteger, "0"},           {"Left", K::kInteger, "0"},
    {"Height", K::kInteger, "200"},      {"Width", K::kInteger, "200"},
    {"DirLoadWristApp", K::kString, ""}, {"DirWatchDump", K::kString, ""},
    {"DirPeriodicTsk", K::kString, ""},  {"DirLoadState", K::kString, ""},
    {"DirSaveState", K::kString, ""},    {"RealTime", K::kBoolean, "1"},
};

// Visible and the geometry only; the Report row is its one user.
constexpr KeyDefault kReport[] = {
    {"Visible", K::kBoolean, "0"}, {"Width", K::kInteger, "600"}, {"Height", K::kInteger, "380"},
    {"Top", K::kInteger, "0"},     {"Left", K::kInteger, "0"},
};

// Starts with the same five keys as kReport, then adds two directories that default to empty.
constexpr KeyDefault kManageWristapp[] = {
    {"Visible", K::kBoolean, "0"},
    {"Width", K::kInteger, "600"},
    {"Height", K::kInteger, "380"},
    {"Top", K::kInteger, "0"},
    {"Left", K::kInteger, "0"},
    {"MemoDirWristapp", K::kString, ""},
    {"MemoDirPeriodicTask", K::kString, ""},
};

// Keeps a position but neither a size nor a Visible key.
constexpr KeyDefault kOptions[] = {
    {"Top", K::kInteger, "0"},
    {"Left", K::kInteger, "0"},
    {"StateAutoLoadFilename", K::kString, ""},
    {"StateAutoLoadEnable", K::kBoolean, "0"},
};

using C = BadgeColour;

// One row per window, in the order of WindowId. The condition editor of the
// breakpoints is made by the breakpoints window, as its child.
constexpr WindowRow kWindows[] = {
    {.id = kWindowMain, .create = 1, .section_rank = 13, .section = {"Main", kMain}},
    {.id = kWindowCpu,
     .create = 2,
     .refresh = 2,
     .commit = 1,
     .raise = 5,
     .section_rank = 11,
     .section = {"CPU", kShown},
     .menu = {1, "&CPU"},
     .tool = {1, true, "Show the CPU window", "CPU", C::kBlue, "TBCpu"}},
    {.id = kWindowMemory,
     .create = 3,
     .refresh = 1,
     .commit = 3,
     .raise = 1,
     .section_rank = 3,
     .section = {"Memory", kViewer},
     .menu = {3, "&Memory RAM/ROM/SFR"},
     .tool = {4, true, "Show the RAM/ROM/SFR window", "RAM", C::kGrey, "TBMemory"}},
    {.id = kWindowDisplay,
     .create = 4,
     .refresh = 3,
     .raise = 8,
     .section_rank = 12,
     .section = {"Display", kShown},
     .menu = {2, "&Display", true},
     .tool = {3, true, "Show the watch screen", "LCD", C::kGreen, "TBDisplay"}},
    {.id = kWindowClockTimer,
     .create = 5,
     .refresh = 4,
     .commit = 2,
     .raise = 3,
     .section_rank = 10,
     .section = {"ClockTimer", kHidden},
     .menu = {5, "Clock &Timer"},
     .tool = {6, false, "Show the Clock/Timer window", "TMR", C::kGrey, "TBClockTimer"}},
    {.id = kWindowEeprom,
     .create = 6,
     .refresh = 5,
     .raise = 6,
     .section_rank = 7,
     .section = {"Eeprom", kViewer},
     .menu = {4, "&EEPROM", true},
     .tool = {5, false, "Show the Eeprom window", "EEP", C::kGrey, "TBEeprom"}},
    {.id = kWindowPorts,
     .create = 7,
     .refresh = 6,
     .raise = 7,
     .section_rank = 4,
     .section = {"Ports", kHidden},
     .menu = {7, "&Ports"},
     .tool = {2, false, "Show the ports window", "I/O", C::kBlue, "TBPorts"}},
    {.id = kWindowStopwatch,
     .create = 8,
     .refresh = 7,
     .commit = 4,
     .raise = 4,
     .section_rank = 5,
     .section = {"StopWatch", kHidden},
     .menu = {6, "&Stopwatch"},
     .tool = {7, false, "Show the Stopwatch window", "SW", C::kGrey, "TBStopwatch"}},
    {.id = kWindowAbout, .create = 9},
    {.id = kWindowBuzzer,
     .create = 10,
     .refresh = 8,
     .raise = 2,
     .section_rank = 9,
     .section = {"Buzzer", kHidden},
     .menu = {8, "&Buzzer"},
     .tool = {10, false, "Show the buzzer window", "BZ", C::kGrey, "TBBuzzer"}},
    {.id = kWindowSvd,
     .create = 11,
     .refresh = 9,
     .commit = 5,
     .raise = 9,
     .section_rank = 6,
     .section = {"SVD", kHidden},
     .menu = {9, "SVD"},
     .tool = {9, false, "Show Supply Voltage Detection window", "SVD", C::kGrey, "TBSvd"}},
    {.id = kWindowBreakpoints,
     .create = 12,
     .refresh = 10,
     .raise = 10,
     .section_rank = 8,
     .section = {"Break", kHidden}},
    {.id = kWindowSystem,
     .create = 13,
     .refresh = 11,
     .raise = 11,
     .section_rank = 2,
     .section = {"System", kSystem},
     .menu = {11, "S&ystem"},
     .tool = {11, true, "Show the system window", "SYS", C::kBrown, "TBSystem"}},
    {.id = kWindowCurrentWristapp,
     .create = 14,
     .refresh = 12,
     .raise = 12,
     .section_rank = 1,
     .section = {"CurrentWristapp", kGridWindow},
     .menu = {12, "Current &Wristapp"},
     .tool = {12, false, "Show the current wristapp window", "CUR", C::kBrown,
              "TBCurrentWristapp"}},
    {.id = kWindowUsb,
     .create = 15,
     .commit = 6,
     .menu = {10, "&USB Comm", true},
     .tool = {8, false, "Show the USB window", "USB", C::kGrey, "TBUsb"},
     .refresh_on_open = false},
    {.id = kWindowProgress, .create = 16},
    {.id = kWindowEndLoading, .create = 17},
    {.id = kWindowManageWristapp,
     .create = 18,
     .raise = 14,
     .section_rank = 15,
     .section = {"ManageWristapp", kManageWristapp}},
    {.id = kWindowReport,
     .create = 19,
     .raise = 13,
     .section_rank = 14,
     .section = {"Report", kReport},
     .menu = {13, "&Report", true},
     .tool = {13, false, "Show the report window", "REP", C::kBrown, "TBReport"},
     .refresh_on_open = false},
    {.id = kWindowOptions, .create = 20, .section_rank = 16, .section = {"Options", kOptions}},
    {.id = kWindowDisassembler, .create = 21},
    {.id = kWindowTrace, .create = 22, .refresh = 13, .raise = 15, .menu = {14, "Tr&ace", true}},
};

using RankOf = int (*)(const WindowRow&);

// One reader per order, at the position given by the value of the matching WindowOrder, because
// OrderOf uses that value as an index into the result. Moving an entry here means moving the
// enumerator too. The assertions below would notice a displaced create or section order, but not,
// for example, refresh and commit exchanged.
constexpr RankOf kRankOf[] = {
    [](const WindowRow& row) { return row.create; },
    [](const WindowRow& row) { return row.refresh; },
    [](const WindowRow& row) { return row.commit; },
    [](const WindowRow& row) { return row.raise; },
    [](const WindowRow& row) { return row.section_rank; },
    [](const WindowRow& row) { return row.menu.rank; },
    [](const WindowRow& row) { return row.tool.rank; },
};
constexpr std::size_t kOrderCount = std::size(kRankOf);

// One finished order: the first count entries of ids are its windows by rising rank. The entries
// after them are value-initialised, which reads as the id of the first row, so they must not be
// taken for members.
struct Order {
  std::array<WindowId, kWindowIdCount> ids{};
  std::size_t count = 0;
  bool whole = true;  // each rank from 1 to count given exactly once
};

// Sorts by looking up each rank in turn. For commit, six rows have a rank, so count is 6; rank 1
// is found in the CPU row and goes to ids[0], rank 2 in the ClockTimer row and goes to ids[1], and
// so on up to USB in ids[5].
constexpr Order MakeOrder(RankOf rank_of) {
  Order order;
  // Counted first, because the count is also the highest rank allowed and bounds the loop below.
  for (const WindowRow& row : kWindows) order.count += rank_of(row) != kNotInOrder ? 1 : 0;
  for (std::size_t rank = 1; rank <= order.count; ++rank) {
    int holders = 0;
    for (const WindowRow& row : kWindows) {
      if (rank_of(row) == static_cast<int>(rank)) {
        order.ids[rank - 1] = row.id;
        ++holders;
      }
    }
    // Catches duplicates and gaps alike. Ranks 1, 2, 2 give rank 2 two holders and rank 3 none;
    // ranks 1, 2, 4 also count three rows and leave rank 3 without a holder.
    order.whole = order.whole && holders == 1;
  }
  return order;
}

constexpr std::array<Order, kOrderCount> MakeOrders() {
  std::array<Order, kOrderCount> orders{};
  for (std::size_t i = 0; i < kOrderCount; ++i) orders[i] = MakeOrder(kRankOf[i]);
  return orders;
}

// Being constexpr, the orders are ready before any code runs, so they can be asked for even during
// static initialisation.
constexpr std::array<Order, kOrderCount> kOrders = MakeOrders();

constexpr bool OrdersAreWhole() {
  for (const Order& order : kOrders) {
    if (!order.whole) return false;
  }
  return true;
}

// One row per window in the order of the ids; what a row puts in an order it
// describes whole: a section has its name and keys, an item its caption, a
// button its hint, picture and name.
constexpr bool RowsAreWhole() {
  // The table's size comes from its initialiser, so an id added without a row, or a row without an
  // id, is caught here.
  if (std::size(kWindows) != kWindowIdCount) return false;
  for (std::size_t i = 0; i < std::size(kWindows); ++i) {
    const WindowRow& row = kWindows[i];
    // The id must equal the row's position since RowOf uses it as the index. Creation is the one
    // order that no window may stay out of.
    if (row.id != static_cast<WindowId>(i) || row.create == kNotInOrder) return false;
    // Compared both ways: a rank without a name fails, and so does a name without a rank, which
    // would otherwise be a section that is silently left out.
    if ((row.section_rank != kNotInOrder) != (row.section.name != nullptr)) return false;
    if (row.section_rank != kNotInOrder && row.section.keys.empty()) return false;
    if ((row.menu.rank != kNotInOrder) != (row.menu.caption != nullptr)) return false;
    // Checked one way only: texts given without a tool rank pass, unlike a section name or a menu
    // caption.
    if (row.tool.rank != kNotInOrder && (row.tool.hint == nullptr || row.tool.badge == nullptr ||
                                         row.tool.object_name == nullptr)) {
      return false;
    }
  }
  return true;
}

static_assert(RowsAreWhole(), "one whole row per window, in the order of WindowId");
static_assert(OrdersAreWhole(), "each order's ranks run from 1, each given once");
static_assert(kOrders[static_cast<int>(WindowOrder::kCreate)].ids[0] == kWindowMain,
              "the main window is created first: it parents the others");
// Ties the constant to the table: adding or removing a section rank means changing kSectionCount
// as well.
static_assert(kOrders[static_cast<int>(WindowOrder::kSection)].count == kSectionCount);

}  // namespace

const WindowRow& RowOf(WindowId id) { return kWindows[id]; }

// The span covers just the ranked windows, leaving out the unused tail of ids, and views kOrders
// itself, so callers may keep it.
std::span<const WindowId> OrderOf(WindowOrder order) {
  const Order& o = kOrders[static_cast<int>(order)];
  return {o.ids.data(), o.count};
}

// A window that has no section, such as kWindowAbout, yields a layout whose name is null.
const SectionLayout& SectionLayoutOf(WindowId id) { return kWindows[id].section; }

// Turns the rank, which starts at 1, into an index from 0: CurrentWristapp has rank 1 and gets 0,
// Options has rank 16 and gets 15. Meaningful only for a window that has a section.
int SectionIndexOf(WindowId id) { return kWindows[id].section_rank - 1; }

// The inverse of SectionIndexOf: index 0 gives the CurrentWristapp section. The index must lie
// from 0 to kSectionCount - 1, as it is not checked.
const SectionLayout& SectionAt(int index) {
  return SectionLayoutOf(OrderOf(WindowOrder::kSection)[static_cast<std::size_t>(index)]);
}

}  // namespace orvane
