// A library of the host opened while the program runs, not when it starts.
//
// The optional parts of the program (the scripting language, the sound and
// picture encoders of the recorders, and whatever else only some runs use)
// reach their libraries through one of these, so a run that does not use them
// neither loads them nor pays for resolving their symbols at start-up. Each
// such part keeps a table of the few functions it calls, filled from here on
// first use; it includes the library's header for the types and constants
// only and does not link the library.
#pragma once

#include <initializer_list>
#include <string>

namespace orvane {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Opens the first of the names (sonames such as "liblua5.4.so.0", tried in
  // order) that the dynamic loader finds. False, with error() saying which
  // library and why, when none can be opened; true at once when open.
  bool Open(std::initializer_list<const char*> names);
  bool is_open() const { return handle_ != nullptr; }

  // The address of a function of the open library, or nullptr (with error()
  // naming it) when it has none of that name.
  void* Symbol(const char* name);

  // Fills *function with the named function; false when it is missing.
  template <typename F>
  bool Get(const char* name, F*& function) {
    function = reinterpret_cast<F*>(Symbol(name));
    return function != nullptr;
  }

  const std::string& error() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string name_;
  std::string error_;
};

}  // namespace orvane
