// The open-file dialog of the windows: Qt's own dialog (the same on every
// desktop, and one tests can drive), over the active window.
#pragma once

#include "platform/file_chooser.h"

namespace orvane {

class QtFileChooser : public FileChooser {
 public:
  std::optional<std::string> ChooseFileToOpen(const OpenFileRequest& request) override;
};

}  // namespace orvane
