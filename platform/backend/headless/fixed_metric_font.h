// SPDX-License-Identifier: GPL-3.0-or-later
// The headless driver's interface font: every character is one advance wide
// and inks a solid box, so that layouts come out the same on every machine
// and a test can tell from the pixels where text went. Its sizes are near
// those of the real interface font, so that layouts keep their proportions.
#pragma once

#include "platform/backend/text.h"

namespace platform::backend {

class FixedMetricFont final : public TextFont {
 public:
  explicit FixedMetricFont(int pixelSize);

  int Height() const override { return m_height; }
  int Width(std::string_view utf8) const override;
  TextBitmap Render(std::string_view utf8) const override;

 private:
  int m_advance;
  int m_height;
  int m_inkTop;     // the boxes' rows: [m_inkTop, m_baseline)
  int m_baseline;
};

// The font of `pixelSize` (> 0), kept for the process; null for other sizes.
const TextFont* FixedMetricInterfaceFont(int pixelSize);

}  // namespace platform::backend
