// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <thread>

#include "gdi_fixture.h"
#include "platform/common/ui_thread.h"

using namespace gdi_test;

// Checks the rules for GDI handles: which objects a DC accepts, when they may be deleted, what
// stock objects do, and how calls fail on dead or mismatched handles. Later tests cover the
// attributes a new DC starts with, the screen figures it reports and the single-thread rule. A
// selected object belongs to its DC until another takes its place, so the order of select, restore
// and delete matters throughout.
TEST(SelectObject, ReturnsThePreviousObjectAndKeepsABitmapInOneDc) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 8, 8);

  HGDIOBJ original = SelectObject(first, bitmap);
  ASSERT_NE(original, nullptr);  // the DC's own 1 x 1 monochrome bitmap
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(original, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);

  EXPECT_EQ(SelectObject(second, bitmap), nullptr);  // already in `first`
  EXPECT_FALSE(DeleteObject(bitmap));                // still selected
  // Selecting the original back returns the bitmap that comes out, and this is what makes it free
  // for the second DC.
  EXPECT_EQ(SelectObject(first, original), bitmap);
  EXPECT_NE(SelectObject(second, bitmap), nullptr);  // free again
  // Deleting a DC frees what it held, without deleting it.
  EXPECT_TRUE(DeleteDC(second));
  EXPECT_TRUE(DeleteObject(bitmap));

  // Brushes, pens and fonts: the previous one of the same kind comes back;
  // the defaults are the white brush, the black pen and the system font.
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // From here each call returns what the DC held before it, so the chain of results also proves
  // that the earlier selections took effect.
  EXPECT_EQ(SelectObject(first, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(first, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(first, GetStockObject(DEFAULT_GUI_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_FALSE(DeleteObject(brush));  // selected
  // The black brush pushes the custom one out, and only then does the delete below succeed.
  EXPECT_EQ(SelectObject(first, GetStockObject(BLACK_BRUSH)), brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(SelectObject(first, GetStockObject(DEFAULT_PALETTE)), nullptr);  // that is SelectPalette's job
  EXPECT_TRUE(DeleteDC(first));
}

TEST(SelectObject, BitmapsGoOnlyIntoMemoryDcs) {
  TestSurface screen{4, 4};
  HDC window = platform::gdi::CreateSurfaceDC(&screen.surface, {0, 0}, {{0, 0, 4, 4}});
  // Being made compatible with the window DC does not help: the refusal depends on the kind of DC,
  // not on the bitmap's format.
  HBITMAP bitmap = CreateCompatibleBitmap(window, 4, 4);
  EXPECT_EQ(SelectObject(window, bitmap), nullptr);
  EXPECT_FALSE(DeleteDC(window));  // window DCs are released by their owner
  EXPECT_TRUE(platform::gdi::DestroySurfaceDC(window));
  // The first call ended the handle, so a second one must report failure.
  EXPECT_FALSE(platform::gdi::DestroySurfaceDC(window));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(StockObjects, SurviveDeleteObjectAndHaveTheListedColours) {
  struct Case {
    int index;
    UINT style;
    COLORREF color;
  };
  const Case cases[] = {{WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255)}, {LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192)},
                        {GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128)},  {DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64)},
                        {BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0)},       {NULL_BRUSH, BS_NULL, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    HGDIOBJ brush = GetStockObject(c.index);
    // Asking twice gives the same handle, so stock objects can be compared by handle, as the
    // SelectObject test does.
    EXPECT_EQ(brush, GetStockObject(c.index));
    // The delete reports success but must leave the object alone, which the GetObjectA call below
    // proves by still reading it.
    EXPECT_TRUE(DeleteObject(brush));
    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectA(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbStyle, c.style);
    // The null brush paints nothing, so its colour is not compared.
    if (c.style == BS_SOLID) {
      EXPECT_EQ(lb.lbColor, c.color);
    }
  }
  for (int index : {WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE, DEFAULT_GUI_FONT})
    EXPECT_NE(GetStockObject(index), nullptr) << index;
  // Windows assigns no stock object to index 9, which lies just after NULL_PEN, so a plain range
  // check would not be enough.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
}

TEST(Handles, StaleAndForeignHandlesFailCleanly) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 2, 2);
  ASSERT_TRUE(DeleteObject(bitmap));
  ASSERT_TRUE(DeleteDC(dc));
  // New objects reuse the slots, with new handle values.
  HDC live = CreateCompatibleDC(nullptr);
  HBITMAP liveBitmap = CreateCompatibleBitmap(nullptr, 2, 2);
  // A reused slot must not bring back the old value, or a stale handle would quietly reach the new
  // object.
  EXPECT_NE(live, dc);
  EXPECT_NE(liveBitmap, bitmap);

  // Both casts make handles that are alive but of the wrong kind, so a lookup has to check the
  // kind as well as the slot.
  HGDIOBJ foreignObject = reinterpret_cast<HGDIOBJ>(live);  // a DC where an object belongs
  HDC foreignDC = reinterpret_cast<HDC>(GetStockObject(WHITE_BRUSH));
  HDC bogus = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x12345));
  BITMAP bm{};
  RECT r{0, 0, 1, 1};
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(bitmap), foreignObject, static_cast<HGDIOBJ>(nullptr)}) {
    // Reset in each round, so that the error code seen must come from this round's call.
    SetLastError(0);
    EXPECT_FALSE(DeleteObject(object));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetObjectA(object, sizeof bm, &bm), 0);
    EXPECT_EQ(SelectObject(live, object), nullptr);
  }
  for (HDC stale : {dc, foreignDC, bogus, static_cast<HDC>(nullptr)}) {
    SetLastError(0);
    EXPECT_FALSE(DeleteDC(stale));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The bad handle is tried as destination and then as source, with a live DC on the other side,
    // so each argument is checked by itself.
    EXPECT_FALSE(BitBlt(stale, 0, 0, 1, 1, live, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(live, 0, 0, 1, 1, stale, 0, 0, SRCCOPY));
    EXPECT_EQ(SelectObject(stale, liveBitmap), nullptr);
    EXPECT_EQ(SetBkMode(stale, TRANSPARENT), 0);
    // Colour calls fail with CLR_INVALID because 0 is a real colour, black; the mode calls can use
    // 0.
    EXPECT_EQ(SetTextColor(stale, 0), CLR_INVALID);
    EXPECT_EQ(SetStretchBltMode(stale, COLORONCOLOR), 0);
    EXPECT_EQ(GetDeviceCaps(stale, HORZRES), 0);
    EXPECT_EQ(FillRect(stale, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
    // Null is left out because CreateCompatibleDC accepts it, meaning a DC that matches the
    // screen.
    if (stale) {
      EXPECT_EQ(CreateCompatibleDC(stale), nullptr);
    }
  }
  EXPECT_EQ(platform::gdi::CreateSurfaceDC(nullptr, {0, 0}, {}), nullptr);
  DeleteObject(liveBitmap);
  DeleteDC(live);
}

TEST(DcAttributes, StartAsOnWindowsAndSettersReturnThePreviousValue) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);

  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  // A refused mode returns 0 and changes nothing, so the next line still finds TRANSPARENT.
  EXPECT_EQ(SetBkMode(dc, 7), 0);  // not a mode
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(SetTextColor(dc, RGB(10, 20, 30)), RGB(0, 0, 0));
  // The return value is the colour set one line earlier, which shows that it was stored.
  EXPECT_EQ(SetTextColor(dc, 0), RGB(10, 20, 30));
  EXPECT_EQ(SetBkColor(dc, RGB(1, 1, 1)), RGB(255, 255, 255));
  EXPECT_EQ(SetStretchBltMode(dc, COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(SetStretchBltMode(dc, 0), 0);
  EXPECT_EQ(GetStretchBltMode(dc), COLORONCOLOR);
  DeleteDC(dc);
}

TEST(GetDeviceCaps, DescribesThe1024By768By32Screen) {
  TestSurface screen{1024, 768};
  HDC window = platform::gdi::CreateSurfaceDC(&screen.surface, {0, 0}, {{0, 0, 1024, 768}});
  HDC memory = CreateCompatibleDC(window);
  struct Case {
    int index;
    int value;
  };
  // The sizes in millimetres follow from 96 dots per inch: 1024 / 96 * 25.4 is 270.9, rounded to
  // 271, and 768 / 96 * 25.4 is 203.2, rounded to 203.
  const Case cases[] = {{HORZRES, 1024}, {VERTRES, 768}, {BITSPIXEL, 32}, {PLANES, 1},
                        {LOGPIXELSX, 96}, {LOGPIXELSY, 96}, {TECHNOLOGY, DT_RASDISPLAY}, {HORZSIZE, 271},
                        {VERTSIZE, 203},  {PHYSICALWIDTH, 0}};
  // The memory DC has only its small default bitmap, yet must report the screen it was made
  // compatible with.
  for (HDC dc : {window, memory})
    for (const Case& c : cases) EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << c.index;
  EXPECT_TRUE(GetDeviceCaps(window, RASTERCAPS) & RC_STRETCHDIB);
  DeleteDC(memory);
  platform::gdi::DestroySurfaceDC(window);
}

// GDI keeps no lock: once the UI thread is known, a call from any other ends
// the process at once instead of racing it.
TEST(GdiThreadDeathTest, ACallFromAnotherThreadEndsTheProcessNamingGdi) {
  // The threadsafe style runs the statement in a freshly started copy of the test program, which
  // suits a statement that starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The claim must come first, since it tells GDI which thread is the right one. All this happens
  // in the child process, so the claim does not carry over to other tests.
  EXPECT_DEATH(
      {
        platform::ClaimUiThread();
        std::thread{[] { CreateSolidBrush(RGB(1, 2, 3)); }}.join();
      },
      "GDI was called from a thread other than the UI thread");
}
