// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/die_cut.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace makedata {

namespace {

// Turns a soft-edged motif into a sticker by padding it, measuring how far each pixel lies from
// it, and stacking motif, white border and grey rim. The border's coverage is computed first and
// its holes are filled; the rim is that same coverage shifted down and to the right. Filling has
// to precede the stacking, since border and rim both read the filled values. The hard-keyed
// picture is derived last, from the finished soft one.
constexpr float kRim[3] = {0.72f, 0.73f, 0.78f};

struct Offset {
  int dx, dy;
  float distance;
};

std::vector<Offset> OffsetsWithin(int radius) {
  std::vector<Offset> offsets;
  for (int dy = -radius - 1; dy <= radius + 1; ++dy)
    for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
      const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
      // A neighbour only adds coverage when its distance is below radius + alpha, so nothing
      // beyond radius + 1 matters and this reach is enough.
      if (d <= static_cast<float>(radius) + 1.5f) offsets.push_back({dx, dy, d});
    }
  std::stable_sort(offsets.begin(), offsets.end(),
                   [](const Offset& a, const Offset& b) { return a.distance < b.distance; });
  return offsets;
}

// Coverage of the border: 1 within `radius` pixels of the motif, with a one-pixel soft edge.
std::vector<float> BorderCoverage(const SoftImage& motif, int radius) {
  const int w = motif.width(), h = motif.height();
  const std::vector<Offset> offsets = OffsetsWithin(radius);
  std::vector<float> coverage(static_cast<size_t>(w) * h, 0.f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float best = 1e9f;
      for (const Offset& o : offsets) {
        // An opaque neighbour scores distance - 0.5, the best possible. The offsets are sorted by
        // distance, so no later one can win.
        if (o.distance - 0.5f >= best) break;
        const int qx = x + o.dx, qy = y + o.dy;
        if (qx < 0 || qy < 0 || qx >= w || qy >= h) continue;
        const float a = motif.at(qx, qy)[3];
        if (a > 0.f) best = std::min(best, o.distance + 0.5f - a);
      }
      // With radius 4, an opaque pixel 4 away gives 4.5 - 3.5 = 1, one 5 away gives 0, and a
      // half-transparent one 4 away gives 0.5.
      coverage[static_cast<size_t>(y) * w + x] = std::clamp(static_cast<float>(radius) + 0.5f - best, 0.f, 1.f);
    }
  return coverage;
}

// A die-cut sticker has no see-through islands: whatever the outside can't reach is filled.
void FillEnclosed(std::vector<float>& coverage, int w, int h) {
  std::vector<uint8_t> outside(coverage.size(), 0);
  std::vector<int> stack;
  for (int x = 0; x < w; ++x) {
    stack.push_back(x);
    stack.push_back((h - 1) * w + x);
  }
  for (int y = 0; y < h; ++y) {
    stack.push_back(y * w);
    stack.push_back(y * w + w - 1);
  }
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    // Pixels may be pushed several times; this test drops the repeats. Coverage of 0.5 or more
    // stops the flood.
    if (outside[i] || coverage[i] >= 0.5f) continue;
    outside[i] = 1;
    const int x = i % w, y = i / w;
    if (x > 0) stack.push_back(i - 1);
    if (x < w - 1) stack.push_back(i + 1);
    if (y > 0) stack.push_back(i - w);
    if (y < h - 1) stack.push_back(i + w);
  }
  for (size_t i = 0; i < coverage.size(); ++i)
    if (!outside[i]) coverage[i] = 1.f;
}

}  // namespace

DieCutSticker DieCut(const SoftImage& motif, int borderWidth) {
  // One extra pixel leaves room for the soft edge. A motif 100 wide with a border of 4 becomes 100
  // + 2 * 5 + 2 = 112.
  const int pad = borderWidth + 1;
  const int w = motif.width() + 2 * pad + kRimOffset, h = motif.height() + 2 * pad + kRimOffset;
  SoftImage placed(w, h);
  for (int y = 0; y < motif.height(); ++y)
    for (int x = 0; x < motif.width(); ++x) std::memcpy(placed.at(x + pad, y + pad), motif.at(x, y), 4 * sizeof(float));

  std::vector<float> border = BorderCoverage(placed, borderWidth);
  FillEnclosed(border, w, h);

  DieCutSticker out;
  out.soft = SoftImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float c = border[static_cast<size_t>(y) * w + x];
      const float rim = (x >= kRimOffset && y >= kRimOffset)
                            ? border[static_cast<size_t>(y - kRimOffset) * w + (x - kRimOffset)]
                            : 0.f;
      // rim under border under motif, all premultiplied
      float under[4] = {kRim[0] * rim, kRim[1] * rim, kRim[2] * rim, rim};
      // White premultiplied by c is c in each channel.
      for (int k = 0; k < 3; ++k) under[k] = c + under[k] * (1 - c);
      under[3] = c + under[3] * (1 - c);
      const float* m = placed.at(x, y);
      float* o = out.soft.at(x, y);
      for (int k = 0; k < 4; ++k) o[k] = m[k] + under[k] * (1 - m[3]);
    }
  out.keyed = KeyOut(out.soft);
  return out;
}

}  // namespace makedata
