// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user/controls/dialog_template.h"

#include <cstdint>
#include <cstring>

namespace platform::controls {

// Decodes an in-memory dialog template into plain structures and scales dialog units to pixels.
// ParseDialogTemplate reads the header fields in their stored order through one TemplateReader,
// then hands the same reader to ReadItem for each control, so a field left out would shift
// everything after it. A failed read abandons the whole parse, and a partial result is never
// returned.
int RoundedMulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;
  // Half the divisor is added to the magnitude and the sign put back last, so halves move away
  // from zero: -5 * 1 / 2 gives (5 + 1) / 2 = 3, then -3.
  int64_t half = (denominator < 0 ? -denominator : denominator) / 2;
  bool negative = (product < 0) != (denominator < 0);
  int64_t magnitude = (product < 0 ? -product : product) + half;
  int64_t quotient = magnitude / (denominator < 0 ? -denominator : denominator);
  if (quotient > INT32_MAX) return -1;
  return static_cast<int>(negative ? -quotient : quotient);
}

namespace {

// A cursor over the template bytes; every read checks the bounds.
class TemplateReader {
 public:
  explicit TemplateReader(std::span<const BYTE> bytes) : m_bytes{bytes} {}

  bool Word(WORD& out) {
    if (m_offset + 2 > m_bytes.size()) return false;
    out = static_cast<WORD>(m_bytes[m_offset] | (m_bytes[m_offset + 1] << 8));
    m_offset += 2;
    return true;
  }
  bool Dword(DWORD& out) {
    WORD lo, hi;
    if (!Word(lo) || !Word(hi)) return false;
    out = lo | (static_cast<DWORD>(hi) << 16);
    return true;
  }
  bool Short(short& out) {
    WORD w;
    if (!Word(w)) return false;
    out = static_cast<short>(w);
    return true;
  }
  // A zero-terminated UTF-16 string, as UTF-8.
  bool String(std::string& out) {
    out.clear();
    for (;;) {
      WORD unit;
      if (!Word(unit)) return false;
      if (unit == 0) return true;
      char32_t code = unit;
      if (unit >= 0xD800 && unit < 0xDC00) {
        WORD low;
        if (!Word(low)) return false;
        // A high surrogate takes the next unit with it: 0xD83D 0xDE00 becomes 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. If that unit is no low surrogate, the two become one U+FFFD.
        code = (low >= 0xDC00 && low < 0xE000) ? 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00) : 0xFFFD;
      }
      AppendUtf8(out, code);
    }
  }
  // The "0xFFFF + ordinal, else a string" field of templates.
  bool OrdinalOrString(WORD first, WORD& ordinal, std::string& text) {
    ordinal = 0;
    if (first == 0xFFFF) return Word(ordinal);
    // The caller has already read `first`, so the cursor steps back to read that unit again as the
    // start of the string. A zero `first` thus gives an empty string.
    m_offset -= 2;
    return String(text);
  }
  // Rounds the offset up within the template, 18 to 20 for a boundary of 4. It can land past the
  // end, where the next read fails.
  void AlignTo(size_t boundary) { m_offset = (m_offset + boundary - 1) / boundary * boundary; }

 private:
  static void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::span<const BYTE> m_bytes;
  size_t m_offset{0};
};

const char* PredefinedClassName(WORD ordinal) {
  switch (ordinal) {
    case 0x0080: return "Button";
    case 0x0081: return "Edit";
    case 0x0082: return "Static";
    case 0x0083: return "ListBox";
    case 0x0084: return "ScrollBar";
    case 0x0085: return "ComboBox";
    default: return nullptr;
  }
}

bool ReadItem(TemplateReader& reader, DialogItemTemplate& item) {
  // The strings and creation data before an item can end on any word, yet each item starts on a
  // multiple of four bytes.
  reader.AlignTo(4);
  if (!reader.Dword(item.style) || !reader.Dword(item.exStyle) || !reader.Short(item.x) || !reader.Short(item.y) ||
      !reader.Short(item.cx) || !reader.Short(item.cy) || !reader.Word(item.id))
    return false;
  WORD first, ordinal;
  if (!reader.Word(first) || !reader.OrdinalOrString(first, ordinal, item.className)) return false;
  if (first == 0xFFFF) {
    const char* name = PredefinedClassName(ordinal);
    if (!name) return false;
    item.className = name;
  }
  std::string title;
  if (!reader.Word(first) || !reader.OrdinalOrString(first, ordinal, title)) return false;
  if (first != 0xFFFF) item.text = title;
  // The creation data's size counts its own word.
  WORD extra;
  if (!reader.Word(extra)) return false;
  // A size of 6 means two more words (i = 2, 4), and 0 or 2 means none. The data is skipped, not
  // kept.
  for (int i = 2; i < extra; i += 2) {
    WORD skipped;
    if (!reader.Word(skipped)) return false;
  }
  return true;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes) {
  if (reinterpret_cast<uintptr_t>(bytes.data()) % 2 != 0) return std::nullopt;
  TemplateReader reader{bytes};
  DialogTemplate result;
  WORD count;
  if (!reader.Dword(result.style) || !reader.Dword(result.exStyle) || !reader.Word(count) ||
      !reader.Short(result.x) || !reader.Short(result.y) || !reader.Short(result.cx) || !reader.Short(result.cy))
    return std::nullopt;
  // The extended form begins with version 1 and signature 0xFFFF.
  if (result.style == 0xFFFF0001u) return std::nullopt;

  WORD menu;
  if (!reader.Word(menu) || menu != 0) return std::nullopt;
  WORD first, ordinal;
  if (!reader.Word(first) || !reader.OrdinalOrString(first, ordinal, result.className)) return std::nullopt;
  if (first == 0xFFFF && ordinal != 0) return std::nullopt;  // no predefined class but the dialog's own
  if (!reader.String(result.title)) return std::nullopt;
  constexpr DWORD kSetFont = 0x40;
  if (result.style & kSetFont) {
    result.hasFont = true;
    if (!reader.Word(result.pointSize)) return std::nullopt;
    // A point size of 0x7FFF has no face name after it, so reading one would eat into the items.
    if (result.pointSize != 0x7FFF && !reader.String(result.faceName)) return std::nullopt;
  }
  // The count is 16 bits wide, which limits this to 65535 items before the reads show whether
  // their bytes are there.
  result.items.resize(count);
  for (DialogItemTemplate& item : result.items)
    if (!ReadItem(reader, item)) return std::nullopt;
  return result;
}

PixelRect DialogUnitsToPixels(short x, short y, short cx, short cy, BaseUnits units) {
  // Four horizontal units make one base width and eight vertical units one base height. With 8 x
  // 16 a unit is 2 x 2 pixels; with a base width of 7, x = 5 gives 35 / 4, rounded to 9.
  return {RoundedMulDiv(x, units.x, 4), RoundedMulDiv(y, units.y, 8), RoundedMulDiv(cx, units.x, 4),
          RoundedMulDiv(cy, units.y, 8)};
}

}  // namespace platform::controls
