/*
 * Builds a grid with a separate header above it and a stop panel below, and keeps them in step
 * through signals. Values come from the machine into the third column on Refresh, while choices
 * made in the panel go out to the monitor as they change. A new header width, whether dragged or
 * read from the settings, reaches the grid through one handler. The constructor creates the
 * widgets first and fills them last, because the filling touches both grid and panel.
 */
#include "wristapp/current_wristapp_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ini_file.h"
#include "wristapp/current_wristapp.h"
#include "wristapp/os_events.h"
#include "wristapp/wristapp_monitor.h"

namespace orvane {

namespace {

// Used for the column widths only; place_ takes its section name from the window list, so the two
// names must agree for the keys to share one section.
constexpr const char* kSection = "CurrentWristapp";
constexpr int kRowHeight = 16;

struct ColumnInfo {
  const char* caption;
  const char* size_key;
  int default_size;
  // The grid column is the header section less this, as the header's own
  // borders take it.
  int narrower_by;
};
constexpr ColumnInfo kColumns[kCurrentWristappColumns] = {
    {"Description", "DescriptionSize", 300, 3},
    {"Type", "TypeSize", 50, 2},
    {"Value", "ValueSize", 200, 1},
};

// The flags leave out editing but keep selection. The item has no owner until setItem hands it to
// the table.
QTableWidgetItem* Cell(const char* text) {
  auto* item = new QTableWidgetItem(QString::fromUtf8(text));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

// With auto-repeat, holding the button down emits clicked again and again, and each click moves
// the number one step.
QToolButton* Arrow(const char* name, Qt::ArrowType arrow, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFixedSize(16, 20);
  return button;
}

}  // namespace

TFCurrentWristapp::TFCurrentWristapp(Machine& machine, CurrentWristappMonitor& monitor,
                                     QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      machine_(machine),
      monitor_(monitor),
      state_number_value_(monitor.settings().state_number),
      place_(*this, kWindowCurrentWristapp) {
  setObjectName("TFCurrentWristapp");
  setWindowTitle("Current Wristapp");

  // The header needs a model of its own for its captions, as the grid's built-in header is hidden.
  // The window is the model's parent because setModel does not take ownership.
  auto* captions = new QStandardItemModel(0, kCurrentWristappColumns, this);
  for (int c = 0; c < kCurrentWristappColumns; ++c) {
    captions->setHeaderData(c, Qt::Horizontal, kColumns[c].caption);
  }
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setObjectName("HCCurrentWristapp");
  header_->setModel(captions);
  header_->setSectionsClickable(false);
  header_->setSectionsMovable(false);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  header_->setStretchLastSection(false);
  header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header_->setFixedHeight(header_->fontMetrics().height() + 6);
  for (int c = 0; c < kCurrentWristappColumns; ++c) {
    header_->resizeSection(c, kColumns[c].default_size);
  }
  // Connected after the default widths are set, since the handler uses grid_, which is still null
  // here. InitCurrentWristapp applies those first widths to the grid instead.
  connect(header_, &QHeaderView::sectionResized, this,
          [this](int section, int, int width) { SectionResized(section, width); });

  grid_ = new QTableWidget(kCurrentWristappRows, kCurrentWristappColumns, this);
  grid_->setObjectName("SGCurrentWristapp");
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  // A style's own minimum row height can be larger than kRowHeight, so the minimum is lowered too.
  grid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
  grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWordWrap(false);
  grid_->setFrameShape(QFrame::NoFrame);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header_);
  layout->addWidget(grid_, 1);
  layout->addWidget(BuildStopPanel());

  resize(600, 380);
  // Must come after BuildStopPanel and the creation of the grid, as it uses the widgets of both.
  InitCurrentWristapp();
}

QWidget* TFCurrentWristapp::BuildStopPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("PanelStops");

  state_box_ = new QCheckBox(QString::fromUtf8("STOP at the beginning of the state n°"), panel);
  state_box_->setObjectName("CBStopState");
  state_number_ = new QLineEdit(panel);
  state_number_->setObjectName("EdStateNumber");
  // The arrows are the only way for the user to change the number, so no typed text has to be
  // parsed or checked.
  state_number_->setReadOnly(true);
  state_number_->setFixedWidth(32);
  state_number_->setAlignment(Qt::AlignRight);
  // A horizontal up-down control: left lowers the number, right raises it.
  state_down_ = Arrow("UDStateDown", Qt::LeftArrow, panel);
  state_up_ = Arrow("UDStateUp", Qt::RightArrow, panel);

  event_box_ = new QCheckBox("STOP if the event is", panel);
  event_box_->setObjectName("CBStopEvent");
  events_ = new QComboBox(panel);
  events_->setObjectName("CBEvent");
  events_->setEditable(false);
  // The list may be narrower than its longest text, so that the window keeps
  // its width; the open list shows the texts whole.
  events_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  events_->setMinimumContentsLength(24);
  // Adding the first item already makes it current, but the signal is connected further down, so
  // the monitor hears nothing yet.
  for (const OsEvent& event : kOsEvents) events_->addItem(event.text);

  background_box_ = new QCheckBox("STOP at the beginning of the background state", panel);
  background_box_->setObjectName("CBStopBackground");

  connect(state_box_, &QCheckBox::toggled, this, [this](bool on) { monitor_.SetStateStop(on); });
  connect(event_box_, &QCheckBox::toggled, this, [this](bool on) { monitor_.SetEventStop(on); });
  connect(background_box_, &QCheckBox::toggled, this,
          [this](bool on) { monitor_.SetBackgroundStop(on); });
  connect(state_down_, &QToolButton::clicked, this, [this] { StepStateNumber(-1); });
  connect(state_up_, &QToolButton::clicked, this, [this] { StepStateNumber(1); });
  connect(events_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    // A text without a known code leaves the monitor's event as it was.
    if (auto code = OsEventCodeOfText(text.toStdString())) monitor_.SetEventCode(*code);
  });

  auto* number = new QHBoxLayout;
  number->setSpacing(0);
  number->addWidget(state_box_);
  number->addSpacing(6);
  number->addWidget(state_number_);
  number->addWidget(state_down_);
  number->addWidget(state_up_);
  number->addStretch(1);
  // Two rows, so that the grid keeps the room for all of its rows: the state
  // and event boxes above, the background box and the event list below.
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(4, 0, 4, 1);
  grid->setVerticalSpacing(0);
  grid->setHorizontalSpacing(8);
  grid->addLayout(number, 0, 0);
  grid->addWidget(event_box_, 0, 1);
  grid->addWidget(background_box_, 1, 0);
  grid->addWidget(events_, 1, 1);
  grid->setColumnStretch(1, 1);
  return panel;
}

void TFCurrentWristapp::InitCurrentWristapp() {
  events_->setCurrentIndex(0);
  // Set directly because index 0 is already current after the list is filled, so
  // setCurrentIndex(0) emits no change.
  monitor_.SetEventCode(kOsEvents[0].code);
  ShowStateNumber();
  monitor_.SetStateNumber(state_number_value_);
  for (int c = 0; c < kCurrentWristappColumns; ++c) {
    // The default widths were set before the signal was connected, so they are carried over to the
    // grid by hand.
    SectionResized(c, header_->sectionSize(c));
  }
  for (int row = 0; row < kCurrentWristappRows; ++row) {
    grid_->setItem(row, 0, Cell(kCurrentWristappRowTexts[row].description));
    grid_->setItem(row, 1, Cell(kCurrentWristappRowTexts[row].type));
    // Refresh only changes the text of existing items, so the value cells must be created here.
    grid_->setItem(row, 2, Cell(""));
  }
}

// The column is found by its caption, so the captions in kColumns must stay distinct. With the
// defaults, Description at 300 gives a grid column of 297 and Type at 50 gives 48. A section of 2
// under Description would give -1, which is raised to 0.
void TFCurrentWristapp::SectionResized(int section, int width) {
  const QString caption = header_->model()->headerData(section, Qt::Horizontal).toString();
  for (int c = 0; c < kCurrentWristappColumns; ++c) {
    if (caption == kColumns[c].caption) {
      grid_->setColumnWidth(c, std::max(0, width - kColumns[c].narrower_by));
    }
  }
}

void TFCurrentWristapp::StepStateNumber(int step) {
  // No wrap: the number stays at its ends.
  state_number_value_ = std::clamp(state_number_value_ + step, 0, kMaxStateNumber);
  ShowStateNumber();
  monitor_.SetStateNumber(state_number_value_);
}

void TFCurrentWristapp::ShowStateNumber() {
  state_number_->setText(QString::number(state_number_value_));
  // The arrow that would leave the range is disabled, so at 0 only the right one works.
  state_down_->setEnabled(state_number_value_ > 0);
  state_up_->setEnabled(state_number_value_ < kMaxStateNumber);
}

void TFCurrentWristapp::Refresh() {
  const auto values = CurrentWristappValues(machine_);
  for (int row = 0; row < kCurrentWristappRows; ++row) {
    QTableWidgetItem* item = grid_->item(row, 2);
    const QString text = QString::fromStdString(values[row]);
    // Setting a text notifies the table and repaints the cell, so equal texts are skipped to keep
    // repeated refreshes cheap.
    if (item && item->text() != text) item->setText(text);
  }
}

void TFCurrentWristapp::ReadSettings(const IniFile& ini) {
  for (int c = 0; c < kCurrentWristappColumns; ++c) {
    // Each resize that changes a width emits sectionResized, which also moves the grid's column.
    header_->resizeSection(
        c, ini.ReadInteger(kSection, kColumns[c].size_key, kColumns[c].default_size));
  }
  // Comes after the widths because it may show the window at once, which then opens with its
  // columns in place.
  place_.ReadSettings(ini);
}

void TFCurrentWristapp::WriteSettings(IniFile& ini) const {
  for (int c = 0; c < kCurrentWristappColumns; ++c) {
    // The header's width is stored, not the grid's narrower one. Writing 297 for a section of 300
    // would shrink the column by 3 on every save and load.
    ini.WriteInteger(kSection, kColumns[c].size_key, header_->sectionSize(c));
  }
  place_.WriteSettings(ini);
}

}  // namespace orvane
