// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/album_settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

AlbumSettings albumSettings;

namespace {

constexpr char ProgramName[] = "gumleaf5";
// A school's computers set this file up for every user; tests point elsewhere.
constexpr char SystemFileVariable[] = "GUMLEAF5_SYSTEM_CONFIG";
constexpr char SystemFile[] = "/etc/gumleaf5.conf";
constexpr char UserFileName[] = "gumleaf5.conf";

constexpr char HelpText[] =
    "Usage: gumleaf5 [OPTION]...\n"
    "Gumleaf 5, a sticker album for young children.\n"
    "\n"
    "  --windowed     a 1024 x 768 window instead of the full screen\n"
    "  --fullscreen   the full screen (the default)\n"
    "  --nosound      no sound effects and no song\n"
    "  --nomusic      the sound effects without the song\n"
    "  --sound        the sound effects and the song (the default)\n"
    "  --noprint      the Print button and P do nothing\n"
    "  --print        printing as usual (the default)\n"
    "  --noquit       Bye, Q and Alt+F4 do not end the album; Ctrl+Shift+Q does\n"
    "  --quit         Bye, Q and Alt+F4 end the album (the default)\n"
    "  --help         show this help and end\n"
    "  --version      show the version and end\n"
    "\n"
    "The same settings, one a line without the dashes, may stand in\n"
    "/etc/gumleaf5.conf for every user and in $XDG_CONFIG_HOME/gumleaf5.conf\n"
    "(~/.config/gumleaf5.conf) for one user. The user's file wins over the\n"
    "system's, the command line over both. Lines starting with # are comments.\n";

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

SettingsOutcome Failure(std::string error) {
  return SettingsOutcome{false, 2, {}, std::string{ProgramName} + ": " + std::move(error) + "\n"};
}

// An absent file is no error; one that is there but can't be read is, so that
// a school's restrictions never quietly fall away.
bool ApplyFile(const std::string& path, AlbumSettings& settings, SettingsOutcome& outcome) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return true;
  std::ifstream in;
  if (!std::filesystem::is_directory(status)) in.open(path);
  if (!in.is_open()) {
    outcome = Failure("cannot read " + path);
    return false;
  }
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string_view setting = Trimmed(line);
    if (setting.empty() || setting.front() == '#') continue;
    if (!ApplySetting(settings, setting)) {
      outcome = Failure(path + " line " + std::to_string(number) + ": unknown setting \"" + std::string{setting} +
                        "\"");
      return false;
    }
  }
  if (in.bad()) {
    outcome = Failure("cannot read " + path);
    return false;
  }
  return true;
}

}  // namespace

bool ApplySetting(AlbumSettings& settings, std::string_view name) {
  if (name == "windowed") settings.window = WindowMode::Windowed;
  else if (name == "fullscreen") settings.window = WindowMode::FullScreen;
  else if (name == "nosound") settings.sound = SoundLevel::Silent;
  else if (name == "nomusic") settings.sound = SoundLevel::EffectsOnly;
  else if (name == "sound") settings.sound = SoundLevel::Everything;
  else if (name == "noprint") settings.printing = false;
  else if (name == "print") settings.printing = true;
  else if (name == "noquit") settings.quitting = false;
  else if (name == "quit") settings.quitting = true;
  else return false;
  return true;
}

SettingsOutcome ReadSettings(const std::vector<std::string>& files, const std::vector<std::string>& arguments,
                             AlbumSettings& settings) {
  // --help and --version answer without looking at anything else.
  for (const std::string& argument : arguments) {
    if (argument == "--help") return SettingsOutcome{false, 0, HelpText, {}};
    if (argument == "--version") return SettingsOutcome{false, 0, "Gumleaf 5 " GUMLEAF_VERSION "\n", {}};
  }
  SettingsOutcome outcome;
  for (const std::string& file : files)
    if (!ApplyFile(file, settings, outcome)) return outcome;
  for (const std::string& argument : arguments) {
    const std::string_view name = std::string_view{argument}.substr(argument.starts_with("--") ? 2 : 0);
    if (!argument.starts_with("--") || !ApplySetting(settings, name)) {
      SettingsOutcome failure = Failure("unknown option \"" + argument + "\"");
      failure.error += "Try \"gumleaf5 --help\" for the options.\n";
      return failure;
    }
  }
  return outcome;
}

std::vector<std::string> SettingsFilePaths() {
  std::vector<std::string> paths;
  const char* system = std::getenv(SystemFileVariable);
  paths.push_back(system && system[0] ? system : SystemFile);
  // Relative values are to be ignored, as the XDG base directories say.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    paths.push_back(std::string{config} + "/" + UserFileName);
  else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    paths.push_back(std::string{home} + "/.config/" + UserFileName);
  return paths;
}
