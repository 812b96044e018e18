// SPDX-License-Identifier: GPL-3.0-or-later
// The ring a long press shows while it counts: drawn over the picture in the
// window (a finger moves no pointer that could show it), closing clockwise
// from the top as the press comes near its right click. What it covers is
// kept and put back when it goes, and around every present.
#include <cmath>
#include <numbers>

#include "platform/backend/sdl/sdl_driver.h"

namespace platform::backend {
namespace {

constexpr int kOuterRadius = 30;  // window pixels: it shows around a fingertip
constexpr int kInnerRadius = 21;
constexpr float kEdge = 1.5f;  // a dark edge keeps it visible on any picture

}  // namespace

// Brings the window up to the gesture's hint now.
void SdlDriver::ShowPressHint() {
  std::optional<TouchGesture::Hint> hint = m_touch.HintAt(SDL_GetTicks());
  if (!hint && !m_hint) return;
  if (hint && m_hint && hint->x == m_hint->x && hint->y == m_hint->y && hint->progress == m_hint->progress) return;
  m_hint = hint;
  SDL_Surface* target = m_window ? SDL_GetWindowSurface(m_window) : nullptr;
  if (!target) return;
  std::vector<SDL_Rect> rects;
  ErasePressHint(target, rects);
  DrawPressHint(target, rects);
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));
}

void SdlDriver::ErasePressHint(SDL_Surface* target, std::vector<SDL_Rect>& rects) {
  if (!m_hintBacking) return;
  SDL_Rect to = m_hintArea;  // SDL_BlitSurface clips the rectangle it is given
  SDL_BlitSurface(m_hintBacking.get(), nullptr, target, &to);
  rects.push_back(m_hintArea);
  m_hintBacking.reset();
}

void SdlDriver::DrawPressHint(SDL_Surface* target, std::vector<SDL_Rect>& rects) {
  if (!m_hint || target->format->BytesPerPixel != 4) return;
  SDL_Rect ring{m_hint->x - kOuterRadius, m_hint->y - kOuterRadius, 2 * kOuterRadius + 1, 2 * kOuterRadius + 1};
  SDL_Rect bounds{0, 0, target->w, target->h};
  if (!SDL_IntersectRect(&ring, &bounds, &m_hintArea)) return;
  m_hintBacking.reset(SDL_CreateRGBSurfaceWithFormat(0, m_hintArea.w, m_hintArea.h, 32, target->format->format));
  if (!m_hintBacking) return;
  SDL_Rect from = m_hintArea;
  SDL_BlitSurface(target, &from, m_hintBacking.get(), nullptr);

  const Uint32 edge = SDL_MapRGB(target->format, 30, 30, 30);
  const Uint32 counted = SDL_MapRGB(target->format, 255, 255, 255);
  const float reached = m_hint->progress * 2 * std::numbers::pi_v<float>;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  for (int y = m_hintArea.y; y < m_hintArea.y + m_hintArea.h; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch);
    for (int x = m_hintArea.x; x < m_hintArea.x + m_hintArea.w; ++x) {
      float dx = static_cast<float>(x - m_hint->x), dy = static_cast<float>(y - m_hint->y);
      float distance = std::sqrt(dx * dx + dy * dy);
      if (distance < kInnerRadius || distance > kOuterRadius) continue;
      // Clockwise from the top.
      float angle = std::atan2(dx, -dy);
      if (angle < 0) angle += 2 * std::numbers::pi_v<float>;
      bool onEdge = distance < kInnerRadius + kEdge || distance > kOuterRadius - kEdge;
      Uint32& pixel = row[x];
      if (onEdge)
        pixel = edge;
      else if (angle <= reached)
        pixel = counted;
      else  // the part still to come: the picture through a shadow
        pixel = (pixel >> 1) & 0x7F7F7F7F;
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  rects.push_back(m_hintArea);
}

}  // namespace platform::backend
