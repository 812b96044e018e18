// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL driver's interface font: DejaVu Sans (fonts-dejavu-core) through
// SDL2_ttf, opened once per size and kept for the process. It needs no display.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/backend/sdl/sdl_driver.h"

namespace platform::backend {
namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

class SdlTextFont final : public TextFont {
 public:
  explicit SdlTextFont(TTF_Font* font) : m_font{font} {}
  ~SdlTextFont() override { TTF_CloseFont(m_font); }
  SdlTextFont(const SdlTextFont&) = delete;
  SdlTextFont& operator=(const SdlTextFont&) = delete;

  int Height() const override { return TTF_FontHeight(m_font); }

  int Width(std::string_view utf8) const override {
    if (utf8.empty()) return 0;
    int width = 0, height = 0;
    std::string text{utf8};
    return TTF_SizeUTF8(m_font, text.c_str(), &width, &height) == 0 ? width : 0;
  }

  TextBitmap Render(std::string_view utf8) const override {
    TextBitmap result;
    result.height = Height();
    if (utf8.empty()) return result;
    std::string text{utf8};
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
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      // ARGB8888 keeps the alpha, which is the ink's coverage, in the top byte of each pixel word.
      for (int x = 0; x < argb->w; ++x)
        result.coverage[static_cast<size_t>(y) * argb->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb.get());
    return result;
  }

 private:
  TTF_Font* m_font;
};

struct FontCache {
  std::mutex mutex;
  bool initialised{false};
  bool reported{false};
  std::map<int, std::unique_ptr<SdlTextFont>> fonts;
};

FontCache& Cache() {
  static FontCache cache;
  return cache;
}

}  // namespace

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
  TTF_Font* font = pixelSize > 0 ? TTF_OpenFont(kFontPath, pixelSize) : nullptr;
  if (!font) {
    if (!cache.reported)
      std::fprintf(stderr, "gumleaf: the interface font %s could not be opened (install fonts-dejavu-core): %s\n",
                   kFontPath, TTF_GetError());
    cache.reported = true;
    return nullptr;
  }
  auto& slot = cache.fonts[pixelSize];
  slot = std::make_unique<SdlTextFont>(font);
  return slot.get();
}

}  // namespace platform::backend
