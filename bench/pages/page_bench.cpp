// SPDX-License-Identifier: GPL-3.0-or-later
// How long the page takes to compose: the whole page with 4 corner pieces and
// 100 stickers, one drag step of a sticker, and a plain copy of the page's bytes
// for comparison.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "bench/pages/sample_page.h"
#include "pages/sprite.h"
#include "platform/backend/headless/headless.h"
#include "platform/win32.h"

namespace {

constexpr int Stickers = 100;

// The page window: the copies to the screen go through the layer's real
// window surface (on the headless display).
HWND MakePageWindow() {
  platform::headless::Use();
  WNDCLASSEXA wcx{};
  wcx.cbSize = sizeof wcx;
  wcx.lpfnWndProc = DefWindowProcA;
  wcx.lpszClassName = "BenchPage";
  RegisterClassExA(&wcx);
  return CreateWindowExA(0, "BenchPage", "page", WS_POPUP | WS_VISIBLE, 90, 90, PageWidth, PageHeight, nullptr,
                         nullptr, nullptr, nullptr);
}

struct Page {
  Page() {
    window = MakePageWindow();
    std::string pattern = (std::filesystem::temp_directory_path() / "gumleaf-bench-XXXXXX").string();
    directory = mkdtemp(pattern.data());
    sample::WritePictures(directory, Stickers);
    sample::BuildPage(doc, view, Stickers);
    view.Flush(window);
  }
  ~Page() { std::filesystem::remove_all(directory); }

  HWND window{nullptr};
  std::filesystem::path directory;
  CAnimView view;
  CAnimDoc doc;
};

Page& ThePage() {
  static Page page;
  return page;
}

void BM_RenderWholePage(benchmark::State& state) {
  Page& page = ThePage();
  RECT whole{0, 0, PageWidth, PageHeight};
  for (auto _ : state) {
    page.view.Render(&whole);
    benchmark::ClobberMemory();
  }
  state.counters["sprites"] = page.doc.GetSprites().GetCount();
}
BENCHMARK(BM_RenderWholePage)->Unit(benchmark::kMillisecond);

CSprite* TopSticker(CSpriteList& sprites) {
  for (CSprite* s = sprites.GetLast(); s; s = sprites.GetPrev())
    if (s->GetDepth() == FirstStickerDepth) return s;
  return nullptr;
}

// The top-most sticker moves 5 pixels; its old and new rectangles are rendered
// and copied to the window.
void BM_DragStep(benchmark::State& state) {
  Page& page = ThePage();
  CSprite* sticker = TopSticker(page.doc.GetSprites());
  int step = 5;
  for (auto _ : state) {
    if (sticker->GetX() > 600 || sticker->GetX() < 50) step = -step;
    sticker->MoveTo(sticker->GetX() + step, sticker->GetY());
    page.view.Flush(page.window);
  }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond);

void BM_MemcpyPage(benchmark::State& state) {
  Page& page = ThePage();
  const CMemoryDIB& buffer = *page.view.GetBuffer();
  std::vector<BYTE> copy(buffer.GetImageSize());
  for (auto _ : state) {
    std::memcpy(copy.data(), buffer.GetPixels(), copy.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(copy.size()));
}
BENCHMARK(BM_MemcpyPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
