// Where the pointer is as the layer delivers it, in screen picture
// coordinates. The system's pointer (or any other device that places it)
// reports a position; the layer's own moves (a warp, the confinement pulling
// it in) are kept here, so that they hold whether or not the window system
// carries them out; and while a confinement is in force every position
// delivered lies inside it, whatever moved the pointer.
//
// Where warps reach the system pointer (X11), a warp's target is simply the
// next position the system reports. Where they do not (Xwayland, Wayland),
// the system pointer stays where it was, and later reports come from there;
// a program warps the pointer to hold it somewhere (back onto the page), so
// the layer takes each warp as a bound on the axes it moved: beyond the
// target, in the direction the warp went, the pointer stops at the target, as
// at a confinement's edge (warps from both sides make a box). Reports are otherwise delivered as they come, so
// absolute devices (a touchscreen, a pen, a remote desktop) land exactly where
// they point. The bounds hold while something holds the pointer (a
// confinement or a capture); once nothing does, the delivered position is the
// system's own again, where the window system shows it.
#pragma once

#include <optional>

#include "platform/types.h"

namespace platform::backend {

class PointerState {
 public:
  explicit PointerState(bool warpsReachSystem = true) : m_warpsReachSystem{warpsReachSystem} {}

  void SetWarpsReachSystem(bool reach) { m_warpsReachSystem = reach; }

  // The system pointer is at `system`: the position to deliver.
  POINT SystemPointerAt(POINT system);
  // The layer moves the pointer to `target` (kept inside the confinement);
  // the position delivered now.
  POINT WarpTo(POINT target);
  // Null frees the pointer; a confined pointer outside is pulled in by the next report or warp.
  void Confine(const RECT* rect);
  // A capture holds the pointer as a confinement does.
  void SetCaptured(bool captured) { m_captured = captured; }

  bool Known() const { return m_known; }
  POINT Position() const { return m_position; }
  const std::optional<RECT>& Confinement() const { return m_confinement; }
  // Where the system pointer should be warped to show the delivered
  // position, when it can be and does not show it now.
  std::optional<POINT> SystemPointerBehind() const;

 private:
  // Inclusive limits of one axis; a warp that went up the axis sets the low one.
  struct AxisBounds {
    std::optional<LONG> low, high;
    void Warped(LONG from, LONG to);
    LONG Clamp(LONG v) const;
  };

  POINT Bounded(POINT p) const;
  POINT Confined(POINT p) const;
  bool Held() const { return m_captured || m_confinement.has_value(); }

  bool m_warpsReachSystem;
  bool m_known{false};
  POINT m_position{0, 0};
  std::optional<POINT> m_system;  // the system pointer's last report
  AxisBounds m_warpedX, m_warpedY;  // what warps the system did not carry out hold
  std::optional<RECT> m_confinement;
  bool m_captured{false};
};

}  // namespace platform::backend
