// SPDX-License-Identifier: GPL-3.0-or-later
// The page view copies its 844 x 588 back buffer (a 24-bit DIB section) to
// the page window on every flush. That copy should cost no more than about
// three plain memcpys of the same picture.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/win32.h"
#include "tests/platform/gdi/gdi_fixture.h"

namespace {

constexpr int kWidth = 844;
constexpr int kHeight = 588;

void BM_BitBltDibSectionToWindowSurface(benchmark::State& state) {
  const BITMAPINFO info = gdi_test::Info24(kWidth, kHeight);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::memset(bits, 0x5A, static_cast<size_t>(gdi_test::Stride24(kWidth)) * kHeight);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, section);

  // The page window lies at (90, 90) of the 1024 x 768 main window surface.
  gdi_test::TestSurface main(1024, 768);
  HDC window = platform::gdi::CreateSurfaceDC(&main.surface, {90, 90}, {{90, 90, 90 + kWidth, 90 + kHeight}});

  for (auto _ : state) {
    BitBlt(window, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(main.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);

  platform::gdi::DestroySurfaceDC(window);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(section);
}

// The same picture copied with memcpy, at its size as a 24-bit DIB (what the
// copy reads) and as window pixels (what it writes).
void BM_MemcpySameBytes(benchmark::State& state) {
  size_t bytes = state.range(0) == 24 ? static_cast<size_t>(gdi_test::Stride24(kWidth)) * kHeight
                                      : static_cast<size_t>(kWidth) * kHeight * 4;
  std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}

}  // namespace

BENCHMARK(BM_BitBltDibSectionToWindowSurface);
BENCHMARK(BM_MemcpySameBytes)->Arg(24)->Arg(32);
