// What acts at the refresh points of the run loop besides the host's windows:
// a recording takes a frame of the face there, a script its per-frame call.
// A refresh point comes at the end of a pass of the run loop once more than
// kRefreshIntervalMs of emulated time have passed since the last one, in
// every run, headless too; the listeners are told before the host refreshes
// its windows and lets its events through.
#pragma once

#include <cstddef>
#include <vector>

namespace orvane {

class RefreshListener {
 public:
  virtual ~RefreshListener() = default;
  virtual void AtRefreshPoint() = 0;
};

// The listeners, told in the order they were added. A listener may add or
// remove listeners, itself included, while it is being told: one removed is
// not told any more, one added is told from the next refresh point on.
class RefreshListeners {
 public:
  void Add(RefreshListener& listener) { listeners_.push_back(&listener); }
  void Remove(RefreshListener& listener) {
    for (RefreshListener*& l : listeners_) {
      if (l == &listener) l = nullptr;
    }
    if (telling_ == 0) Compact();
  }
  bool empty() const {
    for (const RefreshListener* l : listeners_) {
      if (l != nullptr) return false;
    }
    return true;
  }

  // A listener that throws (an emulation error) ends the telling there.
  void Tell() {
    struct Telling {
      RefreshListeners& list;
      explicit Telling(RefreshListeners& l) : list(l) { ++list.telling_; }
      ~Telling() {
        if (--list.telling_ == 0) list.Compact();
      }
    } telling(*this);
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      if (listeners_[i] != nullptr) listeners_[i]->AtRefreshPoint();
    }
  }

 private:
  void Compact() { std::erase(listeners_, nullptr); }

  std::vector<RefreshListener*> listeners_;
  int telling_ = 0;  // Tell calls in progress (a listener's run may nest one)
};

}  // namespace orvane
