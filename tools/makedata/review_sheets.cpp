// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/review_sheets.h"

#include <cairo.h>

#include <filesystem>
#include <stdexcept>

#include "tools/makedata/canvas.h"
#include "tools/makedata/lettering.h"
#include "tools/makedata/page_backgrounds.h"
#include "tools/makedata/program_icon.h"
#include "tools/makedata/scenery.h"
#include "tools/makedata/sticker_list.h"

namespace makedata {

namespace {

// Lays the finished pictures out on PNG sheets to be looked at by eye: contact sheets of the
// single pieces, and whole screens put together from the same layout boxes and button faces.
// WriteReviewSheets makes the folder, then has each function build a Bitmap and hands it to
// SavePng. The data set is only read; where a picture has to be drawn on, a copy is taken first. A
// failed write throws and leaves the sheets saved before it in place.
const Colour kGrey = Hex(0x808080);

// Goes through a canvas because it is cairo that writes the PNG.
void SavePng(const Bitmap& b, const std::string& path) {
  Canvas c(b.width(), b.height());
  c.PaintBitmap(b, 0, 0);
  if (cairo_surface_write_to_png(cairo_get_target(c.cr()), path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path);
}

// Draws the words on a canvas of their own, with 8 pixels to spare across, and pastes them keyed
// so that the grey shows between the letters.
void Caption(Bitmap& onto, Lettering& lettering, const std::string& text, int x, int y) {
  Canvas c(static_cast<int>(lettering.Width(text, {18, true})) + 8, 26);
  lettering.Centred(c.cr(), text, {18, true}, c.width() / 2.0, 13, {1, 1, 1});
  onto.PasteKeyed(c.Keyed(), x, y);
}

Bitmap StickerSheet(const DataSet& d, Lettering& lettering) {
  constexpr int kCell = 136, kColumns = 14, kHead = 30;
  // A theme takes two rows of 14 cells under its caption, 2 * 136 + 30 = 302 pixels, so there is
  // room for 28 stickers.
  Bitmap sheet(kColumns * kCell + 20, kSheets * (2 * kCell + kHead) + 10, kGrey);
  for (int s = 0; s < kSheets; ++s) {
    const int top = 5 + s * (2 * kCell + kHead);
    Caption(sheet, lettering, std::to_string(s + 1) + ": " + kSheetThemes[s].name, 10, top);
    for (int k = 0; k < kPlacesPerSheet; ++k) {
      const Bitmap& b = d.stickers[s * kPlacesPerSheet + k].keyed;
      // The middle of the cell, as stickers differ in size: k = 15 is column 1, row 1, so cx = 10
      // + 136 + 68 = 214 and cy = top + 30 + 136 + 68.
      const int cx = 10 + (k % kColumns) * kCell + kCell / 2, cy = top + kHead + (k / kColumns) * kCell + kCell / 2;
      sheet.PasteKeyed(b, cx - b.width() / 2, cy - b.height() / 2);
    }
  }
  return sheet;
}

Bitmap FaceSheet(const DataSet& d) {
  constexpr int kColumns = 7, kGap = 10;
  // Whole division: the number of stickers must be a multiple of 7, or the last ones would fall
  // below the sheet, where Paste drops them.
  const int rows = kStickers / kColumns;
  Bitmap sheet(kColumns * (240 + kGap) + kGap, rows * (60 + kGap) + kGap, kGrey);
  for (int n = 0; n < kStickers; ++n)
    sheet.Paste(d.stickerFaces[n], kGap + (n % kColumns) * (240 + kGap), kGap + (n / kColumns) * (60 + kGap));
  return sheet;
}

Bitmap PiecesSheet(const DataSet& d) {
  Bitmap sheet(1100, 760, kGrey);
  int x = 10;
  for (const Bitmap& f : d.toolFaces) {
    sheet.Paste(f, x, 10);
    x += f.width() + 10;
  }
  sheet.Paste(d.startFace, x, 10);
  x = 10;
  for (const Bitmap& t : d.tabFaces) {
    sheet.Paste(t, x, 140);
    x += 70;
  }
  sheet.Paste(d.pageLabels.Crop(0, 0, 196, 400), 600, 140);
  sheet.Paste(d.okUp, 820, 140);
  sheet.Paste(d.okDown, 820, 200);
  sheet.PasteKeyed(d.frame.corners.Magnified(8), 10, 300);
  sheet.Paste(d.titleTile.Magnified(8), 300, 300);
  Canvas icon(kIconSize * 3, kIconSize * 3);
  // The scale enlarges the icon three times, so the position below is still given in the icon's
  // own units.
  cairo_scale(icon.cr(), 3, 3);
  icon.PaintImage(d.icon, kIconSize / 2.0, kIconSize / 2.0);
  sheet.Paste(icon.Opaque(kGrey), 400, 300);
  // the cursors, four times their size, hot spot in red
  x = 10;
  for (const CursorArt& c : d.cursors) {
    Bitmap big(kCursorSize * 4, kCursorSize * 4, Hex(0x6FA8DC));
    for (int py = 0; py < kCursorSize; ++py)
      for (int px = 0; px < kCursorSize; ++px) {
        const CursorPixel p = c.shape[py][px];
        // Leaves the blue ground showing where the cursor is transparent.
        if (p == CursorPixel::kClear) continue;
        const Bitmap dot(4, 4, p == CursorPixel::kBlack ? Colour{0, 0, 0} : Colour{1, 1, 1});
        big.Paste(dot, px * 4, py * 4);
      }
    // Pasted last, so that no cursor pixel covers the hot spot.
    big.Paste(Bitmap(4, 4, {1, 0, 0}), c.hotX * 4, c.hotY * 4);
    sheet.Paste(big, x, 440);
    x += 140;
  }
  // the sound effects' wave shapes
  int y = 600;
  x = 10;
  for (const SoundEffect& s : d.sounds) {
    Bitmap plot(340, 60, {1, 1, 1});
    // The first 44 bytes are left out of the plot, and each byte after them counts as one sample.
    const int samples = static_cast<int>(s.wave.size()) - 44;
    for (int i = 0; i < samples; ++i) {
      // Spreads the samples over columns 0 to 339, the last one landing on 339; the lower limit of
      // 1 avoids a division by zero for a single sample.
      const int px = i * 339 / std::max(1, samples - 1);
      // Larger values lie higher: 255 gives row 0, 128 gives 59 - 29 = 30 and 0 gives row 59.
      const int py = 59 - s.wave[44 + i] * 59 / 255;
      plot.at(px, py)[0] = 20;
      plot.at(px, py)[1] = 60;
      plot.at(px, py)[2] = 160;
    }
    sheet.Paste(plot, x, y);
    x += 350;
    // Plots start at 10, 360 and 710; the next would start at 1060, so there are three to a row.
    if (x > 800) {
      x = 10;
      y += 70;
    }
  }
  return sheet;
}

Bitmap BackgroundSheet(const DataSet& d) {
  // Two columns; adding 1 before halving gives an odd last page a row of its own.
  Bitmap sheet(2 * (kPageWidth / 2 + 10) + 10, (kPages + 1) / 2 * (kPageHeight / 2 + 10) + 10, kGrey);
  for (int i = 0; i < kPages; ++i) {
    const Bitmap& b = d.backgrounds[static_cast<size_t>(i)];
    Bitmap half(b.width() / 2, b.height() / 2, {0, 0, 0});
    // Takes every second pixel of every second row, without averaging, which is enough for an
    // overview.
    for (int y = 0; y < half.height(); ++y)
      for (int x = 0; x < half.width(); ++x) std::copy(b.at(2 * x, 2 * y), b.at(2 * x, 2 * y) + 3, half.at(x, y));
    sheet.Paste(half, 10 + (i % 2) * (kPageWidth / 2 + 10), 10 + (i / 2) * (kPageHeight / 2 + 10));
  }
  return sheet;
}

Bitmap TitleScreen(const DataSet& d) {
  Bitmap screen = d.tiledTitleScreen;
  screen.Paste(d.titlePicture, kTitlePictureArea.x, kTitlePictureArea.y);
  screen.Paste(d.startFace.Crop(0, 0, kStartButtonArea.width, kStartButtonArea.height), kStartButtonArea.x,
               kStartButtonArea.y);
  return screen;
}

// The sticker screen as the program shows it, on `page` with sheet `page`
// chosen and a dozen stickers placed, some flipped.
Bitmap StickerScreen(const DataSet& d, int page) {
  Bitmap screen = d.frame.screen;
  // The stickers go onto this copy of the page and not onto the screen, so that they are clipped
  // at the page's edge.
  Bitmap area = d.backgrounds[page];
  // The seed depends on the page alone, which gives each page its own arrangement.
  Dice dice(100 + page);
  for (int i = 0; i < 12; ++i) {
    const int n = dice.Below(kStickers);
    const Bitmap& s = d.stickers[n].keyed;
    const int x = static_cast<int>(dice.Range(0, kPageWidth - s.width())), y = static_cast<int>(dice.Range(0, kPageHeight - s.height()));
    // Flips the stickers with i = 1, 4, 7 and 10, four of the twelve.
    if (i % 3 == 1)
      area.PasteMirroredKeyed(s, x, y);
    else
      area.PasteKeyed(s, x, y);
  }
  // Top left, top right, bottom left, bottom right: the order must match the cells of the corner
  // strip. They are pasted after the stickers and so lie over them.
  const int corners[4][2] = {{0, 0}, {kPageWidth - kCornerCell, 0}, {0, kPageHeight - kCornerCell},
                             {kPageWidth - kCornerCell, kPageHeight - kCornerCell}};
  for (int k = 0; k < 4; ++k)
    area.PasteKeyed(d.frame.corners.Crop(k * kCornerCell, 0, kCornerCell, kCornerCell), corners[k][0], corners[k][1]);
  screen.Paste(area, kPageArea.x, kPageArea.y);
  for (int t = 0; t < kToolCount; ++t) {
    const Box a = kToolButtons[t].area;
    // Shows the button pressed on every other page, so that both its states can be seen; the
    // pressed face lies one button height further down in the picture.
    const bool pressed = (t == kFlip && page % 2 == 1);
    screen.Paste(d.toolFaces[t].Crop(0, pressed ? a.height : 0, a.width, a.height), a.x, a.y);
  }
  for (int s = 0; s < kSheets; ++s)
    screen.Paste(d.tabFaces[s].Crop(0, s == page ? kTabHeight : 0, kTabWidth, kTabHeight), kTabAreas[s].x,
                 kTabAreas[s].y);
  for (int k = 0; k < kPlacesPerSheet; ++k) {
    // A face is a strip of four cells, each 60 pixels wide. Places 3, 5 and 7 show cells 3, 1 and
    // 2 and the rest cell 0, so each state appears on the screen.
    const int cell = k == 3 ? 3 : k == 5 ? 1 : k == 7 ? 2 : 0;
    const Box a = kStickerButtonAreas[k];
    screen.Paste(d.stickerFaces[page * kPlacesPerSheet + k].Crop(cell * 60, 0, 60, 60), a.x, a.y);
  }
  // Pages count from 0 here, but their labels start at row 1 of the strip.
  screen.Paste(d.pageLabels.Crop(0, (page + 1) * kLabelArea.height, kLabelArea.width, kLabelArea.height),
               kLabelArea.x, kLabelArea.y);
  return screen;
}

Bitmap DialogSheet(const DataSet& d, const std::array<DialogPicture, 6>& dialogs, int height = 2 * 370 + 10) {
  Bitmap sheet(3 * 370 + 10, height, kGrey);
  for (int i = 0; i < 6; ++i) {
    Bitmap dialog = dialogs[i].picture;
    // The third dialog gets the pressed button, so that both faces are seen in place.
    dialog.Paste(i == 2 ? d.okDown : d.okUp, kOkButtonArea.x, kOkButtonArea.y);
    sheet.Paste(dialog, 10 + (i % 3) * 370, 10 + (i / 3) * 370);
  }
  return sheet;
}

// Every picture with words of one language: the dialogs, then the Quit and
// Start buttons and the eight page labels.
Bitmap WordsSheet(const DataSet& d, const WordedPictures& w) {
  // The height of the two rows of dialogs, 750 pixels; the buttons and labels go beneath, in the
  // extra height asked of DialogSheet.
  const int below = 2 * 370 + 10;
  Bitmap sheet = DialogSheet(d, w.dialogs, below + 2 * (kLabelArea.height + 10) + 10);
  const Box quit = kToolButtons[kQuit].area;
  sheet.Paste(w.quitFace.Crop(0, 0, quit.width, quit.height), 10, below + 15);
  sheet.Paste(w.startFace.Crop(0, 0, kStartButtonArea.width, kStartButtonArea.height), 20 + quit.width, below + 15);
  // Four labels to a row: page 5 gives column 0 of the second row.
  for (int page = 1; page <= kPages; ++page)
    sheet.Paste(w.pageLabels.Crop(0, page * kLabelArea.height, kLabelArea.width, kLabelArea.height),
                300 + ((page - 1) % 4) * (kLabelArea.width + 10), below + ((page - 1) / 4) * (kLabelArea.height + 10));
  return sheet;
}

}  // namespace

// The folder has to exist before the first SavePng. The default Lettering, for English, serves
// only the captions of the sticker sheet; the other words are already part of the pictures.
void WriteReviewSheets(const DataSet& d, const std::string& dir) {
  std::filesystem::create_directories(dir);
  Lettering lettering;
  const std::string at = dir + "/";
  SavePng(StickerSheet(d, lettering), at + "stickers.png");
  SavePng(FaceSheet(d), at + "sticker-faces.png");
  SavePng(PiecesSheet(d), at + "pieces.png");
  SavePng(BackgroundSheet(d), at + "backgrounds.png");
  SavePng(TitleScreen(d), at + "title-screen.png");
  // File names count from 1, so page 0 becomes sticker-screen-1.png.
  for (int page = 0; page < kPages; ++page)
    SavePng(StickerScreen(d, page), at + "sticker-screen-" + std::to_string(page + 1) + ".png");
  SavePng(DialogSheet(d, d.dialogs), at + "dialogs.png");
  for (const WordedPictures& w : d.translated) SavePng(WordsSheet(d, w), at + "words-" + w.language + ".png");
}

}  // namespace makedata
