// SPDX-License-Identifier: GPL-3.0-or-later
// Writes in-memory dialog templates the way a program builds them by hand:
// header, three strings, optional font, then items on 4-byte boundaries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

// Builds a dialog template as one flat byte vector, low byte first, for tests that need a template
// made by hand. The constructor writes the fixed header, then come Strings, Font if the style
// announces one, and one Item call per control. Nothing checks that order, and a wrong one yields
// a template that reads as something else. Each Item also raises the item count kept in the
// header. Bytes pads the end and returns a reference to the builder's own buffer.
class TemplateBuilder {
 public:
  TemplateBuilder(DWORD style, short x, short y, short cx, short cy) {
    Dword(style);
    Dword(0);
    // Item patches the count through this offset, 8 after two dwords; unlike a pointer it survives
    // the vector's reallocations.
    m_countOffset = m_bytes.size();
    Word(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
  }

  TemplateBuilder& Strings(const std::u16string& menu, const std::u16string& cls, const std::u16string& title) {
    String(menu);
    String(cls);
    String(title);
    return *this;
  }
  TemplateBuilder& Font(WORD points, const std::u16string& face) {
    Word(points);
    String(face);
    return *this;
  }
  // `cls` empty: the predefined Button ordinal.
  TemplateBuilder& Item(DWORD style, short x, short y, short cx, short cy, WORD id, const std::u16string& cls,
                        const std::u16string& text, std::vector<BYTE> creationData = {}) {
    while (m_bytes.size() % 4) m_bytes.push_back(0);
    Dword(style);
    Dword(0);
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    if (cls.empty()) {
      // The marker 0xFFFF says that an ordinal follows in place of a class name.
      Word(0xFFFF);
      Word(0x0080);
    } else {
      String(cls);
    }
    String(text);
    if (creationData.empty()) {
      Word(0);
    } else {
      // The stored size includes its own two bytes, so 3 bytes of data are written as 5.
      Word(static_cast<WORD>(creationData.size() + 2));
      m_bytes.insert(m_bytes.end(), creationData.begin(), creationData.end());
    }
    // The count is read back, raised and stored low byte first: FF 00 becomes 00 01.
    WORD count = static_cast<WORD>(m_bytes[m_countOffset] | (m_bytes[m_countOffset + 1] << 8)) + 1;
    m_bytes[m_countOffset] = static_cast<BYTE>(count);
    m_bytes[m_countOffset + 1] = static_cast<BYTE>(count >> 8);
    return *this;
  }

  // Four bytes of slack keep the last item's alignment inside the block.
  const std::vector<BYTE>& Bytes() {
    // Rounds the size up to a multiple of four, 30 to 32; an aligned size stays, so repeated calls
    // add nothing.
    if (m_bytes.size() % 4) m_bytes.resize(m_bytes.size() + 4 - m_bytes.size() % 4, 0);
    return m_bytes;
  }

 private:
  void Word(WORD w) {
    m_bytes.push_back(static_cast<BYTE>(w));
    m_bytes.push_back(static_cast<BYTE>(w >> 8));
  }
  void Dword(DWORD d) {
    Word(static_cast<WORD>(d));
    Word(static_cast<WORD>(d >> 16));
  }
  // No length is stored; the zero word ends the string, and an empty string is that word alone.
  void String(const std::u16string& s) {
    for (char16_t c : s) Word(c);
    Word(0);
  }

  std::vector<BYTE> m_bytes;
  size_t m_countOffset{0};
};
