// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL driver's interface font through SDL2_ttf: DejaVu Sans
// (fonts-dejavu-core), or the font of the interface language where DejaVu
// lacks its letters; opened once per size and kept for the process. Lines
// with right-to-left text are drawn run by run in their visual order. It
// needs no display.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/sdl/bidi_runs.h"
#include "platform/backend/sdl/font_choice.h"
#include "platform/backend/sdl/sdl_driver.h"
#include "platform/common/ui_language.h"

namespace platform::backend {
namespace {

// Measures and draws lines of interface text as coverage bitmaps, one byte a pixel.
// SdlInterfaceFont hands out a font for a pixel size from a shared cache, opening it when missing.
// Width and Render split a line into runs, set the direction and script on the font for each, then
// add up the widths or join the bitmaps from left to right. The cache's mutex guards opening and
// lookup; each font has its own for the direction it carries between calls.
struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// Owns the TTF_Font it is given and closes it, so a copy would close it twice.
class SdlTextFont final : public TextFont {
 public:
  SdlTextFont(TTF_Font* font, bool rightToLeft) : m_font{font}, m_rightToLeft{rightToLeft} {}
  ~SdlTextFont() override { TTF_CloseFont(m_font); }
  SdlTextFont(const SdlTextFont&) = delete;
  SdlTextFont& operator=(const SdlTextFont&) = delete;

  int Height() const override { return TTF_FontHeight(m_font); }

  // Locks although const: measuring a run changes the font's direction and script.
  int Width(std::string_view utf8) const override {
    std::lock_guard lock{m_mutex};
    int width = 0;
    for (const BidiRun& run : VisualRuns(utf8, m_rightToLeft)) width += RunWidth(run);
    return width;
  }

  TextBitmap Render(std::string_view utf8) const override {
    std::lock_guard lock{m_mutex};
    TextBitmap result;
    // Starting from the font's height gives even an empty line its full height, at width 0.
    result.height = Height();
    const std::vector<BidiRun> runs = VisualRuns(utf8, m_rightToLeft);
    std::vector<TextBitmap> pieces;
    for (const BidiRun& run : runs) {
      pieces.push_back(RenderRun(run));
      result.width += pieces.back().width;
      result.height = std::max(result.height, pieces.back().height);
    }
    if (pieces.size() == 1) return std::move(pieces.front());
    // Zeroed, since a piece lower than the line leaves the rows beneath it unwritten. Pieces 30x18
    // and 20x20 make a 50x20 line: the second starts at column 30, and the first's rows 18 and 19
    // stay 0.
    result.coverage.assign(static_cast<size_t>(result.width) * static_cast<size_t>(result.height), 0);
    int left = 0;
    for (const TextBitmap& piece : pieces) {
      for (int y = 0; y < piece.height; ++y)
        std::copy_n(piece.coverage.begin() + static_cast<ptrdiff_t>(y) * piece.width, piece.width,
                    result.coverage.begin() + static_cast<ptrdiff_t>(y) * result.width + left);
      left += piece.width;
    }
    return result;
  }

 private:
  // Both settings stay on the font until changed, so each run sets them before use, with m_mutex
  // held by the caller.
  void SetDirection(const BidiRun& run) const {
    TTF_SetFontDirection(m_font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(m_font, run.script);
  }

  int RunWidth(const BidiRun& run) const {
    if (run.text.empty()) return 0;
    SetDirection(run);
    int width = 0, height = 0;
    std::string text{run.text};
    return TTF_SizeUTF8(m_font, text.c_str(), &width, &height) == 0 ? width : 0;
  }

  // On failure the result has no width and no coverage, so the other runs are still drawn.
  TextBitmap RenderRun(const BidiRun& run) const {
    TextBitmap result;
    result.height = Height();
    if (run.text.empty()) return result;
    SetDirection(run);
    std::string text{run.text};
    // White is arbitrary: only the alpha is kept.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> rendered{
        TTF_RenderUTF8_Blended(m_font, text.c_str(), SDL_Color{255, 255, 255, 255})};
    if (!rendered) return result;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> argb{
        SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
    if (!argb || SDL_LockSurface(argb.get()) != 0) return result;
    result.width = argb->w;
    result.height = argb->h;
    result.coverage.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
      // The pitch counts bytes and may exceed four times the width, so the row is found before the
      // cast to pixels.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      // ARGB8888 keeps the alpha, which is the ink's coverage, in the top byte of each pixel word.
      for (int x = 0; x < argb->w; ++x)
        result.coverage[static_cast<size_t>(y) * argb->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb.get());
    return result;
  }

  TTF_Font* m_font;
  // The line's base direction, for ordering its runs; each run carries its own.
  bool m_rightToLeft;
  // The font's direction is set run by run.
  mutable std::mutex m_mutex;
};

struct FontCache {
  std::mutex mutex;
  bool initialised{false};
  bool reported{false};
  std::optional<FontFile> file;
  std::map<int, std::unique_ptr<SdlTextFont>> fonts;
};

FontCache& Cache() {
  static FontCache cache;
  return cache;
}

}  // namespace

// The cache keeps ownership of the returned font. Null means failure, which is not remembered: the
// next call for that size tries again.
const TextFont* SdlInterfaceFont(int pixelSize) {
  FontCache& cache = Cache();
  std::lock_guard lock{cache.mutex};
  if (auto found = cache.fonts.find(pixelSize); found != cache.fonts.end()) return found->second.get();
  if (!cache.initialised) {
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "gumleaf: text rendering is unavailable: %s\n", TTF_GetError());
      return nullptr;
    }
    cache.initialised = true;
  }
  if (!cache.file) cache.file = InterfaceFontFile(UiLanguage());
  // A size of zero or less takes the same path as a failed open.
  TTF_Font* font = pixelSize > 0 ? TTF_OpenFontIndex(cache.file->path.c_str(), pixelSize, cache.file->index) : nullptr;
  if (!font) {
    if (!cache.reported)
      std::fprintf(stderr, "gumleaf: the interface font %s could not be opened (install fonts-dejavu-core): %s\n",
                   cache.file->path.c_str(), TTF_GetError());
    cache.reported = true;
    return nullptr;
  }
  // The entry is made only once the font is open, so the lookup above can't find an empty one.
  auto& slot = cache.fonts[pixelSize];
  slot = std::make_unique<SdlTextFont>(font, UiLanguageIsRightToLeft());
  return slot.get();
}

}  // namespace platform::backend
