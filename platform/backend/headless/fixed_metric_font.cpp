// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/headless/fixed_metric_font.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "platform/common/never_destroyed.h"

namespace platform::backend {
namespace {

// Characters, not bytes: a UTF-8 continuation byte starts none.
int CharacterCount(std::string_view utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct FontCache {
  std::mutex mutex;
  std::map<int, std::unique_ptr<FixedMetricFont>> fonts;
};

}  // namespace

// About the real interface font's proportions: a line 7/6 of the em, an
// average advance 11/20 of it, letters half an em tall on a baseline at 4/5
// of the line.
FixedMetricFont::FixedMetricFont(int pixelSize)
    : m_advance{std::max(1, (pixelSize * 11 + 10) / 20)},
      m_height{std::max(1, (pixelSize * 7 + 5) / 6)},
      m_inkTop{m_height * 4 / 5 - pixelSize / 2},
      m_baseline{m_height * 4 / 5} {}

int FixedMetricFont::Width(std::string_view utf8) const { return CharacterCount(utf8) * m_advance; }

TextBitmap FixedMetricFont::Render(std::string_view utf8) const {
  TextBitmap bitmap;
  bitmap.height = m_height;
  bitmap.width = Width(utf8);
  bitmap.coverage.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 0);
  int column = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) == 0x80) continue;
    if (byte != ' ') {
      // One column of space on either side keeps neighbouring boxes apart.
      int left = column * m_advance + (m_advance > 2 ? 1 : 0);
      int right = (column + 1) * m_advance - (m_advance > 2 ? 1 : 0);
      for (int y = std::max(0, m_inkTop); y < m_baseline; ++y)
        std::fill_n(bitmap.coverage.begin() + static_cast<ptrdiff_t>(y) * bitmap.width + left, right - left,
                    uint8_t{255});
    }
    ++column;
  }
  return bitmap;
}

const TextFont* FixedMetricInterfaceFont(int pixelSize) {
  if (pixelSize <= 0) return nullptr;
  static NeverDestroyed<FontCache> cache;
  std::lock_guard lock{cache->mutex};
  auto& slot = cache->fonts[pixelSize];
  if (!slot) slot = std::make_unique<FixedMetricFont>(pixelSize);
  return slot.get();
}

}  // namespace platform::backend
