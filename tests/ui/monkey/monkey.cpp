/*
 * Feeds the program's GUI with random but seeded user input for a given number of seconds and then
 * shuts it down. Each Step queues its successor before it acts, because an action can open a
 * dialog or start a run whose own event loop must go on delivering steps. Act deals with an open
 * popup first, then with a modal dialog, and otherwise picks an action by weight. When the time is
 * up, EndStep dismisses what is open and closes the main window, and aborts if the program
 * lingers. Note logs the actions and keeps the last line for LastAction.
 */
#include "tests/ui/monkey/monkey.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <vector>

#include "ui/gui.h"
#include "ui/main_window.h"

namespace orvane::monkey {

// The SplitMix64 generator: the state advances by a fixed odd constant and a copy of it is mixed
// into the result. The multiplications are meant to wrap at 64 bits. The same seed gives the same
// sequence, and zero is a valid seed.
uint64_t Random::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

namespace {

// Uses the steady clock, so a change of the system time cannot shorten or stretch a session. Only
// differences between two values mean anything.
double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A step that stays this many steps in one dialog gives up on it.
constexpr int kStepsPerDialog = 30;
// Steps of the ending (0.1 s each) after which the program should be gone.
constexpr int kEndSteps = 150;

// The list must not be empty; the callers return early when it is. The result is a copy, so it
// does not depend on the list living on.
template <class T>
T Pick(Random& random, const std::vector<T>& items) {
  return items[random.Below(static_cast<int>(items.size()))];
}

// Qt counts a widget as visible or enabled only if its ancestors are too, so a button on a hidden
// page is left out.
bool Usable(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

// The program's windows on screen: tool windows and dialogs too, not menus
// or tool tips.
std::vector<QWidget*> Windows(bool with_main, const QWidget* main) {
  std::vector<QWidget*> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || !w->isWindow()) continue;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
    // Callers that close windows or press their buttons leave the main window out, so a random
    // close does not end the session early.
    if (!with_main && w == main) continue;
    windows.push_back(w);
  }
  return windows;
}

template <class T>
std::vector<T*> Usables(QWidget* parent) {
  std::vector<T*> found;
  for (T* w : parent->findChildren<T*>()) {
    if (Usable(w)) found.push_back(w);
  }
  return found;
}

// Falls back from the object name to a button's text and then to the tool tip, and to the class
// alone if these are empty. A named button reads: QToolButton "TBFastState1".
std::string Name(const QObject* o) {
  if (!o) return "?";
  std::string name = o->objectName().toStdString();
  if (name.empty()) {
    if (auto* b = qobject_cast<const QAbstractButton*>(o)) name = b->text().toStdString();
  }
  if (name.empty()) {
    if (auto* w = qobject_cast<const QWidget*>(o)) name = w->toolTip().toStdString();
  }
  return std::string(o->metaObject()->className()) + (name.empty() ? "" : " \"" + name + "\"");
}

std::string WindowName(const QWidget* w) {
  return Name(w) + " [" + w->window()->windowTitle().toStdString() + "]";
}

// Gathers the leaves of a menu with paths such as "&File/E&xit". An entry with a submenu is not
// listed itself but searched, and a disabled or hidden one drops its whole submenu.
void Collect(QMenu* menu, const std::string& path,
             std::vector<std::pair<QAction*, std::string>>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isEnabled() || !a->isVisible()) continue;
    const std::string name = path + "/" + a->text().toStdString();
    if (a->menu()) {
      Collect(a->menu(), name, out);
    } else {
      out.emplace_back(a, name);
    }
  }
}

}  // namespace

// Nothing runs until Start. program_dir must end in a slash, because RandomFileIn appends file
// names to it directly.
Monkey::Monkey(Gui& gui, const std::string& program_dir, uint64_t seed, double seconds)
    : gui_(gui), program_dir_(program_dir), random_(seed), seconds_(seconds) {}

void Monkey::Start() {
  // Has to be set before the first Note, which stamps its line with the time since the start.
  started_ms_ = NowMs();
  Note("start", "the program starts");
  Schedule(500);
}

std::string Monkey::LastAction() {
  // The lock lets another thread ask for the last action while the GUI thread is busy or stuck.
  std::lock_guard<std::mutex> lock(last_mutex_);
  return last_action_;
}

void Monkey::Note(const std::string& kind, const std::string& what) {
  ++counts_[kind];
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%8.3f ", (NowMs() - started_ms_) / 1000);
  const std::string line = stamp + kind + ": " + what;
  {
    std::lock_guard<std::mutex> lock(last_mutex_);
    last_action_ = line;
  }
  std::printf("%s\n", line.c_str());
  // Flushed line by line so that the log is complete up to the last action if the program crashes
  // or aborts.
  std::fflush(stdout);
}

void Monkey::Schedule(int delay_ms) {
  // A new timer each time: a timer does not fire again while its own handler
  // is still on the stack (inside a dialog's or a run's event loop).
  QTimer::singleShot(delay_ms, this, [this] { Step(); });
}

void Monkey::Step() {
  ++steps_;
  // Checked once per step, and ending_ is never reset here, so the switch to the ending is final
  // and noted once.
  if (!ending_ && NowMs() - started_ms_ >= seconds_ * 1000) {
    ending_ = true;
    Note("end", "closing the dialogs, then the main window");
  }
  if (ending_) {
    Schedule(100);
    EndStep();
    return;
  }
  // The next step comes 20 to 199 ms later. It is queued before Act because Act may not return for
  // a long time: the step that answers a dialog runs inside the step that opened it.
  Schedule(20 + random_.Below(180));
  Act();
}

void Monkey::Act() {
  if (QWidget* popup = QApplication::activePopupWidget()) {
    Note("popup", "closed " + Name(popup));
    popup->close();
    return;
  }
  if (QWidget* modal = QApplication::activeModalWidget()) {
    AnswerDialog(modal);
    return;
  }
  // The bounds add up to these shares: 22% menu items, 18% tool buttons, 22% window buttons, 12%
  // clicks at random points, 7% typing, 5% keys, 7% closing, 3% moving and 4% doing nothing.
  const int r = random_.Below(100);
  if (r < 22) {
    TriggerMenuItem();
  } else if (r < 40) {
    ClickToolButton();
  } else if (r < 62) {
    ClickButtonInWindow();
  } else if (r < 74) {
    ClickSomewhere();
  } else if (r < 81) {
    TypeIntoField(nullptr);
  } else if (r < 86) {
    PressKey(nullptr);
  } else if (r < 93) {
    CloseWindow();
  } else if (r < 96) {
    MoveWindow();
  } else {
    Note("wait", "");
  }
}

void Monkey::TriggerMenuItem() {
  std::vector<std::pair<QAction*, std::string>> items;
  for (QAction* top : gui_.main().menuBar()->actions()) {
    if (top->menu() && top->isEnabled()) Collect(top->menu(), top->text().toStdString(), items);
  }
  // Exit ends the session; the ending uses it (by closing the main window).
  std::erase_if(items, [](const auto& item) { return item.first->text() == "E&xit"; });
  if (items.empty()) return;
  // Pick returns a temporary pair; binding it to a const reference keeps it, and so the name,
  // alive to the end of the function.
  const auto& [action, name] = Pick(random_, items);
  Note("menu", name);
  action->trigger();
}

void Monkey::ClickToolButton() {
  std::vector<QToolButton*> buttons;
  for (QToolBar* bar : Usables<QToolBar>(&gui_.main())) {
    for (QToolButton* b : Usables<QToolButton>(bar)) buttons.push_back(b);
  }
  if (buttons.empty()) return;
  QToolButton* b = Pick(random_, buttons);
  // The fast-state buttons save on a right click.
  const Qt::MouseButton mouse = random_.Chance(15) ? Qt::RightButton : Qt::LeftButton;
  Note("tool", Name(b) + (mouse == Qt::RightButton ? " (right)" : ""));
  Click(b, b->rect().center(), mouse, false);
}

void Monkey::ClickButtonInWindow() {
  const std::vector<QWidget*> windows = Windows(false, &gui_.main());
  if (windows.empty()) return;
  QWidget* window = Pick(random_, windows);
  const std::vector<QAbstractButton*> buttons = Usables<QAbstractButton>(window);
  if (buttons.empty()) return;
  QAbstractButton* b = Pick(random_, buttons);
  // Held for a moment or a while, as the watch's buttons are.
  const bool hold = random_.Chance(50);
  Note("button", WindowName(b) + (hold ? " (held)" : ""));
  Click(b, b->rect().center(), Qt::LeftButton, hold);
}

void Monkey::ClickSomewhere() {
  const std::vector<QWidget*> windows = Windows(true, &gui_.main());
  if (windows.empty()) return;
  QWidget* window = Pick(random_, windows);
  const QPoint at(random_.Below(window->width()), random_.Below(window->height()));
  // childAt gives null where the point hits only the window's own surface; the window then takes
  // the click itself.
  QWidget* target = window->childAt(at);
  if (!target) target = window;
  const QPoint local = target->mapFrom(window, at);
  const int r = random_.Below(10);
  if (r < 2) {
    Note("double click", WindowName(target));
    QTest::mouseDClick(target, Qt::LeftButton, {}, local);
  } else {
    // r is at least 2 here, so just the value 2 means a right click: two in ten are double clicks,
    // one is a right click and seven are left clicks.
    const Qt::MouseButton mouse = r < 3 ? Qt::RightButton : Qt::LeftButton;
    Note("click", WindowName(target) + (mouse == Qt::RightButton ? " (right)" : ""));
    Click(target, local, mouse, false);
  }
}

void Monkey::Click(QWidget* widget, QPoint at, Qt::MouseButton button, bool hold) {
  // The press may destroy the widget, for instance by closing its window. QPointer then turns
  // null, and no release is sent to it.
  QPointer<QWidget> w(widget);
  QTest::mousePress(w, button, {}, at);
  if (!w) return;
  if (!hold) {
    QTest::mouseRelease(w, button, {}, at);
    return;
  }
  // Releases the button 50 to 1549 ms later. Steps go on meanwhile, so other input can arrive
  // while it is held down.
  QTimer::singleShot(50 + random_.Below(1500), this, [w, button, at] {
    if (w && w->isVisible()) QTest::mouseRelease(w, button, {}, at);
  });
}

std::string Monkey::RandomText() {
  static const char kKinds[] = "0123456789ABCDEFabcdef $-+xXgG;=./%\\:";
  const int r = random_.Below(10);
  if (r == 0) return "";
  if (r == 1) return "FFFFFFFFFFFFFFFF";
  if (r == 2) return "-1";
  std::string text;
  // One text in ten may reach 40 characters, to overrun fields meant for a few digits; the
  // ordinary ones have 1 to 6. The fixed texts above cover empty, very large and negative input.
  const int length = 1 + random_.Below(r == 3 ? 40 : 6);
  for (int i = 0; i < length; ++i) text += kKinds[random_.Below(sizeof kKinds - 1)];
  return text;
}

void Monkey::TypeIntoField(QWidget* within) {
  std::vector<QWidget*> fields;
  const std::vector<QWidget*> windows =
      within ? std::vector<QWidget*>{within} : Windows(true, &gui_.main());
  for (QWidget* window : windows) {
    for (QLineEdit* e : Usables<QLineEdit>(window)) {
      if (!e->isReadOnly()) fields.push_back(e);
    }
    for (QAbstractSpinBox* s : Usables<QAbstractSpinBox>(window)) {
      if (!s->isReadOnly()) fields.push_back(s);
    }
    for (QPlainTextEdit* t : Usables<QPlainTextEdit>(window)) {
      if (!t->isReadOnly()) fields.push_back(t);
    }
  }
  if (fields.empty()) return;
  QPointer<QWidget> field(Pick(random_, fields));
  const std::string text = RandomText();
  const bool enter = random_.Chance(70);
  Note("type", WindowName(field) + " \"" + text + "\"" + (enter ? " Return" : ""));
  field->setFocus();
  // Selects the old content so that the typed text replaces it; an empty text types nothing and
  // leaves the content selected. The field is checked again after each part, since a key can make
  // the program delete it.
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  if (field) QTest::keyClicks(field, QString::fromStdString(text));
  if (field && enter) QTest::keyClick(field, Qt::Key_Return);
}

void Monkey::PressKey(QWidget* target) {
  static const Qt::Key kKeys[] = {
      Qt::Key_F2,     Qt::Key_F4,     Qt::Key_F5,        Qt::Key_F6,       Qt::Key_F7,
      Qt::Key_F8,     Qt::Key_F9,     Qt::Key_Escape,    Qt::Key_Return,   Qt::Key_Tab,
      Qt::Key_Up,     Qt::Key_Down,   Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Home,
      Qt::Key_End,    Qt::Key_Space,  Qt::Key_S,         Qt::Key_O,        Qt::Key_C,
      Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Backspace, Qt::Key_1,        Qt::Key_A,
  };
  if (!target) target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) target = &gui_.main();
  const Qt::Key key = kKeys[random_.Below(sizeof kKeys / sizeof kKeys[0])];
  Qt::KeyboardModifiers modifiers;
  // The modifiers are drawn independently, so about one key in forty gets both. With Ctrl, keys
  // such as S, O and F2 hit the menu shortcuts.
  if (random_.Chance(25)) modifiers |= Qt::ControlModifier;
  if (random_.Chance(10)) modifiers |= Qt::ShiftModifier;
  Note("key", QKeySequence(key | modifiers).toString().toStdString() + " to " + WindowName(target));
  QTest::keyClick(target, key, modifiers);
}

void Monkey::CloseWindow() {
  const std::vector<QWidget*> windows = Windows(false, &gui_.main());
  if (windows.empty()) return;
  QWidget* window = Pick(random_, windows);
  Note("close", WindowName(window));
  window->close();
}

void Monkey::MoveWindow() {
  const std::vector<QWidget*> windows = Windows(true, &gui_.main());
  if (windows.empty()) return;
  QWidget* window = Pick(random_, windows);
  const QRect screen = window->screen()->availableGeometry();
  // The corner may lie up to 100 pixels left of and 50 above the screen's origin, and the size may
  // be as small as 0 by 0, which Qt raises to the window's minimum.
  const QRect place(random_.Below(screen.width()) - 100, random_.Below(screen.height()) - 50,
                    random_.Below(900), random_.Below(700));
  Note("move", WindowName(window));
  window->setGeometry(place);
}

// For saving there are only four names, monkey0 to monkey3, so files soon get overwritten. For
// loading, any file directly in the program directory will do, whatever its type, and the suffix
// is ignored. An empty string means there was none.
std::string Monkey::RandomFileIn(bool existing, const char* suffix) {
  if (!existing) {
    return program_dir_ + "monkey" + std::to_string(random_.Below(4)) + suffix;
  }
  std::vector<std::string> files;
  for (const QString& name : QDir(QString::fromStdString(program_dir_)).entryList(QDir::Files)) {
    files.push_back(program_dir_ + name.toStdString());
  }
  return files.empty() ? std::string() : Pick(random_, files);
}

void Monkey::AnswerDialog(QWidget* dialog) {
  // These outlive the call to count the steps spent in one dialog. QPointer turns null when the
  // dialog is deleted, so a new one at the same address starts from zero again. On the 31st step
  // the dialog is given up.
  static QPointer<QWidget> current;
  static int steps_in_current = 0;
  if (current != dialog) {
    current = dialog;
    steps_in_current = 0;
  }
  const bool give_up = ++steps_in_current > kStepsPerDialog;

  if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
    if (give_up || random_.Chance(40)) {
      Note("file dialog", "cancelled " + files->windowTitle().toStdString());
      files->reject();
      return;
    }
    const bool save = files->acceptMode() == QFileDialog::AcceptSave;
    const std::string path = RandomFileIn(!save, save ? ".sta" : "");
    if (path.empty()) {
      files->reject();
      return;
    }
    Note("file dialog", files->windowTitle().toStdString() + ": " + path);
    files->selectFile(QString::fromStdString(path));
    // accept() is public in QDialog but protected in QFileDialog; the cast gets round that, and
    // the virtual call still runs the derived version.
    static_cast<QDialog*>(files)->accept();  // QFileDialog's own, as its Open button does
    return;
  }
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    const QList<QAbstractButton*> buttons = box->buttons();
    if (buttons.isEmpty()) {
      box->close();
      return;
    }
    QAbstractButton* b = buttons[random_.Below(static_cast<int>(buttons.size()))];
    const std::string question = box->text().left(60).toStdString();
    Note("message box", question + " -> " + b->text().toStdString());
    b->click();
    return;
  }
  auto* other = qobject_cast<QDialog*>(dialog);
  const int r = random_.Below(100);
  // A modal widget that is not a QDialog has no reject(), so it is closed at once. For the rest
  // the shares are 10% closing, 35% buttons, 25% typing, 10% keys and 20% clicks at random points.
  if (give_up || !other || r < 10) {
    Note("dialog", "closed " + WindowName(dialog));
    if (other) {
      other->reject();
    } else {
      dialog->close();
    }
  } else if (r < 45) {
    const std::vector<QAbstractButton*> buttons = Usables<QAbstractButton>(dialog);
    if (buttons.empty()) return;
    QAbstractButton* b = Pick(random_, buttons);
    Note("dialog button", WindowName(b));
    Click(b, b->rect().center(), Qt::LeftButton, false);
  } else if (r < 70) {
    TypeIntoField(dialog);
  } else if (r < 80) {
    PressKey(dialog->focusWidget() ? dialog->focusWidget() : dialog);
  } else {
    const QPoint at(random_.Below(dialog->width()), random_.Below(dialog->height()));
    QWidget* target = dialog->childAt(at);
    if (!target) target = dialog;
    Note("dialog click", WindowName(target));
    Click(target, target->mapFrom(dialog, at), Qt::LeftButton, false);
  }
}

void Monkey::EndStep() {
  // Steps of the ending come 0.1 s apart, so 150 of them allow about 15 s; the next one aborts,
  // which makes a hang end as a visible failure.
  if (++end_steps_ > kEndSteps) {
    std::printf("the program did not end %d s after its main window was told to close\n",
                kEndSteps / 10);
    std::fflush(stdout);
    std::abort();
  }
  // Deals with one thing per step, the topmost first. Closing the main window may bring up another
  // question, which a later step dismisses before the close is tried again.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
  } else if (QWidget* modal = QApplication::activeModalWidget()) {
    Note("end", "dismissed " + WindowName(modal));
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      QAbstractButton* escape = box->escapeButton();
      // A message box with several buttons and no escape button ignores close(), so its last
      // button is clicked instead.
      if (!escape && !box->buttons().isEmpty()) escape = box->buttons().last();
      if (escape) {
        escape->click();
      } else {
        box->close();
      }
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  } else if (gui_.main().isVisible()) {
    Note("end", "closing the main window");
    gui_.main().close();
  }
}

}  // namespace orvane::monkey
