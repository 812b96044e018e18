// SPDX-License-Identifier: GPL-3.0-or-later
// One idle step of a drag on a full page: the picked-up sticker follows the
// mouse a few pixels (the page view's OnMouseMove), then the page window gets
// the changed regions (Flush). The program's own pictures, 100 stickers and
// the four corner pieces; the page window on the headless display.
#include <benchmark/benchmark.h>

#include "app/album.h"
#include "app/cursor_mode.h"
#include "pages/corner_pieces.h"
#include "pages/sprite.h"
#include "platform/backend/headless/headless.h"
#include "settings/directories.h"
#include "settings/file_catalogue.h"
#include "settings/initialization.h"

namespace {

struct FullPage {
  FullPage() {
    platform::headless::Use();
    ApplicationDirectory = GUMLEAF_PROGRAM_DIR;
    ShowMoveHelp = 0;
    WNDCLASSEXA wcx{};
    wcx.cbSize = sizeof wcx;
    wcx.lpfnWndProc = DefWindowProcA;
    wcx.lpszClassName = "DragBenchWindow";
    RegisterClassExA(&wcx);
    main = CreateWindowExA(0, "DragBenchWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                           nullptr, nullptr);
    page = CreateWindowExA(0, "DragBenchWindow", "", WS_CHILD | WS_VISIBLE, 90, 90, 844, 588, main, nullptr,
                           nullptr, nullptr);
    animView.SetDocument(&animDoc);
    animDoc.SetView(&animView);
    animDoc.GetSprites().SetView(&animView);
    animDoc.SetUpPage(main, PageBackgroundFiles[1], CornerPieces);
    for (int n = 0; n < 99; ++n) {
      POINT at{20 + (n % 10) * 75, 20 + (n / 10) * 50};
      animDoc.AddSticker(StickerImageFiles[n], n, &at);
    }
    // The one that is dragged lies on top, under the pointer.
    POINT top{360, 270};
    dragged = animDoc.AddSticker(StickerImageFiles[99], 99, &top);
    animView.Flush(page);
  }
  HWND main{nullptr};
  HWND page{nullptr};
  CSprite* dragged{nullptr};
};

void BM_DragStepOnAFullPage(benchmark::State& state) {
  static FullPage full;
  if (!full.dragged) {
    state.SkipWithError("the stickers could not be read");
    return;
  }
  int x = full.dragged->GetX() + full.dragged->GetWidth() / 2;
  int y = full.dragged->GetY() + full.dragged->GetHeight() / 2;
  animView.OnLButtonDown(full.page, MK_LBUTTON, x, y);
  if (!animView.IsDragging()) {
    state.SkipWithError("no sticker under the pointer");
    return;
  }
  int step = 4;
  for (auto _ : state) {
    if (x > 700 || x < 100) step = -step;
    x += step;
    animView.OnMouseMove(full.page, MK_LBUTTON, x, y);
    animView.Flush(full.page);
  }
  animView.OnLButtonUp(full.page, 0, x, y);
  state.counters["sprites"] = animDoc.GetSprites().GetCount();
}
BENCHMARK(BM_DragStepOnAFullPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
