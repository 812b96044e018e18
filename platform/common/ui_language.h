// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the user interface, decided once for the process the way
// Win32 decides a thread's UI language, from the environment as a Linux user
// sets it. Every part of the layer that shows words (string tables, fonts)
// asks here; none looks at the environment itself.
#pragma once

#include <functional>
#include <span>
#include <string>

namespace platform {

// The languages the album ships beyond English, as catalogue names ("de",
// "pt_BR", "zh_CN").
std::span<const std::string> ShippedLanguages();

// The catalogue name of the interface language, or "" for English (the
// neutral language). Decided at the first call.
const std::string& UiLanguage();

// Whether the interface language is written right to left (Arabic, Hebrew, ...).
bool UiLanguageIsRightToLeft();

// The decision itself, for any environment and set of languages: the entries
// of LANGUAGE (a colon-separated list) in order, then the locale (LC_ALL, else
// LC_MESSAGES, else LANG); the first that names English or a shipped language
// wins, "de_AT.UTF-8@euro" matching "de_AT" first and then "de". A locale of
// C or POSIX means English whatever LANGUAGE says, as gettext has it.
std::string ChooseUiLanguage(const std::function<const char*(const char*)>& environment,
                             std::span<const std::string> shipped);

}  // namespace platform
