// SPDX-License-Identifier: GPL-3.0-or-later
// A queue of values from one producer to one consumer, without a lock: the
// consumer may be the audio thread, which must never wait for the producer,
// allocate or free. It grows as needed in segments that the producer makes,
// and the producer frees those the consumer has left behind.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

namespace platform::media {

template <typename T, size_t SegmentSize = 256>
class MessageQueue {
  struct Segment {
    std::array<T, SegmentSize> slots;
    std::atomic<Segment*> next{nullptr};
  };

 public:
  MessageQueue() : m_oldest{new Segment}, m_tail{m_oldest}, m_head{m_oldest} {}
  ~MessageQueue() {
    while (m_oldest) delete std::exchange(m_oldest, m_oldest->next.load());
  }
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  // The producer's.
  void Push(const T& value) {
    if (m_tailIndex == SegmentSize) {
      FreeLeftBehind();
      auto* fresh = new Segment;
      m_tail->next.store(fresh, std::memory_order_release);
      m_tail = fresh;
      m_tailIndex = 0;
    }
    m_tail->slots[m_tailIndex++] = value;
    m_pushed.store(m_pushed.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }

  // The consumer's: how many wait, the i-th of them, and taking the first.
  size_t Size() const { return m_pushed.load(std::memory_order_acquire) - m_popped.load(std::memory_order_relaxed); }
  const T& At(size_t i) const {
    Segment* segment = m_head.load(std::memory_order_relaxed);
    size_t at = m_headIndex + i;
    for (; at >= SegmentSize; at -= SegmentSize) segment = segment->next.load(std::memory_order_acquire);
    return segment->slots[at];
  }
  const T& Front() const { return At(0); }
  void Pop() {
    if (m_headIndex == SegmentSize) {
      m_head.store(m_head.load(std::memory_order_relaxed)->next.load(std::memory_order_acquire),
                   std::memory_order_release);
      m_headIndex = 0;
    }
    ++m_headIndex;
    m_popped.store(m_popped.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }

  // Either side: whether anything waits (a glance; it may change at once).
  bool AnyWaiting() const {
    return m_pushed.load(std::memory_order_acquire) != m_popped.load(std::memory_order_acquire);
  }

 private:
  void FreeLeftBehind() {
    Segment* head = m_head.load(std::memory_order_acquire);
    while (m_oldest != head) delete std::exchange(m_oldest, m_oldest->next.load(std::memory_order_relaxed));
  }

  Segment* m_oldest;  // the producer's: the first segment not yet freed
  Segment* m_tail;    // the producer's
  size_t m_tailIndex{0};
  std::atomic<Segment*> m_head;  // the consumer's, read by the producer
  size_t m_headIndex{0};
  alignas(64) std::atomic<size_t> m_pushed{0};
  alignas(64) std::atomic<size_t> m_popped{0};
};

}  // namespace platform::media
