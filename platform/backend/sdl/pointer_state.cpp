#include "platform/backend/sdl/pointer_state.h"

#include <algorithm>

namespace platform::backend {

// Warps from both sides make a box (the page's edges); a bound the new one
// contradicts goes.
void PointerState::AxisBounds::Warped(LONG from, LONG to) {
  if (to > from) {
    low = to;
    if (high && *high < to) high.reset();
  } else if (to < from) {
    high = to;
    if (low && *low > to) low.reset();
  }
}

LONG PointerState::AxisBounds::Clamp(LONG v) const {
  if (low && v < *low) v = *low;
  if (high && v > *high) v = *high;
  return v;
}

POINT PointerState::SystemPointerAt(POINT system) {
  m_system = system;
  if (!Held()) m_warpedX = m_warpedY = AxisBounds{};
  m_position = Bounded(system);
  m_known = true;
  return m_position;
}

POINT PointerState::WarpTo(POINT target) {
  m_position = Confined(target);
  m_known = true;
  if (m_warpsReachSystem) {
    m_system = m_position;  // where the system's next report comes from
  } else if (m_system) {
    m_warpedX.Warped(m_system->x, m_position.x);
    m_warpedY.Warped(m_system->y, m_position.y);
  }
  return m_position;
}

void PointerState::Confine(const RECT* rect) {
  m_confinement.reset();
  if (rect && rect->right > rect->left && rect->bottom > rect->top) m_confinement = *rect;
}

std::optional<POINT> PointerState::SystemPointerBehind() const {
  if (!m_warpsReachSystem || !m_known || !m_system) return std::nullopt;
  if (m_system->x == m_position.x && m_system->y == m_position.y) return std::nullopt;
  return m_position;
}

// Where warps were not carried out, inside what they hold; and inside the confinement.
POINT PointerState::Bounded(POINT p) const { return Confined(POINT{m_warpedX.Clamp(p.x), m_warpedY.Clamp(p.y)}); }

POINT PointerState::Confined(POINT p) const {
  if (!m_confinement) return p;
  const RECT& r = *m_confinement;
  return POINT{std::clamp(p.x, r.left, r.right - 1), std::clamp(p.y, r.top, r.bottom - 1)};
}

}  // namespace platform::backend
