/*
 * Shows the configured variables in a read-only grid under a separate header whose section widths
 * the grid copies. LoadSystemConfig builds the rows with empty values, and Refresh then fills in
 * the Value cells, so a load has to come before values can appear. Widths flow one way, from the
 * header through ApplyColumnWidth to the grid, whether the user drags a section or the settings
 * are read. Saving takes its text from the variables and not from the cells.
 */
#include "ui/system_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "machine/machine.h"
#include "platform/file_save.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "ui/save_file_dialog.h"

namespace orvane {

namespace {

constexpr const char* kSection = "System";
constexpr int kRowHeight = 16;
constexpr int kFontPixels = 12;

enum Column { kAddressColumn, kDescriptionColumn, kTypeColumn, kValueColumn };

struct ColumnInfo {
  const char* caption;
  const char* size_key;
  int default_size;
  // The grid column is the header section less this, as the header's own
  // borders take it.
  int narrower_by;
};
// With the defaults, the Address section of 50 pixels gives a grid column of 47, and the Value
// section of 200 gives one of 200.
constexpr ColumnInfo kColumns[kSystemColumns] = {
    {"Address", "AddressSize", 50, 3},
    {"Description", "DescriptionSize", 300, 2},
    {"Type", "TypeSize", 50, 1},
    {"Value", "ValueSize", 200, 0},
};

const QColor kSelectedText(255, 0, 255);

// White cells; a title's Description in bold without its "#", 2 pixels in;
// everything else 10 pixels in; fuchsia text where the row is selected.
class CellPainter : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The painter is shared with the cells drawn after this one, so its font and pen are put back
    // at the end.
    painter->save();
    painter->fillRect(option.rect, Qt::white);
    QString text = index.data().toString();
    QFont font = option.font;
    int indent = 10;
    if (index.column() == kDescriptionColumn && text.startsWith('#')) {
      // Only this local copy loses the "#"; the item keeps it, so the next paint still knows the
      // row as a title.
      text.remove(0, 1);
      font.setBold(true);
      indent = 2;
    }
    painter->setFont(font);
    painter->setPen(option.state & QStyle::State_Selected ? kSelectedText : QColor(Qt::black));
    const QRect place = option.rect.adjusted(indent, 1, 0, 0);
    painter->drawText(place, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
  }
};

QTableWidgetItem* Cell(const std::string& text) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

std::string ChooseGridFile(QWidget* parent) {
  return ChooseFileToSave(parent, {"Save the grid to disk",
                                   "SaveGridDialog",
                                   {"Text files (*.txt)", "All files (*.*)"},
                                   "txt",
                                   ""});
}

}  // namespace

TFSystem::TFSystem(Machine& machine, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      machine_(machine),
      place_(*this, kWindowSystem) {
  setObjectName("TFSystem");
  setWindowTitle("System");

  // The model has no rows: it is there only to give the header its four captions.
  auto* captions = new QStandardItemModel(0, kSystemColumns, this);
  for (int c = 0; c < kSystemColumns; ++c) {
    captions->setHeaderData(c, Qt::Horizontal, kColumns[c].caption);
  }
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setObjectName("HCSystem");
  header_->setModel(captions);
  header_->setSectionsClickable(false);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  header_->setStretchLastSection(false);
  header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header_->setFixedHeight(header_->fontMetrics().height() + 6);
  // The default widths go in before sectionResized is connected, because ApplyColumnWidth uses
  // grid_, which is still null here.
  for (int c = 0; c < kSystemColumns; ++c) header_->resizeSection(c, kColumns[c].default_size);
  connect(header_, &QHeaderView::sectionResized, this,
          [this](int column, int, int) { ApplyColumnWidth(column); });

  grid_ = new QTableWidget(0, kSystemColumns, this);
  grid_->setObjectName("SGSystem");
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  // The minimum is lowered first, as a style's own minimum may be larger than 16 pixels and would
  // keep the rows taller.
  grid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
  grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The columns sit under the header, which does not scroll: no sideways bar,
  // and a cell brought into view (a click, the arrow keys) takes the header
  // along so each caption stays over its column.
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, header_,
          &QHeaderView::setOffset);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setWordWrap(false);
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(kFontPixels);
  grid_->setFont(font);
  grid_->setItemDelegate(new CellPainter(grid_));

  auto* save = new QPushButton("Save to disk", this);
  save->setObjectName("BSaveToDisk");
  save->setAutoDefault(false);
  connect(save, &QPushButton::clicked, this, [this] { SaveToDisk(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->setSpacing(0);
  layout->addWidget(header_);
  layout->addWidget(grid_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(4, 4, 4, 0);
  buttons->addWidget(save);
  buttons->addStretch(1);
  layout->addLayout(buttons);

  resize(600, 380);
  // The header got its widths before the connection was made, so the grid's columns are brought
  // into line once by hand.
  for (int c = 0; c < kSystemColumns; ++c) ApplyColumnWidth(c);
}

// The width is held at 0 or more: an Address section dragged down to 2 pixels would otherwise ask
// for 2 - 3 = -1.
void TFSystem::ApplyColumnWidth(int column) {
  grid_->setColumnWidth(column,
                        std::max(0, header_->sectionSize(column) - kColumns[column].narrower_by));
}

void TFSystem::StartUp() {
  for (int c = 0; c < kSystemColumns; ++c) ApplyColumnWidth(c);
  LoadSystemConfig();
}

void TFSystem::LoadSystemConfig() {
  const HostFiles& files = machine_.files();
  const bool loaded = variables_.Load(files.disk(), files.InProgramDir(kSystemConfigFileName));
  // A failed load leaves no rows, and the grid shows none either: old values
  // must not stay on screen as if they were live.
  grid_->setUpdatesEnabled(false);
  // The old items go first; every row then gets four new ones, so no cell carries over from the
  // former file.
  grid_->clearContents();
  const auto& rows = variables_.rows();
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    grid_->setItem(row, kAddressColumn, Cell(rows[r].address_cell));
    grid_->setItem(row, kDescriptionColumn, Cell(rows[r].description_cell));
    grid_->setItem(row, kTypeColumn, Cell(rows[r].type_cell));
    // The cell is made now, though empty, because Refresh only changes the text of items that
    // exist.
    grid_->setItem(row, kValueColumn, Cell(""));
  }
  // Painting is on again before the error is reported, so the grid is not left frozen while the
  // message is dealt with.
  grid_->setUpdatesEnabled(true);
  if (!loaded) machine_.messages().Error(kSystemConfigOpenError);
}

void TFSystem::Refresh() {
  if (!variables_.Refresh(machine_)) return;
  // Value r belongs to grid row r, as both follow the order of the variables' rows; this holds
  // only while each load rebuilds the whole grid.
  const auto& values = variables_.values();
  for (size_t r = 0; r < values.size(); ++r) {
    QTableWidgetItem* item = grid_->item(static_cast<int>(r), kValueColumn);
    const QString text = QString::fromStdString(values[r]);
    if (item && item->text() != text) item->setText(text);
  }
}

void TFSystem::CheckChangedFile() {
  if (!variables_.Changed()) return;
  // When the user declines, the rows and values already loaded stay in use.
  if (!machine_.messages().Confirm(kSystemReloadQuestion)) return;
  // Loading leaves the Value column blank, so a refresh follows at once instead of waiting for the
  // next one.
  LoadSystemConfig();
  Refresh();
}

void TFSystem::SaveToDisk() {
  const std::string file = ChooseGridFile(this);
  if (file.empty()) return;
  // An empty error text means that the file was written.
  const std::string error = SaveWholeFile(machine_.files().disk(), file, variables_.SaveText());
  if (!error.empty()) machine_.messages().Error(error);
}

void TFSystem::ReadSettings(const IniFile& ini) {
  for (int c = 0; c < kSystemColumns; ++c) {
    // A changed width raises sectionResized, which carries it on to the grid column; a width that
    // stays the same already matches.
    header_->resizeSection(
        c, ini.ReadInteger(kSection, kColumns[c].size_key, kColumns[c].default_size));
  }
  place_.ReadSettings(ini);
}

void TFSystem::WriteSettings(IniFile& ini) const {
  for (int c = 0; c < kSystemColumns; ++c) {
    // The header's width is stored, not the narrower one of the grid: storing 47 for an Address
    // section of 50 would bring it back as 47 and its column as 44, shrinking again with each
    // session.
    ini.WriteInteger(kSection, kColumns[c].size_key, header_->sectionSize(c));
  }
  place_.WriteSettings(ini);
}

}  // namespace orvane
