// The message boxes of orvane-cli: every text goes to standard error. Error
// texts start with "orvane-cli: " and name the file the current option works
// on when the box's own text does not (the GUI's "Could not open the file for
// writing" leaves it to the dialog the user just closed). Questions are
// answered No.
#pragma once

#include <string>

#include "platform/messages.h"

namespace orvane {

class CliMessages : public Messages {
 public:
  void Error(const std::string& text) override;
  void Info(const std::string& text) override;
  bool Confirm(const std::string& text) override;

  // The file of the option being run; "" when it has none.
  void SetFile(const std::string& file) { file_ = file; }
  bool error_shown() const { return error_shown_; }

 private:
  std::string file_;
  bool error_shown_ = false;
};

}  // namespace orvane
