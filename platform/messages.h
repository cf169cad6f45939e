// What the emulation tells the user. The GUI shows boxes; the headless runner
// prints to standard error (app/cli_messages.h); tests record the texts.
#pragma once

#include <string>
#include <vector>

namespace orvane {

class Messages {
 public:
  virtual ~Messages() = default;
  // An error box with one OK button.
  virtual void Error(const std::string& text) = 0;
  // A message box for an expected condition; the program goes on.
  virtual void Info(const std::string& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  // A confirmation with OK and Cancel; true for OK. Where no box is shown it
  // is asked as Confirm is.
  virtual bool ConfirmOkCancel(const std::string& text) { return Confirm(text); }
};

// Keeps every text, answers questions with a preset answer.
class RecordingMessages : public Messages {
 public:
  void Error(const std::string& text) override { errors.push_back(text); }
  void Info(const std::string& text) override { infos.push_back(text); }
  bool Confirm(const std::string& text) override {
    questions.push_back(text);
    return answer;
  }

  std::vector<std::string> errors;
  std::vector<std::string> infos;
  std::vector<std::string> questions;
  bool answer = false;
};

}  // namespace orvane
