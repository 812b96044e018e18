// Interim: just enough of the GDI side of the window surfaces while the GDI
// area is not in the tree (surface DCs with origin and clip, FillRect with a
// stock brush, the stock brushes). platform/user/CMakeLists.txt leaves this
// file out as soon as platform/gdi/ builds its own.
#include <map>
#include <memory>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/region.h"

namespace {

struct StandInDC {
  platform::gdi::Surface* surface;
  POINT origin;
  std::vector<RECT> clip;
};

std::map<uintptr_t, StandInDC>& DCs() {
  static std::map<uintptr_t, StandInDC> dcs;
  return dcs;
}
uintptr_t nextDC = 0x30000001;
platform::gdi::DamageListener damageListener;

}  // namespace

namespace platform::gdi {

HDC CreateSurfaceDC(Surface* surface, POINT origin, std::vector<RECT> clip) {
  uintptr_t id = nextDC++;
  DCs()[id] = StandInDC{surface, origin, std::move(clip)};
  return reinterpret_cast<HDC>(id);
}

void SetSurfaceDCClip(HDC dc, std::vector<RECT> clip) {
  auto found = DCs().find(reinterpret_cast<uintptr_t>(dc));
  if (found != DCs().end()) found->second.clip = std::move(clip);
}

bool DestroySurfaceDC(HDC dc) { return DCs().erase(reinterpret_cast<uintptr_t>(dc)) == 1; }

void SetDamageListener(DamageListener listener) { damageListener = std::move(listener); }

}  // namespace platform::gdi

// Stock brushes carry their colour in the handle: 0x01000000 | 0x00RRGGBB.
HGDIOBJ GetStockObject(int index) {
  static const uint32_t kColours[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
  if (index < 0 || index > 4) return nullptr;
  return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x01000000u | kColours[index]));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto found = DCs().find(reinterpret_cast<uintptr_t>(dc));
  uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  if (found == DCs().end() || !rect || (value >> 24) != 1) return 0;
  StandInDC& d = found->second;
  uint32_t colour = static_cast<uint32_t>(value & 0xFFFFFF);
  RECT target = platform::user::OffsetRectBy(*rect, d.origin.x, d.origin.y);
  target = platform::user::IntersectRects(target, RECT{0, 0, d.surface->width, d.surface->height});
  for (const RECT& c : d.clip) {
    RECT part = platform::user::IntersectRects(target, c);
    if (platform::user::IsEmptyRect(part)) continue;
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x)
        d.surface->pixels[static_cast<size_t>(y) * (d.surface->pitch / 4) + x] = colour;
    if (damageListener) damageListener(d.surface, part);
  }
  return 1;
}

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR) { return nullptr; }
