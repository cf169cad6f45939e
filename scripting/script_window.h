// The Script window ("Script"): File > Run script... runs a Lua script here,
// over the same emulator as every window (scripting/script_engine.h). It
// shows the last 1,000 lines of the script's print and of what happened to
// it, a line that runs one Lua statement in the script's state (a new state
// when none is open), and Stop.
//
// The script and its callbacks run on the windows' thread, between ticks as
// the windows' refreshes do; while a call of the script runs the watch the
// window system goes on working, so Stop and the other windows answer. A
// script that loops without such a call is stopped by its instruction
// bound, with a message. A script's callbacks stay after it ends, and take
// part in the runs started from the windows too, until Stop, another
// script, or an error in one of them.
//
// The window keeps no settings: Orvn.cfg has no section for it.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvane {

class Driver;
class Emulator;
class FileChooser;
class RunHost;
class ScriptEngine;
class WindowOutput;
struct ScriptResult;

inline constexpr int kScriptOutputLines = 1000;

class TFScript : public QWidget {
 public:
  // host: the run loop's host, whose windows are refreshed after a script
  // or a statement changed the machine.
  TFScript(Emulator& emulator, FileChooser& chooser, RunHost& host, QWidget* parent);
  ~TFScript() override;

  // File > Run script...: shows the window, then the open dialog; the
  // script chosen runs at once.
  void ChooseAndRun();
  // Runs the file with a state of its own (the one before goes, with its
  // callbacks); refused while a script runs.
  void RunFile(const std::string& file);
  // The statement line's Enter.
  void RunStatement(const std::string& text);
  // Stops the running script, or ends the idle one's callbacks.
  void Stop();

  // A script or statement is running.
  bool busy() const { return running_; }
  ScriptEngine* engine() { return engine_.get(); }
  // A line of the output, as the script's print gives it.
  void AddLine(const std::string& line);

 private:
  // A new engine; false (with the reason shown) when Lua cannot be loaded.
  bool NewEngine();
  void ShowResult(const ScriptResult& result, const std::string& what);
  void UpdateControls();
  // The main window closing stops a running script: its runs would
  // otherwise go on with no window left.
  bool eventFilter(QObject* watched, QEvent* event) override;

  Emulator& emulator_;
  FileChooser& chooser_;
  RunHost& host_;
  std::unique_ptr<Driver> driver_;
  std::unique_ptr<WindowOutput> output_;
  std::unique_ptr<ScriptEngine> engine_;
  QPlainTextEdit* lines_;
  QLineEdit* statement_;
  QPushButton* stop_;
  std::string dir_;
  bool running_ = false;
};

}  // namespace orvane
