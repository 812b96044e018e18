// SPDX-License-Identifier: GPL-3.0-or-later
// One finger as the left button, held still as the right: what a child's
// finger means, worked out from finger positions and times alone.
//
// The left button goes down only once the finger's meaning is known, so that
// a long press never starts with a left click: at the finger's first place
// when it moves away (a drag), or together with its release (a tap). Held
// within a few pixels for kLongPressMs, it is a right click at that place.
// Only the first finger counts; others that touch meanwhile are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/backend/backend.h"

namespace platform::backend {

class TouchGesture {
 public:
  static constexpr uint32_t kLongPressMs = 600;
  static constexpr int kStillPixels = 10;  // movement a long press forgives, in window pixels

  // What the pointer does, at a place in the window's pixels.
  struct Action {
    EventType type;  // MouseMove, MouseDown or MouseUp
    MouseButton button;
    int x;
    int y;
  };

  // The ring that shows a long press counting: where, and how far it has come (0 to 1).
  struct Hint {
    int x;
    int y;
    float progress;
  };

  void Down(int64_t finger, int x, int y, uint32_t now, std::vector<Action>& out);
  void Move(int64_t finger, int x, int y, std::vector<Action>& out);
  void Up(int64_t finger, int x, int y, std::vector<Action>& out);
  // The long press, once its time has come.
  void Tick(uint32_t now, std::vector<Action>& out);
  // The window lost the focus: a held left button is let go where it is.
  void Cancel(std::vector<Action>& out);

  // When Tick has something to do next (the hint grows, the press is due).
  std::optional<uint32_t> NextDue(uint32_t now) const;
  std::optional<Hint> HintAt(uint32_t now) const;

 private:
  enum class Phase { Idle, Deciding, Dragging, Spent };
  static constexpr uint32_t kHintDelayMs = 150;  // a tap shows no hint
  static constexpr uint32_t kHintStepMs = 50;

  Phase m_phase{Phase::Idle};
  int64_t m_finger{0};
  int m_downX{0};
  int m_downY{0};
  int m_x{0};
  int m_y{0};
  uint32_t m_downAt{0};
};

}  // namespace platform::backend
