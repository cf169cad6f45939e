// The buzzer's level changes on their way from the emulation thread (the only
// producer) to the audio thread (the only consumer): a lock-free ring, so the
// generator never waits and the sound side never blocks the emulation.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace orvane {

struct BuzzerEvent {
  double time_ms;  // emulated time of the change
  uint8_t level;   // 0 or 255
  // Not a change: the emulated time went back to time_ms here (a reset, a
  // loaded state, a step back), and the changes before it belong to a time
  // that no longer follows on. level is the output level at that point.
  bool time_jump = false;
};

class BuzzerEventQueue {
 public:
  // At most this many changes wait between two buffer fills; later ones are
  // dropped until the next fill empties the list.
  static constexpr int kCapacity = 2047;

  // Producer side. False, and nothing recorded, when the list is full.
  bool Append(double time_ms, uint8_t level, bool time_jump = false) {
    uint32_t head = head_.load(std::memory_order_relaxed);
    uint32_t next = (head + 1) % kSlots;
    if (next == tail_.load(std::memory_order_acquire)) return false;
    events_[head] = {time_ms, level, time_jump};
    head_.store(next, std::memory_order_release);
    return true;
  }

  // Consumer side: the events appended so far, as a window to read and then
  // release with Consume. Events appended meanwhile wait for the next window.
  struct Window {
    uint32_t begin;
    uint32_t end;
  };
  Window Pending() const {
    return {tail_.load(std::memory_order_relaxed), head_.load(std::memory_order_acquire)};
  }
  static uint32_t Next(uint32_t index) { return (index + 1) % kSlots; }
  const BuzzerEvent& At(uint32_t index) const { return events_[index]; }
  void Consume(const Window& window) { tail_.store(window.end, std::memory_order_release); }

  // Either side, for tests and the window: a snapshot of the count.
  int Size() const {
    uint32_t head = head_.load(std::memory_order_acquire);
    uint32_t tail = tail_.load(std::memory_order_acquire);
    return static_cast<int>((head + kSlots - tail) % kSlots);
  }

  // Empties the list; only while no other thread uses it (sound being opened).
  void Clear() { tail_.store(head_.load(std::memory_order_acquire), std::memory_order_release); }

 private:
  static constexpr uint32_t kSlots = kCapacity + 1;  // one slot stays free to tell full from empty

  std::array<BuzzerEvent, kSlots> events_{};
  std::atomic<uint32_t> head_{0};  // next slot the producer writes
  std::atomic<uint32_t> tail_{0};  // next slot the consumer reads
};

}  // namespace orvane
