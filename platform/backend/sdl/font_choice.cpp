// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/font_choice.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform::backend {
namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig's name of a language: "pt_BR" -> "pt-br".
std::string FontconfigLanguage(std::string language) {
  std::replace(language.begin(), language.end(), '_', '-');
  // tolower is undefined for negative values, hence the step through unsigned char.
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return language;
}

// A font that lists no languages counts as not covering. Otherwise an exact match will do, and so
// will the same language for another territory, unless the wanted name begins with "zh". The
// language set still belongs to the pattern, so it is not freed here.
bool Covers(FcPattern* font, const FcChar8* language) {
  FcLangSet* languages = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch) return false;
  // A font of the language for another country ("zh-tw" for "zh-cn") would draw other letters.
  return FcLangSetHasLang(languages, language) == FcLangEqual ||
         (FcLangSetHasLang(languages, language) == FcLangDifferentTerritory &&
          std::string{reinterpret_cast<const char*>(language)}.rfind("zh", 0) != 0);
}

// The fonts fontconfig offers for the family and language, best first.
std::unique_ptr<FcFontSet, FontSetDeleter> Sorted(FcConfig* config, const char* family, const FcChar8* language) {
  Pattern pattern{FcPatternCreate()};
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(pattern.get(), FC_LANG, language);
  // Both substitutions must come before the sort: the first applies the configuration's rules,
  // such as aliases for "sans-serif", and the second fills in the properties left unset.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  // FcFalse keeps fonts that add no new characters to those ranked before them; a trimmed list
  // could lack the very face looked for.
  return std::unique_ptr<FcFontSet, FontSetDeleter>{FcFontSort(config, pattern.get(), FcFalse, nullptr, &result)};
}

}  // namespace

FontFile InterfaceFontFile(const std::string& language) {
  const FontFile dejaVu{kDejaVuSans, 0};
  if (language.empty()) return dejaVu;
  // This configuration is the function's own, so every path after this point has to reach
  // FcConfigDestroy.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return dejaVu;
  const std::string name = FontconfigLanguage(language);
  // Points into `name`, which must stay alive and unchanged through both rounds.
  const auto* wanted = reinterpret_cast<const FcChar8*>(name.c_str());
  FontFile chosen = dejaVu;
  bool found = false;
  for (const char* family : {"DejaVu Sans", "sans-serif"}) {
    auto fonts = Sorted(config, family, wanted);
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
      FcPattern* font = fonts->fonts[i];
      FcChar8* file = nullptr;
      FcChar8* fontFamily = nullptr;
      int index = 0;
      // Fonts that do not cover the language are skipped before the family is looked at. So the
      // first round succeeds only if the best covering font is DejaVu Sans; any other covering
      // font ends that round, and the second starts again with "sans-serif".
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !Covers(font, wanted)) continue;
      // The first round takes DejaVu Sans only; the second whatever fontconfig ranks first.
      if (std::string{family} == "DejaVu Sans" &&
          (FcPatternGetString(font, FC_FAMILY, 0, &fontFamily) != FcResultMatch ||
           std::string{reinterpret_cast<const char*>(fontFamily)} != "DejaVu Sans"))
        break;
      // The index stays 0, the first face, when the pattern has none.
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      // FontFile copies the path, since `file` points into the font set, which is freed at the end
      // of the round.
      chosen = FontFile{reinterpret_cast<const char*>(file), index};
      found = true;
    }
    if (found) break;
  }
  FcConfigDestroy(config);
  return chosen;
}

}  // namespace platform::backend
