// SPDX-License-Identifier: GPL-3.0-or-later
// How the window side of the layer hands its pixels to GDI: a top-level window
// owns a 32-bit surface, and a window DC is a view of that surface with its own
// origin and clip. Internal to the layer.
#pragma once

#include <functional>
#include <vector>

#include "platform/types.h"

namespace platform::gdi {

// XRGB8888 pixels (0x00RRGGBB in each uint32_t), rows top-down, pitch in bytes.
struct Surface {
  uint32_t* pixels{nullptr};
  int width{0};
  int height{0};
  int pitch{0};
};

// A DC drawing into `surface`: (0, 0) of the DC is `origin` on the surface,
// and nothing is drawn outside the union of `clip` (surface coordinates;
// an empty list clips everything away). The surface must outlive the DC.
HDC CreateSurfaceDC(Surface* surface, POINT origin, std::vector<RECT> clip);

// Replaces the clip of a surface DC (surface coordinates).
void SetSurfaceDCClip(HDC dc, std::vector<RECT> clip);

// The origin and clip of a surface DC; false for any other handle. With
// SetSurfaceDCClip it lets a control narrow the clip for a while and put it back.
bool GetSurfaceDCClip(HDC dc, POINT& origin, std::vector<RECT>& clip);

// Frees a DC made by CreateSurfaceDC; false for any other handle.
bool DestroySurfaceDC(HDC dc);

// Called after GDI changed pixels of a surface, with the changed rectangle in
// surface coordinates, so the window side knows what to present.
using DamageListener = std::function<void(Surface* surface, const RECT& changed)>;
void SetDamageListener(DamageListener listener);

}  // namespace platform::gdi
