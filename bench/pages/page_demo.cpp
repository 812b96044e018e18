// SPDX-License-Identifier: GPL-3.0-or-later
// Composes a page from generated pictures (background, corner pieces, stickers,
// some of them flipped) and writes it to a PNG: page_demo [out.png [program-dir]]
// With a program directory, its own data5 pictures are used instead.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/pages/png_writer.h"
#include "bench/pages/sample_page.h"
#include "platform/backend/headless/headless.h"
#include "settings/directories.h"

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "page.png";
  platform::headless::Use();  // the page is composed off screen; no display is needed
  std::string pattern = (std::filesystem::temp_directory_path() / "gumleaf-demo-XXXXXX").string();
  const std::filesystem::path directory = mkdtemp(pattern.data());
  if (argc > 2)
    ApplicationDirectory = std::filesystem::absolute(argv[2]).string();
  else
    sample::WritePictures(directory, 12);

  int result = 1;
  {
    CAnimView view;
    CAnimDoc doc;
    sample::BuildPage(doc, view, 12);
    view.Flush(nullptr);
    const CMemoryDIB* page = view.GetBuffer();
    if (page && WritePng(*page, out)) {
      // Stickers are cut out exactly: no magenta may be left on the page.
      int magenta = 0;
      for (int y = 0; y < page->GetHeight(); ++y)
        for (int x = 0; x < page->GetWidth(); ++x) {
          COLORREF colour;
          page->GetPixel(x, y, colour);
          magenta += colour == MagentaKey;
        }
      std::printf("%s: %d sprites on %d x %d, %d magenta pixels\n", out.c_str(), doc.GetSprites().GetCount(),
                  PageWidth, PageHeight, magenta);
      result = magenta == 0 ? 0 : 1;
    }
  }
  std::filesystem::remove_all(directory);
  return result;
}
