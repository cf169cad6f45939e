// The file dialogs of the Save state and Load state commands. Each remembers
// the directory of the last file chosen through it.
#pragma once

#include <string>

class QWidget;

namespace orvane {

inline constexpr const char* kSaveStateTitle = "Save Kelvane State";
inline constexpr const char* kLoadStateTitle = "Open Kelvane State";
inline constexpr const char* kStateFilter = "State file (*.sta)";

// The chosen file, or empty when the user cancelled. On a choice the directory
// becomes the chosen file's (with a trailing separator).
std::string ChooseStateFileToSave(QWidget* parent, std::string& directory);
std::string ChooseStateFileToLoad(QWidget* parent, std::string& directory);

// The Options dialog's "File..." chooser: an existing state file only.
std::string ChooseAutoLoadStateFile(QWidget* parent, const std::string& start_directory);

}  // namespace orvane
