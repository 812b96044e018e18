#include "platform/backend/sdl/pointer_state.h"

#include <algorithm>

namespace platform::backend {

POINT PointerState::SystemPointerAt(POINT system) {
  m_system = system;
  if (!Held()) m_offset = POINT{0, 0};
  m_position = Confined(POINT{system.x + m_offset.x, system.y + m_offset.y});
  m_known = true;
  return m_position;
}

POINT PointerState::WarpTo(POINT target) {
  m_position = Confined(target);
  m_known = true;
  if (m_warpsReachSystem)
    m_system = m_position;  // where the system's next report comes from
  else if (m_system)
    m_offset = POINT{m_position.x - m_system->x, m_position.y - m_system->y};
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

POINT PointerState::Confined(POINT p) const {
  if (!m_confinement) return p;
  const RECT& r = *m_confinement;
  return POINT{std::clamp(p.x, r.left, r.right - 1), std::clamp(p.y, r.top, r.bottom - 1)};
}

}  // namespace platform::backend
