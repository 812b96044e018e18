// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/common/ui_language.h"

#include "platform/win32_extensions.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace platform {
namespace {

// "de_DE.UTF-8@euro" -> "de_DE": the codeset and modifier say nothing of the language.
std::string WithoutCodesetAndModifier(std::string name) {
  // When neither mark is present, find_first_of gives npos and substr keeps the whole name.
  name = name.substr(0, name.find_first_of(".@"));
  return name;
}

bool IsCLocale(const std::string& name) { return name == "C" || name == "POSIX"; }

// The shipped catalogue an entry names, "" for English; false when it names none.
bool Match(const std::string& entry, std::span<const std::string> shipped, std::string& language) {
  // "pt_BR.UTF-8" gives the name "pt_BR" and the base "pt".
  const std::string name = WithoutCodesetAndModifier(entry);
  const std::string base = name.substr(0, name.find('_'));
  // A regional form such as "en_GB" counts as English too and ends the search, so entries after it
  // are not tried.
  if (base == "en") {
    language.clear();
    return true;
  }
  // The full name goes first, so a regional catalogue wins over the general one; `language` stays
  // untouched when neither is shipped.
  for (const std::string& candidate : {name, base}) {
    // An entry such as ".UTF-8" leaves an empty name, which must not be looked up.
    if (candidate.empty()) continue;
    if (std::find(shipped.begin(), shipped.end(), candidate) != shipped.end()) {
      language = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

// The span looks into a function-local static, so callers may keep it without copying the list.
std::span<const std::string> ShippedLanguages() {
  // The build passes po/LINGUAS as GUMLEAF_LANGUAGES, blank-separated.
  static const std::vector<std::string> languages = [] {
    std::vector<std::string> list;
    std::istringstream words{GUMLEAF_LANGUAGES};
    for (std::string word; words >> word;) list.push_back(word);
    return list;
  }();
  return languages;
}

std::string ChooseUiLanguage(const std::function<const char*(const char*)>& environment,
                             std::span<const std::string> shipped) {
  // An unset variable comes back as null, which std::string must not be given; unset and empty
  // then look alike to the fallbacks below.
  auto value = [&environment](const char* name) {
    const char* text = environment(name);
    return std::string{text ? text : ""};
  };
  std::string locale = value("LC_ALL");
  if (locale.empty()) locale = value("LC_MESSAGES");
  if (locale.empty()) locale = value("LANG");
  // This comes before LANGUAGE is read so that it can override it. "C.UTF-8" counts as well, but
  // an empty locale does not, and LANGUAGE is then still used.
  if (IsCLocale(WithoutCodesetAndModifier(locale))) return {};

  std::vector<std::string> entries;
  std::istringstream list{value("LANGUAGE")};
  for (std::string entry; std::getline(list, entry, ':');)
    if (!entry.empty()) entries.push_back(entry);
  // The locale goes last, as the fallback: LANGUAGE "fr:de" with the locale "pt_BR" is tried as
  // fr, de, pt_BR.
  if (!locale.empty()) entries.push_back(locale);

  std::string language;
  for (const std::string& entry : entries)
    if (Match(entry, shipped, language)) return language;
  return {};
}

const std::string& UiLanguage() {
  // Changes to the environment after the first call have no effect on the stored name.
  static const std::string language =
      ChooseUiLanguage([](const char* name) { return std::getenv(name); }, ShippedLanguages());
  return language;
}

bool UiLanguageIsRightToLeft() {
  static const bool rightToLeft = [] {
    const std::string& language = UiLanguage();
    // Only the part before the underscore is compared, so "ar_EG" counts as "ar"; the empty name
    // of English matches none.
    const std::string base = language.substr(0, language.find('_'));
    for (const char* written : {"ar", "fa", "he", "ps", "ur", "yi"})
      if (base == written) return true;
    return false;
  }();
  return rightToLeft;
}

}  // namespace platform

const std::string& UiLanguageName() { return platform::UiLanguage(); }
