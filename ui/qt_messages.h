// The emulation's messages as Qt message boxes, titled with the application's
// name. The texts keep their own line ends; the boxes show each one break.
#pragma once

#include "platform/messages.h"

namespace orvane {

class QtMessages : public Messages {
 public:
  void Error(const std::string& text) override;
  void Info(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool ConfirmOkCancel(const std::string& text) override;
};

}  // namespace orvane
