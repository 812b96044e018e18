// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/makedata/picture_texts.h"

#include <stdexcept>

namespace makedata {

namespace {

// Looks up the words by language and id, and puts a value into a text with a placeholder. Find
// gives null for an id its table lacks, and PictureText then turns to the first table, which is
// why the neutral one must stand there.
const char* Find(const platform::StringTable& table, unsigned id) {
  for (size_t i = 0; i < table.count; ++i)
    if (table.entries[i].id == id) return table.entries[i].text;
  return nullptr;
}

}  // namespace

std::vector<std::string> PictureLanguages() {
  std::vector<std::string> languages;
  for (const platform::StringTable& table : PictureTextTables()) languages.emplace_back(table.language);
  return languages;
}

std::string PictureText(const std::string& language, unsigned id) {
  for (const platform::StringTable& table : PictureTextTables())
    if (table.language == language)
      if (const char* text = Find(table, id)) return text;
  // An unknown language ends up here too, not just a missing id.
  if (const char* text = Find(PictureTextTables().front(), id)) return text;
  throw std::logic_error("no picture text of id " + std::to_string(id));
}

// With "3", "Page %d" gives "Page 3"; the value itself is not searched for placeholders.
std::string WithValue(const std::string& text, const std::string& value) {
  std::string out;
  bool replaced = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone % at the very end is copied as it stands.
    if (text[i] == '%' && i + 1 < text.size()) {
      const char kind = text[++i];
      if (kind == '%') {
        out += '%';
        continue;
      }
      if ((kind == 's' || kind == 'd') && !replaced) {
        out += value;
        replaced = true;
        continue;
      }
      throw std::logic_error("\"" + text + "\" has a placeholder other than one %s or %d");
    }
    out += text[i];
  }
  return out;
}

}  // namespace makedata
