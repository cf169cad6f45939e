/*
 * A Qt window that runs Lua files and single statements against the emulator and shows their
 * output as lines. RunFile builds a fresh ScriptEngine each time, while RunStatement continues in
 * the current one and so sees the last script's globals and callbacks. Both hold running_ set
 * during the engine's call and then pass the result to ShowResult, which decides whether callbacks
 * stay. Script output returns through WindowOutput to AddLine.
 */
#include "scripting/script_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "devices/display/face_output.h"
#include "emulator/driver.h"
#include "emulator/emulator.h"
#include "machine/run_host.h"
#include "platform/file_chooser.h"
#include "scripting/script_engine.h"

namespace orvane {

// The script's words into the window's lines.
class WindowOutput : public ScriptOutput {
 public:
  explicit WindowOutput(TFScript& window) : window_(window) {}
  void Print(const std::string& line) override { window_.AddLine(line); }
  void Error(const std::string& message) override { window_.AddLine("error: " + message); }

 private:
  TFScript& window_;
};

// The engine is not made here but at the first run, so the window opens without Lua being loaded.
// WindowOutput only stores the reference to this window, whose widgets do not exist yet at that
// point.
TFScript::TFScript(Emulator& emulator, FileChooser& chooser, RunHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window),
      emulator_(emulator),
      chooser_(chooser),
      host_(host),
      driver_(std::make_unique<Driver>(emulator)),
      output_(std::make_unique<WindowOutput>(*this)) {
  setObjectName("TFScript");
  setWindowTitle("Script");
  resize(560, 320);

  lines_ = new QPlainTextEdit(this);
  lines_->setObjectName("MemoScript");
  lines_->setReadOnly(true);
  // Past this limit Qt drops the oldest lines, so a script that prints without end does not grow
  // the memo without bound.
  lines_->setMaximumBlockCount(kScriptOutputLines);
  lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont fixed("Monospace");
  // Lets Qt pick another fixed-width font where no family has the name above.
  fixed.setStyleHint(QFont::TypeWriter);
  lines_->setFont(fixed);

  statement_ = new QLineEdit(this);
  statement_->setObjectName("EditStatement");
  statement_->setPlaceholderText("a Lua statement, then Enter: orvane.run_ms(1000)");
  statement_->setToolTip(
      "Runs one Lua statement in the script's state; an expression's values "
      "are printed");
  connect(statement_, &QLineEdit::returnPressed, this, [this] {
    const std::string text = statement_->text().toStdString();
    // Returns before the line is cleared, so a statement entered while busy is not lost.
    if (text.empty() || busy()) return;
    statement_->clear();
    RunStatement(text);
  });

  stop_ = new QPushButton("Stop", this);
  stop_->setObjectName("BStop");
  stop_->setToolTip("Stop the running script, or end the callbacks of the last one");
  connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });

  auto* line = new QHBoxLayout;
  line->addWidget(statement_, 1);
  line->addWidget(stop_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lines_, 1);
  layout->addLayout(line);
  UpdateControls();
  if (parent != nullptr) parent->installEventFilter(this);
}

// Watches the parent's close, so that a script still running is told to stop. The event itself is
// passed on, and RequestStop does nothing when no Lua code runs.
bool TFScript::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Close && engine_ != nullptr) {
    engine_->RequestStop();
  }
  return QWidget::eventFilter(watched, event);
}

TFScript::~TFScript() {
  // The callbacks go before the window that shows their words.
  engine_.reset();
}

void TFScript::AddLine(const std::string& line) {
  lines_->appendPlainText(QString::fromStdString(line));
}

// The old engine goes first, taking its callbacks and listeners along. The new one is stored only
// once it is open, so after a failure engine_ is null and the callers must not go on.
bool TFScript::NewEngine() {
  engine_.reset();
  auto engine = std::make_unique<ScriptEngine>(*driver_, *output_);
  engine->SetFacePicture(&FacePng);
  std::string error;
  if (!engine->Open(error)) {
    AddLine("error: scripts need Lua 5.4: " + error);
    return false;
  }
  engine_ = std::move(engine);
  return true;
}

void TFScript::ChooseAndRun() {
  show();
  raise();
  if (busy()) {
    AddLine("a script is running: Stop it first");
    return;
  }
  OpenFileRequest request;
  request.title = "Run script";
  request.default_extension = "lua";
  request.initial_dir = dir_;
  request.filter = "Lua scripts (*.lua)|*.lua";
  const std::optional<std::string> file = chooser_.ChooseFileToOpen(request);
  if (!file) return;
  // The next dialog starts in this folder: after scripts/demo.lua it opens in scripts.
  dir_ = std::filesystem::path(*file).parent_path().string();
  RunFile(*file);
}

void TFScript::RunFile(const std::string& file) {
  if (busy()) {
    AddLine("a script is running: Stop it first");
    return;
  }
  show();
  if (!NewEngine()) return;
  AddLine("-- " + file);
  // While this is set, Stop asks the engine to end the script instead of dropping its callbacks.
  running_ = true;
  UpdateControls();
  const ScriptResult result = engine_->RunFile(file, {});
  running_ = false;
  ShowResult(result, std::filesystem::path(file).filename().string());
}

void TFScript::RunStatement(const std::string& text) {
  if (busy()) return;
  // An engine left by an earlier script or statement is used again, with its state.
  if (engine_ == nullptr && !NewEngine()) return;
  AddLine("> " + text);
  running_ = true;
  UpdateControls();
  const ScriptResult result = engine_->RunStatement(text);
  running_ = false;
  ShowResult(result, "the statement");
}

// Needs an engine, and running_ already cleared, so that the controls follow the finished run. A
// normal end keeps the callbacks; an exit, error or stop drops them, including those an earlier
// script registered when it is a later statement that failed.
void TFScript::ShowResult(const ScriptResult& result, const std::string& what) {
  switch (result.kind) {
    case ScriptResult::kDone:
      if (engine_->has_callbacks()) AddLine(what + " ended; its callbacks stay until Stop");
      break;
    case ScriptResult::kExited:
      AddLine(what + " ended with os.exit(" + std::to_string(result.status) + ")");
      engine_->DropCallbacks();
      break;
    case ScriptResult::kFailed:
    case ScriptResult::kStopped:
      AddLine("error: " + result.message);
      engine_->DropCallbacks();
      break;
  }
  UpdateControls();
  // What the script changed between its runs shows in the windows.
  host_.UpdateWindows();
}

void TFScript::Stop() {
  if (engine_ == nullptr) return;
  // Only a request: the script ends later, and ShowResult then prints the reason and drops the
  // callbacks.
  if (running_) {
    engine_->RequestStop();
    return;
  }
  if (engine_->has_callbacks()) {
    engine_->DropCallbacks();
    AddLine("the callbacks are gone");
  }
  UpdateControls();
}

// Only the statement line is switched; the Stop button stays usable during a run.
void TFScript::UpdateControls() { statement_->setEnabled(!busy()); }

}  // namespace orvane
