// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphics/off_screen_buffer_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/album_directory.h"
#include "tests/support/g5_picture.h"

using namespace test;
using OffScreenBufferChecks = LoggedAlbumDirTest;

namespace {

// Remembers what it was asked to render, and draws each area red.
struct RecordingView : COffScreenBufferView {
  // Records the area as asked, before clipping, so tests can compare the exact request. Right and
  // bottom are cut to the buffer because a dirty area may reach past it: on a 100 x 80 buffer,
  // {90, 10, 130, 20} gives a 10 x 10 red patch. Left and top are not clipped, so areas must start
  // inside the buffer, and a buffer must exist because GetBuffer() is dereferenced.
  void Render(const RECT* area) override {
    rendered.push_back(*area);
    const RECT r{area->left, area->top, std::min<LONG>(area->right, GetBuffer()->GetWidth()),
                 std::min<LONG>(area->bottom, GetBuffer()->GetHeight())};
    CMemoryDIB red(r.right - r.left, r.bottom - r.top);
    test::Paint(red, Solid(Red));
    red.BlitTo(GetBuffer(), r.left, r.top, red.GetWidth(), red.GetHeight(), 0, 0, NoColourKey);
  }
  std::vector<RECT> rendered;
};

// AddDirty compares a new rectangle with the front of the list and nothing behind it. Right and
// bottom edges are exclusive, so {0, 0, 10, 10} and {10, 0, 20, 10} share no pixel and stay apart.
// {5, 5, 20, 20} does overlap the oldest entry, but {100, 100, 110, 110} is newer, so it becomes
// an entry of its own.
TEST(OffScreenBufferView, OnlyTheNewestRectangleIsMergedWith) {
  struct Case {
    const char* name;
    std::vector<RECT> added;
    std::list<RECT> newestFirst;
  } cases[] = {
      {"overlapping", {{10, 10, 50, 50}, {40, 40, 80, 80}}, {{10, 10, 80, 80}}},
      {"touching along an edge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{10, 0, 20, 10}, {0, 0, 10, 10}}},
      {"overlapping an older entry",
       {{0, 0, 10, 10}, {100, 100, 110, 110}, {5, 5, 20, 20}},
       {{5, 5, 20, 20}, {100, 100, 110, 110}, {0, 0, 10, 10}}},
      {"inside the newest", {{0, 0, 100, 100}, {10, 10, 20, 20}}, {{0, 0, 100, 100}}},
  };
  for (const Case& c : cases) {
    // A fresh view for each case, so that its list starts empty.
    RecordingView view;
    for (const RECT& r : c.added) view.AddDirty(r);
    EXPECT_EQ(view.GetDirtyList(), c.newestFirst) << c.name;
  }
}

TEST(OffScreenBufferView, FlushRendersNewestFirstThenEmptiesTheList) {
  CMemoryDIB page(100, 80);
  RecordingView view;
  // Must succeed before Flush, since Render draws into the buffer.
  ASSERT_EQ(view.CreateBuffer(nullptr, page), 1);
  view.AddDirty({0, 0, 10, 10});
  view.AddDirty({50, 50, 60, 60});
  view.Flush(nullptr);
  EXPECT_EQ(view.rendered, (std::vector<RECT>{{50, 50, 60, 60}, {0, 0, 10, 10}}));
  EXPECT_TRUE(view.GetDirtyList().empty());
  EXPECT_EQ(PixelOf(*view.GetBuffer(), 55, 55), Red);
  // The list is already empty, so nothing more is rendered and the count stays at 2.
  view.Flush(nullptr);
  EXPECT_EQ(view.rendered.size(), 2u);
}

// Render must not be called here, as it would dereference the missing buffer. The dirty list is
// dropped all the same, so old areas do not linger until a buffer is made.
TEST(OffScreenBufferView, WithoutABufferFlushOnlyEmptiesTheList) {
  RecordingView view;
  view.AddDirty({0, 0, 10, 10});
  view.Flush(nullptr);
  EXPECT_TRUE(view.rendered.empty());
  EXPECT_TRUE(view.GetDirtyList().empty());
  // Left uninitialised on purpose of the check below: GetBounds has to write the empty rectangle
  // itself when there is no buffer.
  RECT bounds;
  view.GetBounds(&bounds);
  EXPECT_EQ(bounds, (RECT{0, 0, 0, 0}));
}

TEST(OffScreenBufferView, TheBufferIsTheSectionsPixels) {
  CMemoryDIB page(844, 588);
  RecordingView view;
  ASSERT_EQ(view.CreateBuffer(nullptr, page), 1);
  CMemoryDIB* buffer = view.GetBuffer();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->GetWidth(), 844);
  EXPECT_EQ(buffer->GetHeight(), 588);
  BITMAP info{};
  ASSERT_NE(GetObjectA(view.GetSection(), sizeof info, &info), 0);
  // Equal addresses show that the bitmap GDI draws from and the DIB that the program writes to
  // share one block of memory, so no copying is needed between them.
  EXPECT_EQ(info.bmBits, buffer->GetPixels());
  EXPECT_EQ(info.bmBitsPixel, 24);

  // What is written into the buffer is what GDI copies out of the section.
  test::Paint(*buffer, Solid(White));
  SetPixel(*buffer, 3, 2, Blue);
  CMemoryDIB copy(844, 588);
  void* bits = nullptr;
  // The target takes its size and format from the header of copy, while its pixels are allocated
  // by GDI and belong to the bitmap.
  HBITMAP target = CreateDIBSection(nullptr, copy.GetHeaderBlock(), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(target, nullptr);
  HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
  HGDIOBJ oldFrom = SelectObject(from, view.GetSection()), oldTo = SelectObject(to, target);
  EXPECT_TRUE(BitBlt(to, 0, 0, 844, 588, from, 0, 0, SRCCOPY));
  // The former bitmaps go back before the DCs are deleted, because a bitmap still selected into a
  // DC cannot be deleted.
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  CMemoryDIB seen(32, 32);
  // Lets PixelOf read the target's memory, which is why target is deleted after the last read.
  seen.Attach(copy.GetHeaderBlock(), static_cast<BYTE*>(bits));
  EXPECT_EQ(PixelOf(seen, 3, 2), Blue);
  EXPECT_EQ(PixelOf(seen, 4, 2), White);
  DeleteObject(target);

  RECT print;
  view.GetPrintBounds(&print);
  // The print bounds add a frame of two pixels on each side: 844 + 4 = 848 and 588 + 4 = 592.
  EXPECT_EQ(print, (RECT{0, 0, 848, 592}));
}

// A shown top-level window, 120 x 90, for copies to the screen.
HWND MakeWindow() {
  // A class name can be registered once per process, so later calls skip it. After a failure the
  // flag stays false, and the caller sees a null window.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXA wcx{};
    wcx.cbSize = sizeof wcx;
    wcx.lpfnWndProc = DefWindowProcA;
    wcx.lpszClassName = "PageTestWindow";
    registered = RegisterClassExA(&wcx) != 0;
  }
  HWND window = CreateWindowExA(0, "PageTestWindow", "page", WS_POPUP | WS_VISIBLE, 0, 0, 120, 90, nullptr, nullptr,
                                nullptr, nullptr);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  return window;
}

// What the window's client area shows, read back through its DC.
COLORREF WindowPixel(HWND window, int x, int y) {
  CMemoryDIB model(1, 1);
  void* bits = nullptr;
  HBITMAP one = CreateDIBSection(nullptr, model.GetHeaderBlock(), DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, one);
  HDC dc = GetDC(window);
  BitBlt(memory, 0, 0, 1, 1, dc, x, y, SRCCOPY);
  ReleaseDC(window, dc);
  SelectObject(memory, previous);
  DeleteDC(memory);
  const BYTE* p = static_cast<const BYTE*>(bits);
  // DIB pixels are stored blue, green, red, hence the reversed indices. The colour is taken before
  // the bitmap is deleted, because that frees bits.
  COLORREF colour = RGB(p[2], p[1], p[0]);
  DeleteObject(one);
  return colour;
}

TEST(OffScreenBufferView, PaintCopiesTheAreaInsideTheBuffer) {
  HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  HDC dc = GetDC(window);
  RECT client{0, 0, 120, 90};
  HBRUSH white = CreateSolidBrush(White);
  // White marks the pixels that Paint leaves alone.
  FillRect(dc, &client, white);
  DeleteObject(white);
  ReleaseDC(window, dc);

  CMemoryDIB page(100, 80);
  RecordingView view;
  ASSERT_EQ(view.CreateBuffer(window, page), 1);
  // Each pixel's colour holds its own coordinates, so a copy shifted by even one pixel would be
  // noticed.
  test::Paint(*view.GetBuffer(), [](int x, int y) { return RGB(x, y, 200); });
  // The part left of and above the buffer is cut off without moving the rest: buffer pixel (0, 0)
  // still lands on window pixel (0, 0). Column and row 30 are exclusive and stay white.
  view.Paint(window, RECT{-20, -20, 30, 30});
  EXPECT_EQ(WindowPixel(window, 0, 0), RGB(0, 0, 200));
  EXPECT_EQ(WindowPixel(window, 29, 29), RGB(29, 29, 200));
  EXPECT_EQ(WindowPixel(window, 30, 10), White);
  EXPECT_EQ(WindowPixel(window, 10, 30), White);
  view.Paint(window, RECT{90, 10, 130, 20});
  EXPECT_EQ(WindowPixel(window, 95, 12), RGB(95, 12, 200));
  EXPECT_EQ(WindowPixel(window, 99, 19), RGB(99, 19, 200));

  // Flush copies every dirty area after rendering all of them.
  view.AddDirty({60, 60, 70, 70});
  view.AddDirty({90, 10, 130, 20});  // reaches past the buffer's right edge
  view.Flush(window);
  EXPECT_EQ(WindowPixel(window, 65, 65), Red);
  EXPECT_EQ(WindowPixel(window, 99, 15), Red);
  EXPECT_EQ(WindowPixel(window, 105, 15), White);
  DestroyWindow(window);
}

TEST_F(OffScreenBufferChecks, ABufferWithoutAPictureIsRefused) {
  CMemoryDIB empty(0, 0);  // a failed Create: no header block
  RecordingView view;
  EXPECT_EQ(view.CreateBuffer(nullptr, empty), 0);
  EXPECT_EQ(view.GetBuffer(), nullptr);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{"Failed to create off screen dib"});
}

}  // namespace
