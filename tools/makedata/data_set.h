// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the generator makes, in memory, and where it goes on disk.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/makedata/cursors.h"
#include "tools/makedata/dialog_art.h"
#include "tools/makedata/die_cut.h"
#include "tools/makedata/screen_frame.h"
#include "tools/makedata/screen_layout.h"
#include "tools/makedata/sound_effects.h"

namespace makedata {

// The pictures with words in one language.
struct WordedPictures {
  std::string language;  // as the catalogues name it
  Bitmap titlePicture, quitFace, startFace, pageLabels;
  std::array<DialogPicture, 6> dialogs;
  std::vector<WordedPictures> translated;  // every shipped language but English
};

struct DataSet {
  std::vector<DieCutSticker> stickers;  // in sticker-number order
  FramePictures frame;
  Bitmap pageLabels;
  std::vector<Bitmap> stickerFaces;  // in sticker-number order
  std::array<Bitmap, kToolCount> toolFaces;
  std::array<Bitmap, NumberOfSheets> tabFaces;
  Bitmap titleTile, tiledTitleScreen, titlePicture, startFace;
  std::array<Bitmap, kPages> backgrounds;
  std::array<DialogPicture, 6> dialogs;
  std::vector<WordedPictures> translated;  // every shipped language but English
  Bitmap okUp, okDown;
  std::array<CursorArt, 6> cursors;
  SoftImage icon;
  std::array<SoundEffect, 6> sounds;
  Bytes song;
};

DataSet MakeDataSet();

// data5/*.dat and Gumleaf5.mid into the program directory, the resource
// files (named in resources/manifest.txt) into the resource directory; the
// pictures with words of each other language into data5/<language>/, the
// dialogs' as d0001.dat to d0006.dat in the order of DialogPicture.
void WriteProgramFiles(const DataSet& data, const std::string& programDir, const std::string& resourceDir);

}  // namespace makedata
