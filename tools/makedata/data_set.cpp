// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/data_set.h"

#include <filesystem>

#include "tools/makedata/emoji_font.h"
#include "tools/makedata/lettering.h"
#include "tools/makedata/page_backgrounds.h"
#include "tools/makedata/program_icon.h"
#include "tools/makedata/song.h"
#include "tools/makedata/sticker_art.h"
#include "tools/makedata/sticker_faces.h"
#include "tools/makedata/sticker_list.h"
#include "tools/makedata/title_art.h"
#include "tools/makedata/tool_faces.h"

namespace makedata {

DataSet MakeDataSet() {
  DataSet d;
  Lettering lettering;
  EmojiFont emoji;
  d.stickers = RenderStickers();
  d.frame = DrawFrame();
  d.pageLabels = DrawPageLabels(lettering, d.frame.screen);
  for (int n = 0; n < kStickers; ++n) {
    const int sheet = n / kPlacesPerSheet, place = n % kPlacesPerSheet;
    d.stickerFaces.push_back(DrawStickerFace(d.stickers[n].soft, Hex(kSheetThemes[sheet].colour),
                                             Backdrop(d.frame.screen, kStickerButtonAreas[place])));
  }
  for (int t = 0; t < kToolCount; ++t)
    d.toolFaces[t] =
        DrawToolFace(static_cast<Tool>(t), emoji, lettering, Backdrop(d.frame.screen, kToolButtons[t].area));
  for (int s = 0; s < kSheets; ++s)
    d.tabFaces[s] = DrawTabFace(s, d.stickers[s * kPlacesPerSheet + kSheetThemes[s].tabIcon].soft, lettering,
                                Backdrop(d.frame.screen, {kTabX[s], kTabY, kTabWidth, kTabHeight}));
  d.titleTile = DrawTitleTile();
  d.tiledTitleScreen = TiledTitleScreen(d.titleTile);
  d.titlePicture = DrawTitlePicture(lettering, d.stickers, d.tiledTitleScreen);
  const Box start = kStartButtonArea, title = kTitlePictureArea;
  d.startFace = DrawStartFace(
      lettering, Backdrop(d.titlePicture, {start.x - title.x, start.y - title.y, start.width, start.height}));
  d.backgrounds = DrawPageBackgrounds();
  // The information dialog shows the title as the child saw it, Start button and all.
  Bitmap titleAsShown = d.titlePicture;
  titleAsShown.Paste(d.startFace.Crop(0, 0, start.width, start.height), start.x - title.x, start.y - title.y);
  d.dialogs = DrawDialogs(lettering, emoji, d.stickers, titleAsShown);
  d.okUp = DrawOkButton(lettering, false);
  d.okDown = DrawOkButton(lettering, true);
  d.cursors = DrawCursors();
  d.icon = DrawProgramIcon();
  d.sounds = SynthesiseSoundEffects();
  d.song = ComposeSong();
  return d;
}

void WriteProgramFiles(const DataSet& d, const std::string& programDir, const std::string& resourceDir) {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(programDir) / "data5";
  fs::create_directories(data);
  fs::create_directories(resourceDir);
  auto image = [&](const std::string& stem, const Bitmap& b) {
    WriteFile((data / (stem + ".dat")).string(), EncodeDataImage(b));
  };
  for (int n = 0; n < kStickers; ++n) {
    const int sheet = n / kPlacesPerSheet + 1, place = n % kPlacesPerSheet + 1;
    image(StickerFileStem('s', sheet, place), d.stickers[n].keyed);
    image(StickerFileStem('b', sheet, place), d.stickerFaces[n]);
  }
  for (int t = 0; t < kToolCount; ++t) image(kToolButtons[t].file, d.toolFaces[t]);
  for (int s = 0; s < kSheets; ++s) image(NumberedStem('b', 4 + s), d.tabFaces[s]);
  image("b0013", d.startFace);
  image("b0017", d.pageLabels);
  image("m0001", d.titleTile);
  image("m0002", d.frame.corners);
  image("m0003", d.frame.sides);
  image("m0005", d.titlePicture);
  image("m0006", d.frame.bars);
  for (int p = 0; p < kPages; ++p) image(NumberedStem('p', p + 1), d.backgrounds[p]);
  WriteFile((fs::path(programDir) / "Gumleaf5.mid").string(), d.song);

  const fs::path res(resourceDir);
  WriteFile((res / "gumleaf5.ico").string(), EncodeIconResource(d.icon));
  for (const CursorArt& c : d.cursors) WriteFile((res / c.file).string(), EncodeCursorResource(c.shape, c.hotX, c.hotY));
  for (const SoundEffect& s : d.sounds) WriteFile((res / s.file).string(), s.wave);
  for (const DialogPicture& p : d.dialogs) WriteFile((res / p.file).string(), EncodeBitmapResource(p.picture));
  WriteFile((res / "ok_up.bmp").string(), EncodeBitmapResource(d.okUp));
  WriteFile((res / "ok_down.bmp").string(), EncodeBitmapResource(d.okDown));
}

}  // namespace makedata
