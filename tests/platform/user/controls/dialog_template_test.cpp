// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user/controls/dialog_template.h"

#include <gtest/gtest.h>

#include "template_builder.h"

using platform::controls::BaseUnits;
using platform::controls::DialogUnitsToPixels;
using platform::controls::ParseDialogTemplate;
using platform::controls::RoundedMulDiv;

namespace {

// Feeds hand-built template bytes to ParseDialogTemplate and checks the fields it reads back, the
// inputs it refuses, and how DialogUnitsToPixels scales and rounds. TemplateBuilder writes the
// header first, then the strings, an optional font and the items, so its calls follow that order.
// No window is created; parsing and conversion are tested as plain functions.
constexpr DWORD kPopup = 0x80000000;
constexpr DWORD kChildVisibleOwnerDraw = 0x5000000B;

TEST(DialogTemplate, ReadsTheBitmapDialogsTemplate) {
  TemplateBuilder builder{kPopup, 0, 0, 180, 180};
  builder.Strings(u"", u"", u"").Item(kChildVisibleOwnerDraw, 57, 148, 64, 25, 1, u"BUTTON", u"&OK");
  auto parsed = ParseDialogTemplate(builder.Bytes());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->style, kPopup);
  EXPECT_EQ(parsed->cx, 180);
  EXPECT_TRUE(parsed->className.empty());
  EXPECT_TRUE(parsed->title.empty());
  EXPECT_FALSE(parsed->hasFont);
  ASSERT_EQ(parsed->items.size(), 1u);
  const auto& item = parsed->items[0];
  EXPECT_EQ(item.style, kChildVisibleOwnerDraw);
  EXPECT_EQ(item.x, 57);
  EXPECT_EQ(item.y, 148);
  EXPECT_EQ(item.cx, 64);
  EXPECT_EQ(item.cy, 25);
  EXPECT_EQ(item.id, 1);
  EXPECT_EQ(item.className, "BUTTON");
  EXPECT_EQ(item.text, "&OK");
}

// Odd-length strings move the next item off its 4-byte boundary; creation
// data and ordinals must be skipped by their sizes.
TEST(DialogTemplate, AlignsItemsAndReadsFontOrdinalsAndCreationData) {
  // The extra 0x40 in the style goes with the Font call below. The first test's template has
  // neither and must report hasFont as false.
  TemplateBuilder builder{kPopup | 0x40, 10, 20, 100, 50};
  // The first item has an empty class, which must be read back as "Button", and two bytes of
  // creation data that the parser has to step over to find the second item.
  builder.Strings(u"", u"", u"Caption").Font(12, u"MS Shell Dlg")
      .Item(0x50010000, 1, 2, 3, 4, 7, u"", u"A", {0xAA, 0xBB})
      .Item(0x50000000, 5, 6, 7, 8, 9, u"Button", u"Tw\u00e9");
  auto parsed = ParseDialogTemplate(builder.Bytes());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->title, "Caption");
  EXPECT_TRUE(parsed->hasFont);
  EXPECT_EQ(parsed->pointSize, 12);
  EXPECT_EQ(parsed->faceName, "MS Shell Dlg");
  ASSERT_EQ(parsed->items.size(), 2u);
  EXPECT_EQ(parsed->items[0].className, "Button");
  EXPECT_EQ(parsed->items[0].id, 7);
  EXPECT_EQ(parsed->items[1].id, 9);
  EXPECT_EQ(parsed->items[1].x, 5);
  // U+00E9 comes back as the two bytes C3 A9, so the UTF-16 text of a template is handed out as
  // UTF-8.
  EXPECT_EQ(parsed->items[1].text, "Tw\xc3\xa9");
}

TEST(DialogTemplate, RefusesCutShortMenusAndExtendedTemplates) {
  TemplateBuilder builder{kPopup, 0, 0, 180, 180};
  builder.Strings(u"", u"", u"").Item(kChildVisibleOwnerDraw, 57, 148, 64, 25, 1, u"BUTTON", u"&OK");
  std::vector<BYTE> whole = builder.Bytes();
  // The fixed header takes 18 bytes and the three empty strings two bytes each. The cuts therefore
  // leave nothing, part of the header, the header alone, the header and strings without the
  // promised item, and an item that lacks its end.
  for (size_t cut : {size_t{0}, size_t{10}, size_t{18}, size_t{24}, whole.size() - 8})
    EXPECT_FALSE(ParseDialogTemplate(std::span{whole.data(), cut})) << cut;

  TemplateBuilder menu{kPopup, 0, 0, 10, 10};
  menu.Strings(u"Menu", u"", u"");
  EXPECT_FALSE(ParseDialogTemplate(menu.Bytes()));

  std::vector<BYTE> extended = whole;
  // Version 1 followed by the signature 0xFFFF, both little-endian, marks an extended template,
  // whose layout differs from the one parsed here.
  extended[0] = 1, extended[1] = 0, extended[2] = 0xFF, extended[3] = 0xFF;
  EXPECT_FALSE(ParseDialogTemplate(extended));
}

TEST(DialogUnits, ConvertWithRoundingToNearest) {
  struct Case {
    BaseUnits units;
    short x, y, cx, cy;
    int px, py, pcx, pcy;
  } cases[] = {
      {{8, 16}, 0, 0, 180, 180, 0, 0, 360, 360},
      {{8, 16}, 57, 148, 64, 25, 114, 296, 128, 50},
      {{7, 13}, 57, 148, 64, 25, 100, 241, 112, 41},   // 99.75, 240.5, 112, 40.625
      {{6, 13}, 1, 1, 3, -3, 2, 2, 5, -5},             // halves go away from zero
  };
  for (const Case& c : cases) {
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height: 57 * 7 / 4 = 99.75 gives 100, and 148 * 13 / 8 = 240.5 gives 241.
    auto r = DialogUnitsToPixels(c.x, c.y, c.cx, c.cy, c.units);
    EXPECT_EQ(r.x, c.px);
    EXPECT_EQ(r.y, c.py);
    EXPECT_EQ(r.width, c.pcx);
    EXPECT_EQ(r.height, c.pcy);
  }
  // -1 is the answer both for a zero divisor and for a result beyond 32 bits, here 0x40000000 * 4
  // = 2^32.
  EXPECT_EQ(RoundedMulDiv(5, 1, 0), -1);
  EXPECT_EQ(RoundedMulDiv(0x40000000, 4, 1), -1);
}

}  // namespace
