// SPDX-License-Identifier: GPL-3.0-or-later
// Which font file the interface text of a language is drawn in.
#pragma once

#include <string>

namespace platform::backend {

struct FontFile {
  std::string path;
  int index{0};  // the face within a collection (.ttc)
};

// DejaVu Sans where it has the letters of the language (a catalogue name as
// platform::UiLanguage() gives it, "" for English); else the sans-serif font
// fontconfig finds that covers it; DejaVu Sans when none does.
FontFile InterfaceFontFile(const std::string& language);

}  // namespace platform::backend
