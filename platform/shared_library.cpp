/*
 * Opens one library with dlopen under the first name that works, hands out its symbols, and closes
 * it in the destructor.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace orvane {

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

bool SharedLibrary::Open(std::initializer_list<const char*> names) {
  // A library already open stays, whatever names are passed now.
  if (handle_ != nullptr) return true;
  std::string reasons;
  for (const char* name : names) {
    // RTLD_LOCAL: the library's symbols serve only the table filled from it.
    handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) {
      name_ = name;
      error_.clear();
      return true;
    }
    // dlerror clears its message on reading, so it is called once for each failed name.
    const char* reason = dlerror();
    if (!reasons.empty()) reasons += "; ";
    reasons += reason != nullptr ? reason : name;
  }
  error_ = "Could not load " + std::string(names.size() > 0 ? *names.begin() : "a library") +
           ": " + reasons;
  return false;
}

void* SharedLibrary::Symbol(const char* name) {
  if (handle_ == nullptr) return nullptr;
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr) error_ = name_ + " has no function " + name;
  return address;
}

}  // namespace orvane
