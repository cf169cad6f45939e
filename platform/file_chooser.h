// The open-file dialog, as the program asks for it: the windows show a real
// one, tests answer from a script.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

struct OpenFileRequest {
  std::string title;
  std::string default_extension;  // without the dot
  std::string initial_dir;
  // "Description (*.ext)|*.ext": the text shown, then the pattern.
  std::string filter;
};

class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // The full path of an existing file the user chose, or nothing when the
  // dialog was cancelled.
  virtual std::optional<std::string> ChooseFileToOpen(const OpenFileRequest& request) = 0;
};

// No dialog to open: a program that names its files on the command line.
class NoFileChooser : public FileChooser {
 public:
  std::optional<std::string> ChooseFileToOpen(const OpenFileRequest&) override {
    return std::nullopt;
  }
};

// Answers each request with the next scripted answer (cancelled once the
// script runs out) and keeps the requests.
class ScriptedFileChooser : public FileChooser {
 public:
  std::optional<std::string> ChooseFileToOpen(const OpenFileRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<std::optional<std::string>> answers;
  std::vector<OpenFileRequest> requests;
};

}  // namespace orvane
