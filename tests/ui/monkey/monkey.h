// The monkey: drives the whole program at random from a seed, as a very
// impatient user would. It finds what to use in the program as it stands
// (menu items, tool buttons, the buttons, fields and grids of every open
// window, the dialogs that come up), so windows added later are driven
// without a change here. Each step schedules the next one before it acts, so
// steps go on inside the nested event loops of modal dialogs and of runs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace orvane {
class Gui;
}

namespace orvane::monkey {

// splitmix64, the same steps from the same seed on every host.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  uint64_t state_;
};

class Monkey : public QObject {
 public:
  Monkey(Gui& gui, const std::string& program_dir, uint64_t seed, double seconds);

  void Start();
  // The action under way, for the watchdog's message.
  std::string LastAction();
  const std::map<std::string, int>& counts() const { return counts_; }
  int steps() const { return steps_; }

 private:
  void Step();
  void Schedule(int delay_ms);
  void Act();
  void AnswerDialog(QWidget* dialog);
  void EndStep();

  // What a step can do outside dialogs.
  void TriggerMenuItem();
  void ClickToolButton();
  void ClickButtonInWindow();
  void ClickSomewhere();
  void TypeIntoField(QWidget* within);
  void PressKey(QWidget* target);
  void CloseWindow();
  void MoveWindow();

  void Click(QWidget* widget, QPoint at, Qt::MouseButton button, bool hold);
  void Note(const std::string& kind, const std::string& what);
  std::string RandomText();
  std::string RandomFileIn(bool existing, const char* suffix);

  Gui& gui_;
  std::string program_dir_;
  Random random_;
  double seconds_;
  double started_ms_ = 0;
  bool ending_ = false;
  int end_steps_ = 0;
  int steps_ = 0;
  std::map<std::string, int> counts_;
  std::mutex last_mutex_;
  std::string last_action_;
};

}  // namespace orvane::monkey
