// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/language_pictures.h"

#include <cstring>
#include <string_view>

#include "platform/win32.h"
#include "settings/directories.h"
#include "settings/file_catalogue.h"

namespace {

constexpr std::string_view DataFolder = "\\data5\\";

// The language's copy of a data5 name, whether or not it is there.
std::string InLanguageFolder(const std::string& name, const std::string& language) {
  // The cut is one character shorter than the prefix, so its closing backslash stays as the
  // separator: "\data5\b0015.dat" with "de" becomes "\data5\" + "de" + "\b0015.dat".
  return std::string{DataFolder} + language + name.substr(DataFolder.size() - 1);
}

// The name must bring its own leading backslash, as none is added; a directory of that name
// doesn't count.
bool IsFile(const std::string& name) {
  const DWORD attributes = GetFileAttributesA((ApplicationDirectory + name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::string PictureInLanguage(const std::string& name) {
  const std::string& language = UiLanguageName();
  // The prefix test also protects InLanguageFolder, whose substr throws on a name of fewer than 6
  // characters.
  if (language.empty() || name.compare(0, DataFolder.size(), DataFolder) != 0) return name;
  std::string translated = InLanguageFolder(name, language);
  return IsFile(translated) ? translated : name;
}

std::string DialogPictureInLanguage(const char* resource) {
  const std::string& language = UiLanguageName();
  // An integer resource is a number in place of a pointer, so strcmp must never see it.
  if (language.empty() || IS_INTRESOURCE(resource)) return {};
  for (const DialogPictureFile& picture : DialogPictureFiles)
    if (std::strcmp(picture.resource, resource) == 0) {
      std::string translated = InLanguageFolder(picture.file, language);
      return IsFile(translated) ? translated : std::string{};
    }
  return {};
}
