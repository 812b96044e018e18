// SPDX-License-Identifier: GPL-3.0-or-later
// Tables of layer objects reached through opaque handle tokens.
//
// A token is a small positive 32-bit value: a kind tag, a generation counter
// and a slot index. The kind keeps a window handle from ever naming a file; the
// generation makes a reused slot give a new value, so a stale handle fails
// cleanly instead of reaching the wrong object.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/common/ui_thread.h"

namespace platform {

enum class HandleKind : uint32_t {
  Kernel = 1,   // files, mappings, mutexes
  Window = 2,
  DeviceContext = 3,
  GdiObject = 4,
  Cursor = 5,   // cursors and icons
  MidiOut = 6,
  GlobalMemory = 7,
  Resource = 8,
  WindowProcedure = 9,  // GWL_WNDPROC values that stand for code addresses
};

namespace handle_bits {
constexpr uint32_t kIndexBits = 16;
constexpr uint32_t kGenerationBits = 11;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
constexpr uint32_t kKindShift = kIndexBits + kGenerationBits;
}  // namespace handle_bits

constexpr HandleKind KindOfToken(uint32_t token) {
  return static_cast<HandleKind>(token >> handle_bits::kKindShift);
}

// Who reaches a table: any thread (it locks), or the UI thread alone (it
// checks that instead, as the area it belongs to does).
enum class TableAccess { AnyThread, UiThreadOnly };

template <typename T, TableAccess Access = TableAccess::AnyThread>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : m_kind{kind} {}

  // Stores the object and returns its token; 0 when the table is full. Freed
  // slots are reused oldest first, so a slot's generations come round slowly.
  uint32_t Add(std::unique_ptr<T> object) {
    auto guard = Guard();
    size_t index = m_slots.size();
    if (!m_freeSlots.empty()) {
      index = m_freeSlots.front();
      m_freeSlots.pop_front();
    } else {
      if (index >= handle_bits::kIndexMask) return 0;
      m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.generation = (slot.generation + 1) & handle_bits::kGenerationMask;
    if (slot.generation == 0) slot.generation = 1;
    slot.object = std::move(object);
    return Token(index, slot.generation);
  }

  // The object a token names, or null for a stale, foreign or null token.
  T* Get(uint32_t token) const {
    auto guard = Guard();
    const Slot* slot = Find(token);
    return slot ? slot->object.get() : nullptr;
  }

  // Takes the object out of the table; null when the token names nothing.
  std::unique_ptr<T> Remove(uint32_t token) {
    auto guard = Guard();
    Slot* slot = const_cast<Slot*>(Find(token));
    if (!slot) return nullptr;
    m_freeSlots.push_back(static_cast<size_t>(slot - m_slots.data()));
    return std::move(slot->object);
  }

  // Calls visit(token, object) for every live object, in slot order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    auto guard = Guard();
    for (size_t i = 0; i < m_slots.size(); ++i)
      if (m_slots[i].object) visit(Token(i, m_slots[i].generation), *m_slots[i].object);
  }

 private:
  struct Slot {
    uint32_t generation{0};
    std::unique_ptr<T> object;
  };

  [[nodiscard]] std::unique_lock<std::mutex> Guard() const {
    if constexpr (Access == TableAccess::UiThreadOnly) {
      AssertUiThread("a handle table of the UI thread");
      return {};
    } else {
      return std::unique_lock{m_mutex};
    }
  }

  uint32_t Token(size_t index, uint32_t generation) const {
    return (static_cast<uint32_t>(m_kind) << handle_bits::kKindShift) |
           (generation << handle_bits::kIndexBits) | static_cast<uint32_t>(index + 1);
  }

  const Slot* Find(uint32_t token) const {
    if (KindOfToken(token) != m_kind) return nullptr;
    uint32_t index = (token & handle_bits::kIndexMask);
    uint32_t generation = (token >> handle_bits::kIndexBits) & handle_bits::kGenerationMask;
    if (index == 0 || index > m_slots.size()) return nullptr;
    const Slot& slot = m_slots[index - 1];
    if (!slot.object || slot.generation != generation) return nullptr;
    return &slot;
  }

  HandleKind m_kind;
  mutable std::mutex m_mutex;  // unused by a table of the UI thread
  std::vector<Slot> m_slots;
  std::deque<size_t> m_freeSlots;
};

// Conversions between typed Win32 handles and tokens.
template <typename Handle>
inline uint32_t TokenOf(Handle handle) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}
template <typename Handle>
inline Handle HandleOf(uint32_t token) {
  return reinterpret_cast<Handle>(static_cast<uintptr_t>(token));
}

}  // namespace platform
