// SPDX-License-Identifier: GPL-3.0-or-later
// Cursors from resources, the display counter and WM_SETCURSOR's default.
#include "platform/resources/resources.h"
#include "tests/support/layer_fixture.h"

using namespace layer_test;
namespace headless = platform::headless;

namespace {

// A 32 x 32 cursor resource: hot spot, header, black/white table, XOR rows, AND rows.
std::vector<unsigned char> CursorResource(int hotX, int hotY) {
  std::vector<unsigned char> bytes;
  // Both helpers append the low byte first, as the resource format wants, whatever the byte order
  // of the host.
  auto u16 = [&](unsigned v) { bytes.push_back(v & 0xFF); bytes.push_back((v >> 8) & 0xFF); };
  auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
  u16(hotX);
  u16(hotY);
  // The height is 64 for a 32-row cursor because the header counts the XOR and AND rows together.
  // One bit per pixel makes each 32-pixel row exactly one dword.
  u32(40); u32(32); u32(64); u16(1); u16(1); u32(0); u32(0); u32(0); u32(0); u32(2); u32(0);
  u32(0x00000000); u32(0x00FFFFFF);
  for (int row = 0; row < 32; ++row) u32(row % 2 ? 0xFFFFFFFF : 0);  // XOR
  // A positive height stores rows bottom up, so the first 16 rows, with AND bits of 0, make the
  // lower half opaque. In the upper half the screen shows through, inverted where the XOR bit is
  // set.
  for (int row = 0; row < 32; ++row) u32(row < 16 ? 0 : 0xFFFFFFFF);  // AND
  return bytes;
}

// The resource table keeps pointers into these vectors, so they must outlive the tests and not be
// resized. Within one file they are initialized in the order written, which lets the second copy
// from the first.
std::vector<unsigned char> hand = CursorResource(11, 5);
// The full resource has 308 bytes. The first 100 hold the hot spot, header and color table (52)
// and just 12 of the 32 XOR rows.
std::vector<unsigned char> truncated(hand.begin(), hand.begin() + 100);
const platform::ResourceEntry kEntries[] = {
    {"CURSOR", "HandCursor", hand.data(), hand.size()},
    {"CURSOR", "Broken", truncated.data(), truncated.size()},
};

}  // namespace

TEST_F(LayerTest, CursorResourcesLoadWithTheirHotSpot) {
  platform::RegisterResources(kEntries, 2);
  // The name differs in case from the registered one, so this also tests that the lookup ignores
  // case.
  HCURSOR cursor = static_cast<HCURSOR>(LoadImageA(nullptr, "handcursor", IMAGE_CURSOR, 0, 0, 0));
  ASSERT_NE(cursor, nullptr);
  SetCursor(cursor);
  ASSERT_TRUE(headless::PointerShapeVisible());
  // The headless driver keeps the hot spot it was given.
  struct Shape { int hotX, hotY; };
  // The local Shape repeats the first two fields of the driver's own type; a change of that layout
  // breaks this cast.
  auto* shape = reinterpret_cast<Shape*>(headless::PointerShape());
  EXPECT_EQ(shape->hotX, 11);
  EXPECT_EQ(shape->hotY, 5);
  EXPECT_EQ(LoadImageA(nullptr, "Broken", IMAGE_CURSOR, 0, 0, 0), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, "Missing", IMAGE_CURSOR, 0, 0, 0), nullptr);
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_FALSE(headless::PointerShapeVisible()) << "a destroyed current cursor leaves no shape";
  EXPECT_FALSE(DestroyCursor(cursor));
}

// The pointer shows while a cursor is set and the counter is not negative. The calls here take the
// counter from 0 through -1, -2 and -1 back to 0.
TEST_F(LayerTest, ShowCursorCountsAndCombinesWithSetCursorNull) {
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, IDC_HELP) != nullptr, true);
  SetCursor(arrow);
  EXPECT_TRUE(headless::PointerShapeVisible());
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_FALSE(headless::PointerShapeVisible());
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_FALSE(headless::PointerShapeVisible()) << "two hides need two shows";
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_TRUE(headless::PointerShapeVisible());
  // Hiding by the counter left the current cursor in place, so the arrow comes back as the
  // previous one.
  EXPECT_EQ(SetCursor(nullptr), arrow);
  EXPECT_FALSE(headless::PointerShapeVisible());
}

TEST_F(LayerTest, DefaultSetCursorUsesTheClassCursorOfTheWindowUnderThePointer) {
  HCURSOR help = LoadCursorA(nullptr, IDC_HELP);
  WNDCLASSEXA wcx{};
  wcx.cbSize = sizeof wcx;
  wcx.lpfnWndProc = RecordingProc;
  wcx.hCursor = help;
  wcx.lpszClassName = "WithCursor";
  ASSERT_NE(RegisterClassExA(&wcx), 0);
  HWND main = CreateMain();
  CreateChild(main, 0, 0, 100, 100, 1, WS_CHILD | WS_VISIBLE, "WithCursor");
  Pump();
  // With no cursor set beforehand, only the default handling of the WM_SETCURSOR that the move
  // causes can bring up the help cursor.
  SetCursor(nullptr);
  headless::MoveMouse(50, 50);
  Pump();
  EXPECT_EQ(GetCursor(), help);
}
