// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/dialog_template.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/user/controls/dialog_template.h"

namespace {

std::vector<BYTE> Written(int index, LONG baseUnits) {
  std::vector<BYTE> block(DialogTemplateBlockSize, 0);
  size_t size = WriteDialogTemplate(index, baseUnits, block);
  block.resize(size);
  return block;
}

TEST(DialogTemplateTest, TemplateZeroByteForByteAtEightBySixteen) {
  FillDialogTemplateTable();
  const std::vector<BYTE> expected = {
      0x00, 0x00, 0x00, 0x80,  // WS_POPUP
      0x00, 0x00, 0x00, 0x00,  // extended style
      0x01, 0x00,              // one item
      0x00, 0x00, 0x00, 0x00,  // at 0, 0
      0xB4, 0x00, 0xB4, 0x00,  // 180 x 180 dialog units
      0x00, 0x00,              // no menu
      0x00, 0x00,              // the dialog class
      0x00, 0x00,              // no caption
      // the OK button, already on a 4-byte boundary (offset 24)
      0x0B, 0x00, 0x00, 0x50,  // WS_CHILD | WS_VISIBLE | BS_OWNERDRAW
      0x00, 0x00, 0x00, 0x00,  // extended style
      0x39, 0x00, 0x94, 0x00,  // at 57, 148
      0x40, 0x00, 0x19, 0x00,  // 64 x 25
      0x01, 0x00,              // IDOK
      'B', 0, 'U', 0, 'T', 0, 'T', 0, 'O', 0, 'N', 0, 0, 0,
      '&', 0, 'O', 0, 'K', 0, 0, 0,
      0x00, 0x00,  // no creation data
  };
  EXPECT_EQ(Written(0, MAKELONG(8, 16)), expected);
}

TEST(DialogTemplateTest, UnknownTemplateWritesNothing) {
  EXPECT_TRUE(Written(1, MAKELONG(8, 16)).empty());
  EXPECT_TRUE(Written(-1, MAKELONG(8, 16)).empty());
}

// Read back as the dialog layer reads it: on any font the sizes stay those of
// the pictures, short of less than one dialog unit lost to the truncation.
TEST(DialogTemplateTest, PixelSizesHoldForOtherSystemFonts) {
  FillDialogTemplateTable();
  using namespace platform::controls;
  const BaseUnits fonts[] = {{8, 16}, {9, 18}, {10, 20}, {12, 24}};
  for (BaseUnits font : fonts) {
    SCOPED_TRACE(testing::Message() << font.x << " x " << font.y);
    auto nearX = [&](int pixels, int wanted) { return std::abs(pixels - wanted) * 4 < font.x; };
    auto nearY = [&](int pixels, int wanted) { return std::abs(pixels - wanted) * 8 < font.y; };
    std::vector<BYTE> bytes = Written(0, MAKELONG(font.x, font.y));
    auto parsed = ParseDialogTemplate(bytes);
    ASSERT_TRUE(parsed);
    PixelRect dialog = DialogUnitsToPixels(parsed->x, parsed->y, parsed->cx, parsed->cy, font);
    EXPECT_EQ(dialog.x, 0);
    EXPECT_EQ(dialog.y, 0);
    EXPECT_PRED2(nearX, dialog.width, 360);
    EXPECT_PRED2(nearY, dialog.height, 360);
    ASSERT_EQ(parsed->items.size(), 1u);
    const DialogItemTemplate& ok = parsed->items[0];
    EXPECT_EQ(ok.id, IDOK);
    EXPECT_EQ(ok.className, "BUTTON");
    EXPECT_EQ(ok.text, "&OK");
    PixelRect button = DialogUnitsToPixels(ok.x, ok.y, ok.cx, ok.cy, font);
    EXPECT_PRED2(nearX, button.x, 114);
    EXPECT_PRED2(nearY, button.y, 296);
    EXPECT_PRED2(nearX, button.width, 128);
    EXPECT_PRED2(nearY, button.height, 50);
  }
}

}  // namespace
