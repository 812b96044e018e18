// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/touch_gesture.h"

#include <algorithm>
#include <cstdlib>

namespace platform::backend {

void TouchGesture::Down(int64_t finger, int x, int y, uint32_t now, std::vector<Action>& out) {
  if (m_phase == Phase::Deciding || m_phase == Phase::Dragging) return;  // a second finger
  m_phase = Phase::Deciding;
  m_finger = finger;
  m_downX = m_x = x;
  m_downY = m_y = y;
  m_downAt = now;
  // The pointer comes to the finger first: what follows the pointer (a new
  // sticker being placed) is there before the click.
  out.push_back({EventType::MouseMove, MouseButton::Left, x, y});
}

void TouchGesture::Move(int64_t finger, int x, int y, std::vector<Action>& out) {
  if (m_phase == Phase::Idle || finger != m_finger || (x == m_x && y == m_y)) return;
  m_x = x;
  m_y = y;
  if (m_phase == Phase::Deciding) {
    if (std::abs(x - m_downX) <= kStillPixels && std::abs(y - m_downY) <= kStillPixels) return;
    m_phase = Phase::Dragging;
    out.push_back({EventType::MouseDown, MouseButton::Left, m_downX, m_downY});
  }
  out.push_back({EventType::MouseMove, MouseButton::Left, x, y});
}

void TouchGesture::Up(int64_t finger, int x, int y, std::vector<Action>& out) {
  if (m_phase == Phase::Idle || finger != m_finger) return;
  if (m_phase == Phase::Deciding) {
    out.push_back({EventType::MouseDown, MouseButton::Left, m_downX, m_downY});
    if (x != m_downX || y != m_downY) out.push_back({EventType::MouseMove, MouseButton::Left, x, y});
  }
  if (m_phase != Phase::Spent) out.push_back({EventType::MouseUp, MouseButton::Left, x, y});
  m_phase = Phase::Idle;
}

void TouchGesture::Tick(uint32_t now, std::vector<Action>& out) {
  if (m_phase != Phase::Deciding || now - m_downAt < kLongPressMs) return;
  m_phase = Phase::Spent;  // the rest of this finger does nothing
  out.push_back({EventType::MouseDown, MouseButton::Right, m_downX, m_downY});
  out.push_back({EventType::MouseUp, MouseButton::Right, m_downX, m_downY});
}

void TouchGesture::Cancel(std::vector<Action>& out) {
  if (m_phase == Phase::Dragging) out.push_back({EventType::MouseUp, MouseButton::Left, m_x, m_y});
  m_phase = Phase::Idle;
}

std::optional<uint32_t> TouchGesture::NextDue(uint32_t now) const {
  if (m_phase != Phase::Deciding) return std::nullopt;
  // Counted as time since the finger came down, so that the ticks' wrap does no harm.
  uint32_t held = now - m_downAt;
  uint32_t next = kHintDelayMs;
  if (held >= kHintDelayMs) next = std::min(kLongPressMs, held + kHintStepMs - (held - kHintDelayMs) % kHintStepMs);
  return m_downAt + std::max(next, held);
}

std::optional<TouchGesture::Hint> TouchGesture::HintAt(uint32_t now) const {
  if (m_phase != Phase::Deciding) return std::nullopt;
  uint32_t held = now - m_downAt;
  if (held < kHintDelayMs) return std::nullopt;
  // In steps, so that the ring is drawn again a few times, not at every look.
  uint32_t counted = std::min(kLongPressMs, held) - kHintDelayMs;
  counted -= counted % kHintStepMs;
  float progress = static_cast<float>(counted) / static_cast<float>(kLongPressMs - kHintDelayMs);
  return Hint{m_downX, m_downY, progress};
}

}  // namespace platform::backend
