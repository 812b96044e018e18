// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gdi/pixels.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::gdi {

// A pixel's bytes are stored blue, green, red. Loaded as one little-endian word they read
// 0x00RRGGBB, which the masks and shifts below rely on.
static_assert(std::endian::native == std::endian::little, "the row loops assume little-endian words");

int BitsPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::Xrgb32: return 32;
    case PixelFormat::Bgr24: return 24;
    case PixelFormat::Indexed8: return 8;
    case PixelFormat::Indexed4: return 4;
    case PixelFormat::Indexed1:
    case PixelFormat::Mono1: return 1;
  }
  return 0;
}

bool IsIndexed(PixelFormat format) {
  return format == PixelFormat::Indexed1 || format == PixelFormat::Indexed4 || format == PixelFormat::Indexed8;
}

// This leaves Xrgb32, Bgr24 and Mono1, the formats that WriteRow and FillBlock have cases for.
bool IsWritable(PixelFormat format) { return !IsIndexed(format); }

namespace {

uint32_t PaletteAt(const PixelView& v, unsigned index) {
  // An index past the end of a short palette reads as black: with 16 colours, pixel value 200
  // gives 0.
  return index < static_cast<unsigned>(v.paletteSize) ? v.palette[index] & 0xFFFFFF : 0;
}

// Source pixels xs .. xs + n - 1 of one row as 0x00RRGGBB.
void ReadRow(const PixelView& v, const uint8_t* row, int xs, int n, uint32_t* out, const MonoRule& rule) {
  switch (v.format) {
    case PixelFormat::Xrgb32: {
      const uint8_t* s = row + 4 * static_cast<ptrdiff_t>(xs);
      for (int i = 0; i < n; ++i, s += 4) {
        uint32_t p;
        std::memcpy(&p, s, 4);
        // The top byte of a stored pixel may hold anything. Clearing it keeps colours comparable
        // with the mono key.
        out[i] = p & 0xFFFFFF;
      }
      break;
    }
    case PixelFormat::Bgr24: {
      const uint8_t* s = row + 3 * static_cast<ptrdiff_t>(xs);
      for (int i = 0; i < n; ++i, s += 3) out[i] = s[0] | (s[1] << 8) | (s[2] << 16);
      break;
    }
    case PixelFormat::Indexed8:
      for (int i = 0; i < n; ++i) out[i] = PaletteAt(v, row[xs + i]);
      break;
    case PixelFormat::Indexed4:
      for (int i = 0; i < n; ++i) {
        int x = xs + i;
        // Two pixels share a byte, the left one in the high half: x = 5 is the low half of byte 2.
        out[i] = PaletteAt(v, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
      }
      break;
    case PixelFormat::Indexed1:
      for (int i = 0; i < n; ++i) {
        int x = xs + i;
        // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
        out[i] = PaletteAt(v, (row[x >> 3] >> (7 - (x & 7))) & 1);
      }
      break;
    case PixelFormat::Mono1:
      for (int i = 0; i < n; ++i) {
        int x = xs + i;
        // Mono1 ignores the view's palette; its two colours come from the rule, which BitBlt fills
        // from the destination DC when the target is in colour.
        out[i] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? rule.monoOne : rule.monoZero;
      }
      break;
  }
}

// Source pixels at the given columns of one row as 0x00RRGGBB.
void GatherRow(const PixelView& v, const uint8_t* row, const int* columns, int n, uint32_t* out,
               const MonoRule& rule) {
  // Decodes as ReadRow does, but the columns may repeat, skip or run backwards, as stretching and
  // mirroring need. Each must be a valid column, since none is checked here.
  switch (v.format) {
    case PixelFormat::Xrgb32:
      for (int i = 0; i < n; ++i) {
        uint32_t p;
        std::memcpy(&p, row + 4 * static_cast<ptrdiff_t>(columns[i]), 4);
        out[i] = p & 0xFFFFFF;
      }
      break;
    case PixelFormat::Bgr24:
      for (int i = 0; i < n; ++i) {
        const uint8_t* s = row + 3 * static_cast<ptrdiff_t>(columns[i]);
        out[i] = s[0] | (s[1] << 8) | (s[2] << 16);
      }
      break;
    case PixelFormat::Indexed8:
      for (int i = 0; i < n; ++i) out[i] = PaletteAt(v, row[columns[i]]);
      break;
    case PixelFormat::Indexed4:
      for (int i = 0; i < n; ++i) {
        int x = columns[i];
        out[i] = PaletteAt(v, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
      }
      break;
    case PixelFormat::Indexed1:
      for (int i = 0; i < n; ++i) {
        int x = columns[i];
        out[i] = PaletteAt(v, (row[x >> 3] >> (7 - (x & 7))) & 1);
      }
      break;
    case PixelFormat::Mono1:
      for (int i = 0; i < n; ++i) {
        int x = columns[i];
        out[i] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? rule.monoOne : rule.monoZero;
      }
      break;
  }
}

// Writes 0x00RRGGBB pixels to xd .. xd + n - 1 of one row of a writable format.
void WriteRow(const PixelView& v, uint8_t* row, int xd, int n, const uint32_t* in, const MonoRule& rule) {
  switch (v.format) {
    case PixelFormat::Xrgb32:
      std::memcpy(row + 4 * static_cast<ptrdiff_t>(xd), in, 4 * static_cast<size_t>(n));
      break;
    case PixelFormat::Bgr24: {
      uint8_t* d = row + 3 * static_cast<ptrdiff_t>(xd);
      for (int i = 0; i < n; ++i, d += 3) {
        d[0] = static_cast<uint8_t>(in[i]);
        d[1] = static_cast<uint8_t>(in[i] >> 8);
        d[2] = static_cast<uint8_t>(in[i] >> 16);
      }
      break;
    }
    case PixelFormat::Mono1:
      for (int i = 0; i < n; ++i) {
        int x = xd + i;
        // The bit is changed inside its byte, so neighbouring pixels outside the run keep their
        // values. x = 10 gives mask 0x20 in byte 1.
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        if ((in[i] & 0xFFFFFF) == (rule.monoKey & 0xFFFFFF))
          row[x >> 3] |= bit;
        else
          row[x >> 3] &= static_cast<uint8_t>(~bit);
      }
      break;
    // Indexed formats do not get this far, because CopyBlock and StretchBlock turn them away
    // first.
    default:
      break;
  }
}

// 24-bit rows into 32-bit rows, four pixels (three words) at a time.
void Bgr24ToXrgb32Portable(const uint8_t* s, uint32_t* d, int n) {
  for (; n >= 4; n -= 4, s += 12, d += 4) {
    uint32_t a, b, c;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + 4, 4);
    std::memcpy(&c, s + 8, 4);
    // The twelve bytes are B0 G0 R0 B1, G1 R1 B2 G2, R2 B3 G3 R3. Pixels 1 and 2 straddle two
    // words, so each is joined from the end of one and the start of the next.
    d[0] = a & 0xFFFFFF;
    d[1] = (a >> 24) | ((b & 0xFFFF) << 8);
    d[2] = (b >> 16) | ((c & 0xFF) << 16);
    d[3] = c >> 8;
  }
  for (; n > 0; --n, s += 3, ++d) *d = s[0] | (s[1] << 8) | (s[2] << 16);
}

#if defined(__x86_64__)
// The page copy to the window runs on every flush: with SSSE3 one shuffle
// spreads four 3-byte pixels into four words.
__attribute__((target("ssse3"))) void Bgr24ToXrgb32Ssse3(const uint8_t* s, uint32_t* d, int n) {
  // An index of -1 writes a zero byte, which clears the top byte of every output pixel.
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  // Each load reads 16 bytes of which 12 are used: stop while 16 remain.
  for (; n >= 6; n -= 4, s += 12, d += 4) {
    __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(in, spread));
  }
  Bgr24ToXrgb32Portable(s, d, n);
}

// With AVX2 each half of a register takes four pixels: eight per step.
__attribute__((target("avx2"))) void Bgr24ToXrgb32Avx2(const uint8_t* s, uint32_t* d, int n) {
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                          0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  // The second load starts at byte 12 and ends at byte 28. Ten pixels supply 30 bytes, while nine
  // would supply only 27, so the loop has to stop before that.
  for (; n >= 10; n -= 8, s += 24, d += 8) {
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    // The AVX2 shuffle cannot move bytes between the register's halves, so pixels 4 to 7 are
    // loaded separately and placed in the upper half.
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12));
    __m256i in = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_shuffle_epi8(in, spread));
  }
  // Up to nine pixels remain; the SSSE3 loop takes what it can and passes the rest to the portable
  // one.
  Bgr24ToXrgb32Ssse3(s, d, n);
}

void Bgr24ToXrgb32(const uint8_t* s, uint32_t* d, int n) {
  // The processor is asked once, on the first call. The target attributes let the faster versions
  // be built without raising the requirements of the whole program.
  static const int level = __builtin_cpu_supports("avx2") ? 2 : __builtin_cpu_supports("ssse3") ? 1 : 0;
  if (level == 2)
    Bgr24ToXrgb32Avx2(s, d, n);
  else if (level == 1)
    Bgr24ToXrgb32Ssse3(s, d, n);
  else
    Bgr24ToXrgb32Portable(s, d, n);
}
#else
void Bgr24ToXrgb32(const uint8_t* s, uint32_t* d, int n) { Bgr24ToXrgb32Portable(s, d, n); }
#endif

void Xrgb32ToBgr24(const uint8_t* s, uint8_t* d, int n) {
  for (; n >= 4; n -= 4, s += 16, d += 12) {
    uint32_t p0, p1, p2, p3;
    std::memcpy(&p0, s, 4);
    std::memcpy(&p1, s + 4, 4);
    std::memcpy(&p2, s + 8, 4);
    std::memcpy(&p3, s + 12, 4);
    // Packs four pixels into three words: the shift by 24 keeps only the blue byte of p1, and b
    // picks up its green and red. The unused top bytes fall away, and exactly 12 bytes are
    // written, so nothing past the row's last pixel is touched.
    uint32_t a = (p0 & 0xFFFFFF) | (p1 << 24);
    uint32_t b = ((p1 >> 8) & 0xFFFF) | (p2 << 16);
    uint32_t c = ((p2 >> 16) & 0xFF) | (p3 << 8);
    std::memcpy(d, &a, 4);
    std::memcpy(d + 4, &b, 4);
    std::memcpy(d + 8, &c, 4);
  }
  for (; n > 0; --n, s += 4, d += 3) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  }
}

}  // namespace

// Coordinates are not checked against either picture, so callers must clip first, as BitBlt does.
void CopyBlock(const PixelView& dst, int xd, int yd, const PixelView& src, int xs, int ys, int w, int h,
               const MonoRule& rule) {
  if (w <= 0 || h <= 0 || !IsWritable(dst.format)) return;
  // Within one picture, walk the rows so that no source row is overwritten
  // before it is read.
  const uint8_t* firstDst = dst.Row(yd);
  const uint8_t* firstSrc = src.Row(ys);
  // Rows run from last to first when the destination lies lower in the same picture. Moving a
  // block down one row from the top would otherwise overwrite row 1 before it is read. In a
  // bottom-up view lower rows have smaller addresses, hence the comparison with the sign of the
  // stride.
  bool backwards = firstDst != firstSrc && ((firstDst > firstSrc) == (dst.stride > 0));
  // Comes to 0 for Mono1, which keeps it off the direct path: a run of bits need not start on a
  // byte boundary.
  int bytesPerPixel = BitsPerPixel(dst.format) / 8;
  std::vector<uint32_t> temp;
  bool direct = dst.format == src.format && bytesPerPixel > 0;
  // Only the route through ReadRow and WriteRow needs a row of intermediate pixels; the direct
  // copy and the two 24/32-bit conversions do without.
  if (!direct && !(src.format == PixelFormat::Bgr24 && dst.format == PixelFormat::Xrgb32) &&
      !(src.format == PixelFormat::Xrgb32 && dst.format == PixelFormat::Bgr24))
    temp.resize(static_cast<size_t>(w));
  for (int k = 0; k < h; ++k) {
    int j = backwards ? h - 1 - k : k;
    uint8_t* d = dst.Row(yd + j);
    const uint8_t* s = src.Row(ys + j);
    if (direct) {
      // Source and destination may overlap within one row when a block moves sideways, so memcpy
      // would not do.
      std::memmove(d + static_cast<ptrdiff_t>(xd) * bytesPerPixel, s + static_cast<ptrdiff_t>(xs) * bytesPerPixel,
                   static_cast<size_t>(w) * bytesPerPixel);
    } else if (src.format == PixelFormat::Bgr24 && dst.format == PixelFormat::Xrgb32) {
      Bgr24ToXrgb32(s + 3 * static_cast<ptrdiff_t>(xs), reinterpret_cast<uint32_t*>(d) + xd, w);
    } else if (src.format == PixelFormat::Xrgb32 && dst.format == PixelFormat::Bgr24) {
      Xrgb32ToBgr24(s + 4 * static_cast<ptrdiff_t>(xs), d + 3 * static_cast<ptrdiff_t>(xd), w);
    } else {
      // Monochrome to monochrome also comes this way. Bits survive only if the rule's monoKey
      // equals monoOne and differs from monoZero.
      ReadRow(src, s, xs, w, temp.data(), rule);
      WriteRow(dst, d, xd, w, temp.data(), rule);
    }
  }
}

void StretchBlock(const PixelView& dst, int xd, int yd, int w, int h, const PixelView& src, const int* columns,
                  const int* rows, const MonoRule& rule) {
  if (w <= 0 || h <= 0 || !IsWritable(dst.format)) return;
  std::vector<uint32_t> temp(static_cast<size_t>(w));
  // Row indexes are valid and so not negative, which means -1 forces the first row to be
  // converted.
  int lastRow = -1;
  for (int j = 0; j < h; ++j) {
    // Enlarging repeats source rows: convert each only once.
    if (rows[j] != lastRow) {
      // With rows 0, 0, 1, 1 this runs twice while WriteRow runs four times.
      GatherRow(src, src.Row(rows[j]), columns, w, temp.data(), rule);
      lastRow = rows[j];
    }
    WriteRow(dst, dst.Row(yd + j), xd, w, temp.data(), rule);
  }
}

void FillBlock(const PixelView& dst, int x, int y, int w, int h, uint32_t color) {
  if (w <= 0 || h <= 0 || !IsWritable(dst.format)) return;
  // The colour is 0x00RRGGBB; clearing the top byte makes filled 32-bit pixels match those written
  // by WriteRow.
  color &= 0xFFFFFF;
  for (int j = 0; j < h; ++j) {
    uint8_t* row = dst.Row(y + j);
    switch (dst.format) {
      case PixelFormat::Xrgb32: {
        uint32_t* d = reinterpret_cast<uint32_t*>(row) + x;
        std::fill(d, d + w, color);
        break;
      }
      case PixelFormat::Bgr24: {
        uint8_t* d = row + 3 * static_cast<ptrdiff_t>(x);
        for (int i = 0; i < w; ++i, d += 3) {
          d[0] = static_cast<uint8_t>(color);
          d[1] = static_cast<uint8_t>(color >> 8);
          d[2] = static_cast<uint8_t>(color >> 16);
        }
        break;
      }
      case PixelFormat::Mono1: {
        int sum = static_cast<int>((color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF));
        // A monochrome fill goes by brightness, without dithering and without the mono key that
        // copies use. The channel sum runs to 765 and white starts at 384, so gray 128 (sum 384)
        // sets the bits and gray 64 (sum 192) clears them.
        bool white = sum >= 384;
        for (int i = x; i < x + w; ++i) {
          // i counts columns from the start of the row, so a fill may begin or end inside a byte
          // and leaves that byte's other bits alone.
          uint8_t bit = static_cast<uint8_t>(0x80 >> (i & 7));
          if (white)
            row[i >> 3] |= bit;
          else
            row[i >> 3] &= static_cast<uint8_t>(~bit);
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace platform::gdi
