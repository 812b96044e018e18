// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/data_set.h"

#include <filesystem>

#include "tools/makedata/emoji_font.h"
#include "tools/makedata/lettering.h"
#include "tools/makedata/page_backgrounds.h"
#include "tools/makedata/picture_texts.h"
#include "tools/makedata/program_icon.h"
#include "tools/makedata/song.h"
#include "tools/makedata/sticker_art.h"
#include "tools/makedata/sticker_faces.h"
#include "tools/makedata/sticker_list.h"
#include "tools/makedata/title_art.h"
#include "tools/makedata/tool_faces.h"

namespace makedata {

namespace {

WordedPictures DrawWordedPictures(const DataSet& d, const std::string& language, EmojiFont& emoji) {
  Lettering lettering{language};
  WordedPictures w;
  w.language = language;
  w.titlePicture = DrawPictureOf("m0005.dat", language, [&] {
    return DrawTitlePicture(lettering, PictureText(language, IDP_TITLE), d.stickers, d.tiledTitleScreen);
  });
  const Box quit = kToolButtons[kQuit].area, start = kStartButtonArea, title = kTitlePictureArea;
  w.quitFace = DrawPictureOf(std::string(kToolButtons[kQuit].file) + ".dat", language, [&] {
    return DrawQuitFace(emoji, lettering, PictureText(language, IDP_BYE), Backdrop(d.frame.screen, quit));
  });
  w.startFace = DrawPictureOf("b0013.dat", language, [&] {
    return DrawStartFace(lettering, PictureText(language, IDP_GO),
                         Backdrop(w.titlePicture, {start.x - title.x, start.y - title.y, start.width, start.height}));
  });
  w.pageLabels = DrawPictureOf("b0017.dat", language, [&] {
    return DrawPageLabels(lettering, PictureText(language, IDP_PAGE), d.frame.screen);
  });
  w.dialogs = DrawDialogs(lettering, language, emoji, d.stickers, w.titlePicture);
  return w;
}

}  // namespace

DataSet MakeDataSet() {
  DataSet d;
  Lettering lettering;
  EmojiFont emoji;
  d.stickers = RenderStickers();
  d.frame = DrawFrame();
  for (int n = 0; n < kStickers; ++n) {
    const int sheet = n / kPlacesPerSheet, place = n % kPlacesPerSheet;
    d.stickerFaces.push_back(DrawStickerFace(d.stickers[n].soft, Hex(kSheetThemes[sheet].colour),
                                             Backdrop(d.frame.screen, kStickerButtonAreas[place])));
  }
  for (int t = 0; t < kToolCount; ++t)
    if (t != kQuit)  // Quit's face has words: it is drawn per language below
      d.toolFaces[t] = DrawToolFace(static_cast<Tool>(t), emoji, Backdrop(d.frame.screen, kToolButtons[t].area));
  for (int s = 0; s < kSheets; ++s)
    d.tabFaces[s] = DrawTabFace(s, d.stickers[s * kPlacesPerSheet + kSheetThemes[s].tabIcon].soft, lettering,
                                Backdrop(d.frame.screen, {kTabX[s], kTabY, kTabWidth, kTabHeight}));
  d.titleTile = DrawTitleTile();
  d.tiledTitleScreen = TiledTitleScreen(d.titleTile);
  d.backgrounds = DrawPageBackgrounds();
  for (const std::string& language : PictureLanguages()) {
    WordedPictures w = DrawWordedPictures(d, language, emoji);
    if (!language.empty()) {
      d.translated.push_back(std::move(w));
      continue;
    }
    d.titlePicture = w.titlePicture;
    d.toolFaces[kQuit] = w.quitFace;
    d.startFace = w.startFace;
    d.pageLabels = w.pageLabels;
    d.dialogs = w.dialogs;
  }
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

  for (const WordedPictures& w : d.translated) {
    const fs::path folder = data / w.language;
    fs::create_directories(folder);
    auto translated = [&](const std::string& stem, const Bitmap& b) {
      WriteFile((folder / (stem + ".dat")).string(), EncodeDataImage(b));
    };
    translated("m0005", w.titlePicture);
    translated(kToolButtons[kQuit].file, w.quitFace);
    translated("b0013", w.startFace);
    translated("b0017", w.pageLabels);
    for (size_t i = 0; i < w.dialogs.size(); ++i)
      translated(NumberedStem('d', static_cast<int>(i) + 1), w.dialogs[i].picture);
  }
  WriteFile((res / "ok_up.bmp").string(), EncodeBitmapResource(d.okUp));
  WriteFile((res / "ok_down.bmp").string(), EncodeBitmapResource(d.okDown));
}

}  // namespace makedata
