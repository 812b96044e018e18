// SPDX-License-Identifier: GPL-3.0-or-later
// Composes the top-level windows' surfaces into the screen picture and hands
// the changed parts to the driver whenever the program yields.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/user/cursor.h"
#include "platform/user/message_queue.h"
#include "platform/user/remote_window.h"
#include "platform/user/screen.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

// State of the single screen. `surface` points into `pixels`, so that vector must not be resized
// after EnsureScreen has filled both.
struct Screen {
  bool opened{false};
  bool shown{false};
  std::vector<uint32_t> pixels;
  gdi::Surface surface;
  Region damage;  // needs composing and presenting
  Region direct;  // drawn straight onto the screen: presenting only
  RECT displayed{0, 0, kScreenWidth, kScreenHeight};  // the part the display shows
  bool displayAlone{false};  // the display is sized to one message box
};

constexpr RECT kWholeScreen{0, 0, kScreenWidth, kScreenHeight};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

// Drawing made straight on the screen is kept apart from window damage, since composing that area
// would paint the windows over it. Damage to a window's surface is moved to screen coordinates; a
// surface of no top-level window is ignored.
void OnSurfaceDamage(gdi::Surface* surface, const RECT& changed) {
  Screen& screen = TheScreen();
  if (surface == &screen.surface) {
    screen.direct.Add(changed);
    return;
  }
  for (HWND top : TopLevelWindows()) {
    Window* window = FindWindowRecord(top);
    if (window && window->surface && &window->surface->surface == surface) {
      AddScreenDamage(OffsetRectBy(changed, window->rect.left, window->rect.top));
      return;
    }
  }
}

// Rebuilds one area of the picture: black first, then the windows over it. `area` must lie within
// the screen, because the pixels are indexed unchecked; AddScreenDamage sees to that.
void Compose(const RECT& area) {
  Screen& screen = TheScreen();
  for (int y = area.top; y < area.bottom; ++y)
    std::fill_n(&screen.pixels[static_cast<size_t>(y) * kScreenWidth + area.left], area.right - area.left, 0u);
  const std::vector<HWND>& tops = TopLevelWindows();
  // The list runs from front to back, so it is walked in reverse for the front windows to be
  // copied last.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* window = FindWindowRecord(*it);
    if (!window || !(window->style & WS_VISIBLE) || !window->surface) continue;
    RECT part = IntersectRects(area, window->rect);
    if (IsEmptyRect(part)) continue;
    const gdi::Surface& source = window->surface->surface;
    // Rows are copied from the matching place in the window: for a window at (100, 50), screen
    // pixel (130, 60) comes from its column 30, row 10.
    for (int y = part.top; y < part.bottom; ++y)
      std::memcpy(&screen.pixels[static_cast<size_t>(y) * kScreenWidth + part.left],
                  &source.pixels[static_cast<size_t>(y - window->rect.top) * source.width + (part.left - window->rect.left)],
                  static_cast<size_t>(part.right - part.left) * 4);
  }
}

bool OtherWindowVisible(const Window& window) {
  for (HWND top : TopLevelWindows()) {
    Window* other = FindWindowRecord(top);
    if (other && other != &window && (other->style & WS_VISIBLE)) return true;
  }
  return false;
}

// Nothing of a windowed program can work without a display, nor may it keep
// running unseen (holding its single-instance lock): it says why and ends.
[[noreturn]] void EndWithoutDisplay(const std::string& problem) {
  std::fprintf(stderr, "gumleaf: the display can't be opened: %s\n", problem.c_str());
  std::exit(1);
}

void ShowOnDisplay(const RECT& part) {
  Screen& screen = TheScreen();
  const RECT& now = screen.displayed;
  if (part.left == now.left && part.top == now.top && part.right == now.right && part.bottom == now.bottom) return;
  // `now` refers to this same field, so the comparison has to come before the assignment.
  screen.displayed = part;
  backend::CurrentDriver().ResizeScreen(part.right - part.left, part.bottom - part.top);
  // PresentChanges discards damage outside the displayed part, so a newly shown part may hold
  // changes the display never got and is presented in full.
  AddScreenDamage(part);
}

}  // namespace

gdi::Surface* ScreenSurface() { return &TheScreen().surface; }

void EnsureScreen() {
  Screen& screen = TheScreen();
  if (screen.opened) return;
  // Set before the work starts, so a call that comes back here while the screen is opening returns
  // at once.
  screen.opened = true;
  ClaimUiThread();
  // Must come before the surface is set up, which takes the address of these pixels.
  screen.pixels.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  screen.surface = gdi::Surface{screen.pixels.data(), kScreenWidth, kScreenHeight, kScreenWidth * 4};
  std::string problem;
  if (!backend::CurrentDriver().OpenScreen(kScreenWidth, kScreenHeight, problem)) EndWithoutDisplay(problem);
  StartWindowRequestListener();
  gdi::SetDamageListener(OnSurfaceDamage);
}

// Clips to the screen, as windows may lie partly or wholly outside it.
void AddScreenDamage(const RECT& screenRect) {
  RECT clipped = IntersectRects(screenRect, kWholeScreen);
  if (!IsEmptyRect(clipped)) TheScreen().damage.Add(clipped);
}

void OnTopLevelShown(Window& window) {
  Screen& screen = TheScreen();
  backend::Driver& driver = backend::CurrentDriver();
  // A message box before any window of the program (a file missing at start)
  // gets a small window of its own, not a black screen around it; the first
  // real window grows that into the whole screen.
  RECT boxPart = IntersectRects(window.rect, kWholeScreen);
  // The small display is used only if nothing was shown yet or only such boxes were, with no other
  // window visible now. A box that comes later takes neither branch and appears inside the
  // existing picture.
  if (window.mayHaveDisplayAlone && !IsEmptyRect(boxPart) &&
      (!screen.shown || (screen.displayAlone && !OtherWindowVisible(window)))) {
    screen.displayAlone = true;
    ShowOnDisplay(boxPart);
    driver.SetTitle(window.text.c_str());
  } else if (!window.mayHaveDisplayAlone) {
    screen.displayAlone = false;
    ShowOnDisplay(kWholeScreen);
    // Owned windows, such as dialogs, don't change the desktop window's frame, title or icon.
    // WS_CAPTION consists of two bits, so the frame test compares against the whole mask.
    if (!window.owner) {
      // A caption is the desktop's frame around the picture, not part of it.
      driver.SetDecorated((window.style & WS_CAPTION) == WS_CAPTION);
      driver.SetTitle(window.text.c_str());
      if (window.windowClass->icon) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (IconPixels(window.windowClass->icon, pixels, width, height)) driver.SetIcon(pixels.data(), width, height);
      }
    }
  }
  // Comes last, so that the display first appears with its size and title already set.
  if (!screen.shown) {
    screen.shown = true;
    driver.ShowScreen(true);
  }
}

// With the displayed part starting at (300, 200), display point (10, 20) is screen point (310,
// 220). WarpDisplayPointer does the reverse.
POINT ScreenPointFromDisplay(int x, int y) {
  const RECT& displayed = TheScreen().displayed;
  return POINT{x + displayed.left, y + displayed.top};
}

void WarpDisplayPointer(POINT screenPoint) {
  const RECT& displayed = TheScreen().displayed;
  backend::CurrentDriver().WarpMouse(screenPoint.x - displayed.left, screenPoint.y - displayed.top);
}

void ConfineDisplayPointer(const RECT* screenRect) {
  if (!screenRect) {
    backend::CurrentDriver().ConfineMouse(nullptr);
    return;
  }
  const RECT& displayed = TheScreen().displayed;
  RECT onDisplay = OffsetRectBy(*screenRect, -displayed.left, -displayed.top);
  backend::CurrentDriver().ConfineMouse(&onDisplay);
}

void PresentChanges() {
  Screen& screen = TheScreen();
  // Damage collected during a paint is kept, and a call after the last EndPaint shows it.
  if (!screen.opened || InsidePaint()) return;
  if (screen.damage.Empty() && screen.direct.Empty()) return;
  // Only `damage` is composed; `direct` areas already hold their final pixels and are just added
  // to what is presented.
  for (const RECT& r : screen.damage.Rects()) Compose(r);
  Region all = screen.damage;
  all.Add(screen.direct);
  screen.damage.Clear();
  screen.direct.Clear();
  const RECT& shownPart = screen.displayed;
  std::vector<RECT> changed;
  for (const RECT& r : all.Rects()) {
    RECT part = IntersectRects(r, shownPart);
    if (!IsEmptyRect(part)) changed.push_back(OffsetRectBy(part, -shownPart.left, -shownPart.top));
  }
  // Everything that changed lay outside the displayed part.
  if (changed.empty()) return;
  // A view into the full picture, not a copy: it starts at the part's first pixel and has the
  // part's size, but its rows are still a whole screen row apart.
  gdi::Surface onDisplay{&screen.pixels[static_cast<size_t>(shownPart.top) * kScreenWidth + shownPart.left],
                         shownPart.right - shownPart.left, shownPart.bottom - shownPart.top, kScreenWidth * 4};
  backend::CurrentDriver().Present(onDisplay, changed);
}

}  // namespace platform::user
