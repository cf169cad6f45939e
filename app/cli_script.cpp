#include "app/cli_script.h"

#include <cstdio>

#include "app/cli_runner.h"
#include "devices/display/face_output.h"
#include "scripting/script_engine.h"

namespace orvane {

namespace {

class CliScriptOutput : public ScriptOutput {
 public:
  CliScriptOutput(std::FILE* out, Messages& messages) : out_(out), messages_(messages) {}
  void Print(const std::string& line) override {
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
  }
  // Every run of orvane-cli is the script's own: its errors come back
  // through the call that ran; this is for what is left over.
  void Error(const std::string& message) override { messages_.Error(message); }

 private:
  std::FILE* out_;
  Messages& messages_;
};

}  // namespace

int RunCliScript(CliRunner& runner, const std::string& file, const std::vector<std::string>& args) {
  // A script's messages name their own files.
  runner.messages().SetFile("");
  CliScriptOutput output(runner.out(), runner.messages());
  ScriptEngine engine(runner.driver(), output);
  engine.SetFacePicture(&FacePng);
  std::string error;
  if (!engine.Open(error)) {
    runner.messages().Error("--script needs Lua 5.4: " + error);
    return kCliError;
  }
  const ScriptResult result = engine.RunFile(file, args);
  std::fflush(runner.out());
  switch (result.kind) {
    case ScriptResult::kDone:
      return kCliOk;
    case ScriptResult::kExited:
      runner.RequestExit(result.status);
      return kCliOk;
    case ScriptResult::kFailed:
    case ScriptResult::kStopped:
      break;
  }
  runner.messages().Error(result.message);
  return kCliError;
}

}  // namespace orvane
