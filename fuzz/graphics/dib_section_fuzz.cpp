// SPDX-License-Identifier: GPL-3.0-or-later
// Outside bytes as a data image file read into a screen picture (a
// CCellSection, as the screens load theirs from a table): the picture that
// loads is drawn whole and in cells into a memory DC of the screen's size.
#include <cstdint>
#include <string>

#include "fuzz/support/scratch_space.h"
#include "graphics/cell_section.h"
#include "platform/backend/headless/headless.h"
#include "settings/directories.h"

namespace {

struct Screen {
  fuzz::ScratchSpace scratch;
  std::string path{(scratch.Folder() / "picture.dat").string()};
  HDC dc{nullptr};
  HBITMAP surface{nullptr};

  Screen() {
    if (!platform::headless::Use()) __builtin_trap();
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    surface = CreateCompatibleBitmap(screen, 1024, 768);
    SelectObject(dc, surface);
    ReleaseDC(nullptr, screen);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Screen screen;
  if (!screen.scratch.Write("picture.dat", data, size)) return 0;

  // Two cells side by side, as the sticker screen's bars are laid out.
  static const ImageCell cells[] = {{0, 0, 90, 588}, {90, 0, 90, 588}};
  const ImageCellTable table{2, cells, screen.path.c_str()};
  CCellSection picture;
  picture.SetTable(&table);
  picture.LoadFromTable(nullptr);
  const POINT at{10, 20};
  picture.Draw(screen.dc, &at, nullptr);
  picture.DrawCell(screen.dc, 0, nullptr);
  picture.DrawCell(screen.dc, 1, &at);
  return 0;
}
