/*
 * Builds a window's boxes from a table of fields and moves values between them and the state
 * block. Build makes a box for each row and keeps it in boxes_ beside a pointer to that row;
 * Refresh and Commit then walk the list. Refresh reads the state and draws, Commit reads the
 * widgets and writes the state, and the edit tracker tells both which boxes the user has touched.
 * Commit has to come before Refresh for typed input to count, because Refresh draws the machine's
 * value over a changed box.
 */
#include "ui/register_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>
#include <cstring>

namespace orvane {

namespace {

constexpr int kTrackBarWidth = 180;

// A check box that shows the machine only: clicks and keys leave it as the
// last refresh drew it, since a ticked box would otherwise show a bit the
// machine does not have until the next refresh.
class ShownCheckBox : public QCheckBox {
 public:
  ShownCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  // Qt calls this to toggle the box on a click, even one made by the caption's shortcut;
  // setChecked does not go through it, so a refresh still draws.
  void nextCheckState() override {}
};

// Names of the parts around a box: "EditDivider" has the label "LabelDivider",
// "TrackBarLevel" the readout "EditLevel".
QString RenamedPrefix(const char* control, const char* from, const char* to) {
  const QString name = QString::fromLatin1(control);
  // A name without the prefix is kept whole behind the new one: "CB_TMRUN" with "Label" would give
  // "LabelCB_TMRUN".
  if (!name.startsWith(QLatin1String(from))) return QString::fromLatin1(to) + name;
  return QString::fromLatin1(to) + name.mid(static_cast<int>(std::strlen(from)));
}

// Room for the widest text a box of this field shows, and a little margin.
int EditWidth(const QWidget& edit, const RegisterField& field) {
  // Three digits hold a decimal byte, up to 255. Hexadecimal gets one spare digit: 8 bits make 2 +
  // 1 = 3.
  const int digits = field.format == FieldFormat::kDecimal ? 3 : (field.width + 3) / 4 + 1;
  return edit.fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('0'))) + 12;
}

// The numbers under a track bar: every fifth position and the last.
QWidget* TickLabels(int max, QWidget& parent) {
  auto* row = new QWidget(&parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  int previous = 0;
  // With max 7 the row is 0, a stretch of 5, 5, a stretch of 2, 7. The stretches are in proportion
  // to the values, so the numbers stand roughly under their ticks.
  for (int v = 0; v <= max; v += 5) {
    if (v > 0) layout->addStretch(v - previous);
    layout->addWidget(new QLabel(QString::number(v), row));
    previous = v;
    if (v + 5 > max && v != max) {
      layout->addStretch(max - v);
      layout->addWidget(new QLabel(QString::number(max), row));
    }
  }
  return row;
}

}  // namespace

// The boxes point into the table of fields and the view refers to the state, so both must outlive
// it.
RegisterView::RegisterView(QWidget& window, StateBlock& state,
                           std::span<const RegisterField> fields, Access access)
    : state_(state), access_(access) {
  Build(window, fields);
}

void RegisterView::Build(QWidget& window, std::span<const RegisterField> fields) {
  auto* outer = new QVBoxLayout(&window);
  QGridLayout* top = nullptr;
  std::vector<std::pair<const char*, QGridLayout*>> groups;
  boxes_.reserve(fields.size());

  for (const RegisterField& field : fields) {
    QWidget* parent = &window;
    QGridLayout* grid = nullptr;
    if (field.group == nullptr) {
      if (!top) {
        top = new QGridLayout;
        outer->addLayout(top);
      }
      grid = top;
    } else {
      for (auto& [caption, layout] : groups) {
        // Compared as text, not by pointer, so rows with equal captions share one group box even
        // when they are apart in the table.
        if (std::strcmp(caption, field.group) == 0) grid = layout;
      }
      if (!grid) {
        auto* box = new QGroupBox(QString::fromLatin1(field.group), &window);
        grid = new QGridLayout(box);
        outer->addWidget(box);
        groups.emplace_back(field.group, grid);
      }
      parent = grid->parentWidget();
    }

    Box& box = boxes_.emplace_back(Box{&field, nullptr});
    QWidget* widget = MakeBox(box, *parent);
    // A table column is two grid cells, label and edit: column 1 uses cells 2 and 3. A check box
    // or track bar spans both.
    const int column = 2 * field.column;
    if (field.format == FieldFormat::kHex || field.format == FieldFormat::kDecimal) {
      auto* label = new QLabel(QString::fromLatin1(field.caption), parent);
      label->setObjectName(RenamedPrefix(field.control, "Edit", "Label"));
      label->setBuddy(widget);
      grid->addWidget(label, field.row, column);
      grid->addWidget(widget, field.row, column + 1);
    } else {
      grid->addWidget(widget, field.row, column, 1, 2);
    }
  }
  outer->addStretch(1);
}

// Returns the widget to lay out, which for a track bar is the holder around slider, readout and
// numbers, while box.widget is the slider that has the value.
QWidget* RegisterView::MakeBox(Box& box, QWidget& parent) {
  const RegisterField& field = *box.field;
  const bool editable = access_ == Access::kEditable;

  switch (field.format) {
    case FieldFormat::kHex:
    case FieldFormat::kDecimal: {
      auto* edit = new QLineEdit(&parent);
      edit->setFixedWidth(EditWidth(*edit, field));
      edit->setReadOnly(!editable);
      if (editable) edits_.Track(edit);
      box.widget = edit;
      break;
    }
    case FieldFormat::kFlag: {
      const QString caption = QString::fromLatin1(field.caption);
      if (editable) {
        auto* check = new QCheckBox(caption, &parent);
        edits_.Track(check);
        box.widget = check;
      } else {
        box.widget = new ShownCheckBox(caption, &parent);
      }
      break;
    }
    case FieldFormat::kLevel: {
      auto* holder = new QWidget(&parent);
      auto* grid = new QGridLayout(holder);
      grid->setContentsMargins(0, 0, 0, 0);
      auto* slider = new QSlider(Qt::Horizontal, holder);
      slider->setRange(0, FieldMax(field));
      slider->setTickPosition(QSlider::TicksBelow);
      slider->setTickInterval(1);
      // Qt's default page of 10 would jump over most of a small range such as 0 to 15.
      slider->setPageStep(1);
      slider->setMinimumWidth(kTrackBarWidth);
      slider->setEnabled(editable);
      slider->setObjectName(QString::fromLatin1(field.control));
      if (editable) edits_.Track(slider);
      box.readout = new QLineEdit(holder);
      box.readout->setObjectName(RenamedPrefix(field.control, "TrackBar", "Edit"));
      box.readout->setReadOnly(true);
      box.readout->setFixedWidth(EditWidth(*box.readout, field));
      grid->addWidget(slider, 0, 0);
      grid->addWidget(box.readout, 0, 1);
      grid->addWidget(TickLabels(FieldMax(field), *holder), 1, 0);
      box.widget = slider;
      return holder;
    }
  }
  box.widget->setObjectName(QString::fromLatin1(field.control));
  return box.widget;
}

void RegisterView::Refresh() {
  for (Box& box : boxes_) {
    const int value = ReadField(state_, *box.field);
    // drawn starts at -1, which no field value equals, so the first refresh draws every box.
    if (value == box.drawn && !edits_.Changed(box.widget)) continue;
    Show(box, value);
  }
  edits_.Refreshed();
}

void RegisterView::Commit() {
  for (Box& box : boxes_) {
    if (!edits_.Take(box.widget)) continue;
    // Only the field's bits are replaced in the byte as it is now, so bits the machine has changed
    // beside them since the last refresh survive.
    WriteField(state_, *box.field, ValueOf(box));
    // Drawn again at the next refresh, in the box's own spelling.
    box.drawn = kNotDrawn;
  }
}

// The casts rely on MakeBox, which picks the widget's class by the same format.
void RegisterView::Show(Box& box, int value) {
  const RegisterField& field = *box.field;
  switch (field.format) {
    case FieldFormat::kHex:
    case FieldFormat::kDecimal:
      static_cast<QLineEdit*>(box.widget)->setText(QString::fromStdString(FieldText(field, value)));
      break;
    case FieldFormat::kFlag:
      static_cast<QCheckBox*>(box.widget)->setChecked(value != 0);
      break;
    case FieldFormat::kLevel:
      static_cast<QSlider*>(box.widget)->setValue(value);
      box.readout->setText(QString::fromStdString(FieldText(field, value)));
      break;
  }
  box.drawn = value;
}

int RegisterView::ValueOf(const Box& box) const {
  const RegisterField& field = *box.field;
  switch (field.format) {
    case FieldFormat::kHex:
    case FieldFormat::kDecimal: {
      const QString text = static_cast<const QLineEdit*>(box.widget)->text();
      // The mask keeps the low bits: in a four-bit decimal field 18 becomes 2 and -1 becomes 15.
      return ParseFieldText(field, text.toStdString()) & FieldMax(field);
    }
    case FieldFormat::kFlag:
      return static_cast<const QCheckBox*>(box.widget)->isChecked() ? 1 : 0;
    case FieldFormat::kLevel:
      return static_cast<const QSlider*>(box.widget)->value();
  }
  return 0;
}

}  // namespace orvane
