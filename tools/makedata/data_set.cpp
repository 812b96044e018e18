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

// Builds the whole data set in memory, then encodes it into the program and resource directories.
// MakeDataSet fills one DataSet in steps that depend on each other: stickers, frame and tiled
// title screen must exist before this function reads them from the half-filled set. It runs once
// per language; the language with the empty name supplies the DataSet's own pictures and the
// others are kept in `translated`. WriteProgramFiles draws nothing and only encodes and writes
// what it is given.
WordedPictures DrawWordedPictures(const DataSet& d, const std::string& language, EmojiFont& emoji) {
  Lettering lettering{language};
  WordedPictures w;
  w.language = language;
  // Comes first because the start button's backdrop and the dialogs are made from this finished
  // picture.
  w.titlePicture = DrawPictureOf(DataFileName(TitlePictureFile), language, [&] {
    return DrawTitlePicture(lettering, PictureText(language, IDP_TITLE), d.stickers, d.tiledTitleScreen);
  });
  const Box quit = kToolButtons[kQuit].area, start = kStartButtonArea, title = kTitlePictureArea;
  w.quitFace = DrawPictureOf(kToolButtons[kQuit].file, language, [&] {
    return DrawQuitFace(emoji, lettering, PictureText(language, IDP_BYE), Backdrop(d.frame.screen, quit));
  });
  // The backdrop is cut from the title picture, not the screen, so the button's screen position is
  // made relative to the picture's corner: a button 100 pixels right of that corner is cut at x =
  // 100.
  w.startFace = DrawPictureOf(DataFileName(TitleButtonFile), language, [&] {
    return DrawStartFace(lettering, PictureText(language, IDP_GO),
                         Backdrop(w.titlePicture, {start.x - title.x, start.y - title.y, start.width, start.height}));
  });
  w.pageLabels = DrawPictureOf(DataFileName(PageLabelsFile), language, [&] {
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
  // Sticker, tool and tab faces are drawn over a piece of this screen, so the frame has to be
  // ready before them.
  d.frame = DrawFrame();
  for (int n = 0; n < kStickers; ++n) {
    // Stickers fill the sheets in order: number kPlacesPerSheet is place 0 of sheet 1. The place
    // picks the button's position, the sheet its colour.
    const int sheet = n / kPlacesPerSheet, place = n % kPlacesPerSheet;
    d.stickerFaces.push_back(DrawStickerFace(d.stickers[n].soft, Hex(kSheetThemes[sheet].colour),
                                             Backdrop(d.frame.screen, kStickerButtonAreas[place])));
  }
  for (int t = 0; t < kToolCount; ++t)
    if (t != kQuit)  // Quit's face has words: it is drawn per language below
      d.toolFaces[t] = DrawToolFace(static_cast<Tool>(t), emoji, Backdrop(d.frame.screen, kToolButtons[t].area));
  // tabIcon counts within its own sheet, so the sheet's first sticker number is added.
  for (int s = 0; s < kSheets; ++s)
    d.tabFaces[s] = DrawTabFace(s, d.stickers[s * kPlacesPerSheet + kSheetThemes[s].tabIcon].soft, lettering,
                                Backdrop(d.frame.screen, kTabAreas[s]));
  d.titleTile = DrawTitleTile();
  d.tiledTitleScreen = TiledTitleScreen(d.titleTile);
  d.backgrounds = DrawPageBackgrounds();
  for (const std::string& language : PictureLanguages()) {
    WordedPictures w = DrawWordedPictures(d, language, emoji);
    // Named languages are stored whole. The unnamed one fills the fields below, including the Quit
    // face skipped above; without it they would stay blank.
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
  // Uses the lettering made without a language, so a single pair of OK buttons serves every
  // language.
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
  // Images go below data5, while the song is written beside that folder in the program directory
  // itself.
  const fs::path data = fs::path(programDir) / "data5";
  fs::create_directories(data);
  fs::create_directories(resourceDir);
  // Every name from the program's catalogue.
  auto image = [&](const char* entry, const Bitmap& b) {
    WriteFile((data / DataFileName(entry)).string(), EncodeDataImage(b));
  };
  for (int n = 0; n < kStickers; ++n) {
    image(StickerImageFiles[n], d.stickers[n].keyed);
    image(StickerButtonFiles[n], d.stickerFaces[n]);
  }
  for (int t = 0; t < kToolCount; ++t) image(ToolButtonFiles[t], d.toolFaces[t]);
  for (int s = 0; s < kSheets; ++s) image(TabButtonFiles[s], d.tabFaces[s]);
  image(TitleButtonFile, d.startFace);
  image(PageLabelsFile, d.pageLabels);
  image(TitleBackgroundFile, d.titleTile);
  image(CornerPiecesFile, d.frame.corners);
  image(SideBarsFile, d.frame.sides);
  image(TitlePictureFile, d.titlePicture);
  image(TopBottomBarsFile, d.frame.bars);
  // The catalogue numbers pages from its own first number but the array starts at 0, hence the
  // offset.
  for (int p = 0; p < kPages; ++p) image(PageBackgroundFiles[PageBackgroundFiles.FirstNumber() + p], d.backgrounds[p]);
  WriteFile((fs::path(programDir) / MusicFiles[0]).string(), d.song);

  const fs::path res(resourceDir);
  WriteFile((res / "gumleaf5.ico").string(), EncodeIconResource(d.icon));
  for (const CursorArt& c : d.cursors) WriteFile((res / c.file).string(), EncodeCursorResource(c.shape, c.hotX, c.hotY));
  for (const SoundEffect& s : d.sounds) WriteFile((res / s.file).string(), s.wave);
  // These dialogs become bitmap resources under their own file names, unlike the translated ones
  // below.
  for (const DialogPicture& p : d.dialogs) WriteFile((res / p.file).string(), EncodeBitmapResource(p.picture));

  // A language folder holds just the pictures with words, under the same catalogue names as in
  // data5.
  for (const WordedPictures& w : d.translated) {
    const fs::path folder = data / w.language;
    fs::create_directories(folder);
    auto translated = [&](const char* entry, const Bitmap& b) {
      WriteFile((folder / DataFileName(entry)).string(), EncodeDataImage(b));
    };
    translated(TitlePictureFile, w.titlePicture);
    translated(ToolButtonFiles[kQuit], w.quitFace);
    translated(TitleButtonFile, w.startFace);
    translated(PageLabelsFile, w.pageLabels);
    // Translated dialogs are named by position, so the order DrawDialogs returns must match
    // DialogPictureFiles.
    for (size_t i = 0; i < w.dialogs.size(); ++i) translated(DialogPictureFiles.at(i).file, w.dialogs[i].picture);
  }
  WriteFile((res / "ok_up.bmp").string(), EncodeBitmapResource(d.okUp));
  WriteFile((res / "ok_down.bmp").string(), EncodeBitmapResource(d.okDown));
}

}  // namespace makedata
