// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user/controls/message_box_icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/user/controls/controls.h"

namespace platform::controls {
namespace {

// Shapes as signed distances in pixels (negative inside), sampled 4 x 4 per
// pixel for smooth edges.
using Shape = float (*)(float x, float y);

// Draws a message box icon with smooth edges by layering flat-coloured shapes. Each shape function
// gives a point's distance to its outline, Coverage turns that into the share of a pixel the shape
// fills, and DrawMessageIcon blends the layers in list order over the background before copying
// the result to the device context. The shapes' coordinates are fixed around x = 16 and do not
// follow kMessageIconSize.
float Circle(float x, float y) { return std::hypot(x - 16.0f, y - 16.0f) - 15.0f; }

// Clamping t to 0..1 keeps the nearest point on the segment, which gives round ends. The end
// points must differ, or the division is by zero. For the bar from (16, 11) to (16, 20), the point
// (19, 15) is 3 away and so 1 outside a half width of 2.
float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
  float dx = bx - ax, dy = by - ay;
  float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) - halfWidth;
}

float Cross(float x, float y) {
  // The smaller distance joins the two strokes into one shape.
  return std::min(Segment(x, y, 10, 10, 22, 22, 2.2f), Segment(x, y, 22, 10, 10, 22, 2.2f));
}

// The triangle (16, 3), (30, 28), (2, 28): the largest of its edges' distances.
float Triangle(float x, float y) {
  // Length of a slanted edge, 14 across and 25 down; dividing by it turns the edge products into
  // pixels.
  const float length = std::hypot(14.0f, 25.0f);
  float left = ((x - 2.0f) * -25.0f + (y - 28.0f) * -14.0f) / length;
  float right = ((x - 30.0f) * 25.0f + (y - 28.0f) * -14.0f) / length;
  return std::max({y - 28.0f, left, right});
}

float ExclamationBar(float x, float y) { return Segment(x, y, 16, 11, 16, 20, 2.0f); }
float ExclamationDot(float x, float y) { return std::hypot(x - 16.0f, y - 25.0f) - 2.2f; }
float InfoStem(float x, float y) { return Segment(x, y, 16, 14, 16, 24, 2.2f); }
float InfoDot(float x, float y) { return std::hypot(x - 16.0f, y - 9.0f) - 2.4f; }
float QuestionHook(float x, float y) {
  float ring = std::fabs(std::hypot(x - 16.0f, y - 12.5f) - 4.5f) - 2.0f;
  bool upperOrRight = y < 12.5f || x > 16.0f;
  float stem = Segment(x, y, 18.5f, 16.0f, 16.0f, 19.5f, 2.0f);
  // The lower left quarter of the ring is cut away by a huge distance, which leaves only the stem
  // to count there.
  return std::min(upperOrRight && !(x < 16.0f && y > 12.5f) ? ring : 1e9f, stem);
}
float QuestionDot(float x, float y) { return std::hypot(x - 16.0f, y - 25.0f) - 2.2f; }

float Coverage(Shape shape, int px, int py) {
  // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel each way; eight of them inside
  // give 0.5.
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx)
      if (shape(static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / 4.0f) <= 0)
        ++inside;
  return static_cast<float>(inside) / 16.0f;
}

struct Layer {
  Shape shape;
  COLORREF color;
};

}  // namespace

void DrawMessageIcon(HDC dc, int x, int y, UINT iconType, COLORREF background) {
  std::vector<Layer> layers;
  switch (iconType & MB_ICONMASK) {
    case MB_ICONHAND: layers = {{Circle, RGB(208, 32, 32)}, {Cross, RGB(255, 255, 255)}}; break;
    case MB_ICONEXCLAMATION:
      layers = {{Triangle, RGB(250, 200, 20)}, {ExclamationBar, RGB(0, 0, 0)}, {ExclamationDot, RGB(0, 0, 0)}};
      break;
    case MB_ICONQUESTION:
      layers = {{Circle, RGB(40, 100, 200)}, {QuestionHook, RGB(255, 255, 255)}, {QuestionDot, RGB(255, 255, 255)}};
      break;
    case MB_ICONASTERISK:
      layers = {{Circle, RGB(40, 100, 200)}, {InfoStem, RGB(255, 255, 255)}, {InfoDot, RGB(255, 255, 255)}};
      break;
    default: return;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kMessageIconSize;
  info.bmiHeader.biHeight = -kMessageIconSize;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return;
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int py = 0; py < kMessageIconSize; ++py)
    for (int px = 0; px < kMessageIconSize; ++px) {
      float r = GetRValue(background), g = GetGValue(background), b = GetBValue(background);
      for (const Layer& layer : layers) {
        float a = Coverage(layer.shape, px, py);
        // Moves the colour towards the layer's by its coverage: 240 under a layer of 208 at 0.5
        // becomes 224.
        r += (GetRValue(layer.color) - r) * a;
        g += (GetGValue(layer.color) - g) * a;
        b += (GetBValue(layer.color) - b) * a;
      }
      // The bitmap wants red in bits 16 to 23, while a COLORREF keeps it in the lowest byte.
      // Adding 0.5 rounds to nearest.
      pixels[py * kMessageIconSize + px] = (static_cast<uint32_t>(r + 0.5f) << 16) |
                                           (static_cast<uint32_t>(g + 0.5f) << 8) | static_cast<uint32_t>(b + 0.5f);
    }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, kMessageIconSize, kMessageIconSize, memory, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC before DeleteObject, which fails on a selected one.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

}  // namespace platform::controls
