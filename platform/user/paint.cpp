// SPDX-License-Identifier: GPL-3.0-or-later
// Update regions, WM_PAINT and the device contexts of windows.
#include <algorithm>
#include <map>

#include "platform/common/never_destroyed.h"
#include "platform/gdi/surface.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_queue.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

// Keeps track of which client area of each window still needs painting and hands out the device
// contexts that paint it. InvalidateRect adds to a window's update region and to those of its
// visible children; FindWindowToPaint or UpdateWindow then finds the window due, and BeginPaint
// takes the region over and clears it. Windows draw on their top-level window's surface, clipped
// by VisibleRegion. paintDepth counts the BeginPaint calls not yet ended: PresentChanges shows
// nothing while it is above zero, so each successful BeginPaint needs its EndPaint.
int paintDepth = 0;

// Set whenever a window may have become one to paint; cleared by a search of
// every window that found none. An idle look at the queue then walks nothing.
bool mayHavePaintable = false;

std::map<HDC, HWND>& WindowDCs() {
  static NeverDestroyed<std::map<HDC, HWND>> dcs;
  return *dcs;
}

void InvalidateArea(Window& window, const RECT& area, bool erase) {
  if (IsEmptyRect(area)) return;
  window.update.Add(area);
  mayHavePaintable = true;
  if (erase) window.erase = true;
  // With WS_CLIPCHILDREN VisibleRegion leaves the children out of this window's DC, so its
  // painting can't overwrite them and they need no repaint.
  if (window.style & WS_CLIPCHILDREN) return;
  // Children invalidated through their parent are erased too.
  for (HWND childHandle : window.children) {
    Window* child = FindWindowRecord(childHandle);
    if (!child || !(child->style & WS_VISIBLE)) continue;
    RECT overlap = IntersectRects(area, child->rect);
    // A child's rect is in its parent's coordinates, its update region in its own. Area
    // (0,0,100,100) meets a child at (40,60,140,160) in (40,60,100,100), which becomes (0,0,60,40)
    // for the child.
    if (!IsEmptyRect(overlap)) InvalidateArea(*child, OffsetRectBy(overlap, -child->rect.left, -child->rect.top), true);
  }
}

// Searches depth first and tests a parent before its children, so the children paint over its
// background and not the reverse. Windows outside the filter are walked to reach it but not
// returned; a hidden window rules out its whole subtree.
HWND FindPaintable(HWND hwnd, HWND filter, bool insideFilter) {
  Window* window = FindWindowRecord(hwnd);
  if (!window || !(window->style & WS_VISIBLE)) return nullptr;
  insideFilter = insideFilter || hwnd == filter;
  if (insideFilter && !window->update.Empty()) return hwnd;
  for (HWND child : window->children)
    if (HWND found = FindPaintable(child, filter, insideFilter)) return found;
  return nullptr;
}

WindowSurface* SurfaceOf(const Window& window) {
  Window* top = FindWindowRecord(TopLevelOf(window.handle));
  return top ? top->surface.get() : nullptr;
}

}  // namespace

// The part of a window's top-level surface that its DC may draw on.
Region VisibleRegion(const Window& window) {
  Region region;
  if (!IsReallyVisible(window)) return region;
  const Window* base = &window;
  // CS_PARENTDC widens the clip to the parent's area, while BeginPaint and GetDC still put the
  // DC's origin at the child.
  if (window.IsChild() && (window.windowClass->style & CS_PARENTDC))
    if (const Window* parent = FindWindowRecord(window.parent)) base = parent;
  POINT origin = SurfaceOrigin(*base);
  region.Add(RECT{origin.x, origin.y, origin.x + base->Width(), origin.y + base->Height()});
  for (const Window* a = base; a->IsChild();) {
    a = FindWindowRecord(a->parent);
    if (!a) break;
    POINT o = SurfaceOrigin(*a);
    region.Intersect(RECT{o.x, o.y, o.x + a->Width(), o.y + a->Height()});
  }
  if (base->style & WS_CLIPCHILDREN) {
    for (HWND childHandle : base->children)
      if (Window* child = FindWindowRecord(childHandle); child && (child->style & WS_VISIBLE))
        region.Subtract(OffsetRectBy(child->rect, origin.x, origin.y));
  }
  if (base->IsChild() && (base->style & WS_CLIPSIBLINGS)) {
    if (Window* parent = FindWindowRecord(base->parent)) {
      POINT parentOrigin = SurfaceOrigin(*parent);
      for (HWND sibling : parent->children) {
        // Siblings earlier in the list lie above this window and cover it; the later ones lie
        // below and take nothing away.
        if (sibling == base->handle) break;
        if (Window* s = FindWindowRecord(sibling); s && (s->style & WS_VISIBLE))
          region.Subtract(OffsetRectBy(s->rect, parentOrigin.x, parentOrigin.y));
      }
    }
  }
  return region;
}

HWND FindWindowToPaint(HWND filter) {
  if (!mayHavePaintable) return nullptr;
  for (HWND top : TopLevelWindows())
    if (HWND found = FindPaintable(top, filter, filter == nullptr)) return found;
  // A filtered search says nothing about windows outside the filter, so only a full one may clear
  // the flag.
  if (!filter) mayHavePaintable = false;
  return nullptr;
}

// A window shown (or restyled) may carry an update region it got while hidden.
void NoteWindowsMayBePaintable() { mayHavePaintable = true; }

bool InsidePaint() { return paintDepth > 0; }

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    std::vector<HWND> tops = TopLevelWindows();
    for (HWND top : tops) InvalidateRect(top, nullptr, erase);
    return TRUE;
  }
  Window* window = ValidWindow(hwnd);
  if (!window) return FALSE;
  RECT client = ClientRectOf(*window);
  InvalidateArea(*window, rect ? IntersectRects(*rect, client) : client, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* window = ValidWindow(hwnd);
  if (!window) return FALSE;
  if (rect)
    window->update.Subtract(*rect);
  else
    window->update.Clear();
  // A flag left set on an empty region would make a later invalidation without erase clear the
  // background.
  if (window->update.Empty()) window->erase = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
  Window* window = ValidWindow(hwnd);
  if (!window) return FALSE;
  RECT bounds = window->update.Bounds();
  if (rect) *rect = bounds;
  return window->update.Empty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* window = ValidWindow(hwnd);
  if (!window) return FALSE;
  if (IsReallyVisible(*window) && !window->update.Empty()) CallProcedure(hwnd, WM_PAINT, 0, 0);
  // The WM_PAINT handler may have destroyed the window, so the old pointer can't be used. The
  // children are copied below because their handlers may change the list during the loop.
  if (!(window = FindWindowRecord(hwnd))) return TRUE;
  std::vector<HWND> children = window->children;
  for (HWND child : children)
    if (FindWindowRecord(child)) UpdateWindow(child);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  Window* window = ValidWindow(hwnd);
  if (!window || !paint) return nullptr;
  WindowSurface* surface = SurfaceOf(*window);
  if (!surface) return nullptr;
  // Region and flag are taken and cleared before WM_ERASEBKGND goes out, so an invalidation made
  // while erasing or painting starts a new region instead of being wiped.
  Region update = window->update;
  bool erase = window->erase;
  window->update.Clear();
  window->erase = false;

  POINT origin = SurfaceOrigin(*window);
  Region clip = VisibleRegion(*window);
  // The update region is in client coordinates and the clip in surface coordinates, so a moved
  // copy is intersected; rcPaint below uses the unmoved one.
  Region updateOnSurface = update;
  updateOnSurface.Offset(origin.x, origin.y);
  clip.Intersect(updateOnSurface);
  HDC dc = gdi::CreateSurfaceDC(&surface->surface, origin, clip.Rects());
  if (!dc) return nullptr;
  ++paintDepth;
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  paint->rcPaint = update.Bounds();
  // A return of 0 means the procedure did not erase, and fErase then leaves that to the painter.
  if (erase) paint->fErase = CallProcedure(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (!paint || !gdi::DestroySurfaceDC(paint->hdc)) return FALSE;
  if (paintDepth > 0) --paintDepth;
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) {
    EnsureScreen();
    gdi::Surface* screen = ScreenSurface();
    HDC dc = gdi::CreateSurfaceDC(screen, POINT{0, 0}, {RECT{0, 0, screen->width, screen->height}});
    if (dc) WindowDCs()[dc] = nullptr;
    return dc;
  }
  Window* window = ValidWindow(hwnd);
  if (!window) return nullptr;
  WindowSurface* surface = SurfaceOf(*window);
  if (!surface) return nullptr;
  // Unlike BeginPaint, this ignores the update region and leaves it pending: the whole visible
  // part can be drawn on.
  HDC dc = gdi::CreateSurfaceDC(&surface->surface, SurfaceOrigin(*window), VisibleRegion(*window).Rects());
  if (dc) WindowDCs()[dc] = hwnd;
  return dc;
}

int ReleaseDC(HWND, HDC dc) {
  // DCs from BeginPaint are not in this map, so they give 0 here and stay alive for EndPaint.
  auto found = WindowDCs().find(dc);
  if (found == WindowDCs().end()) return 0;
  WindowDCs().erase(found);
  gdi::DestroySurfaceDC(dc);
  return 1;
}
