// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/album_settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/win32.h"
#include "settings/file_catalogue.h"
#include "settings/texts.h"

AlbumSettings albumSettings;

namespace {

constexpr char ProgramName[] = "gumleaf5";
// A school's computers set this file up for every user; tests point elsewhere.
constexpr char SystemFileVariable[] = "GUMLEAF5_SYSTEM_CONFIG";
constexpr char SystemFile[] = "/etc/gumleaf5.conf";
constexpr char UserFileName[] = "gumleaf5.conf";

std::string HelpText() {
  return LoadText(IDS_HELP_USAGE) + "\n" + LoadText(IDS_HELP_OPTIONS) + LoadText(IDS_HELP_MORE_OPTIONS) + "\n" +
         LoadText(IDS_HELP_PARENT_COMMANDS) + LoadText(IDS_HELP_RESTORE_A_VERSION) + "\n" + LoadText(IDS_HELP_SETTINGS_FILES);
}

// A settings file is a few short lines; anything much larger is no settings
// file, and is refused without being read whole.
constexpr size_t LongestFile = 64 * 1024;
constexpr size_t LongestLine = 1024;

// Returns a view into text, which must outlive it. A line "  nosound\r" becomes "nosound", so
// files with CRLF line ends work too.
std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The length of the UTF-8 sequence at the start of `text` when it is a whole,
// valid one for a printable character (no C1 control), else 0.
size_t PrintableSequence(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || text.size() < length) return 0;
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return code < 0xA0 ? 0 : length;
}

// Text from outside as it may reach a terminal: control characters (escape
// sequences, NULs, C1 controls) and bytes that are no UTF-8 are shown as
// \xNN, and a backslash as two, so nothing in it acts on the terminal.
std::string Printable(std::string_view text) {
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      if (c == '\\') shown += '\\';
      shown += static_cast<char>(c);
      ++i;
    } else if (const size_t length = c >= 0x80 ? PrintableSequence(text.substr(i)) : 0; length > 0) {
      shown.append(text.substr(i, length));
      i += length;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
      ++i;
    }
  }
  return shown;
}

SettingsOutcome Failure(std::string error) {
  return SettingsOutcome{false, 2, {}, std::string{ProgramName} + ": " + std::move(error) + "\n", {}};
}

// The file's bytes, at most one more than LongestFile. The layer opens only
// a regular file, and without blocking, so that a FIFO or a device at the
// name can't hold the start up. Empty `problem` and false: there is no file;
// else `problem` says why it can't be read, naming it as `shownPath`.
bool ReadSmallFile(const std::string& path, const std::string& shownPath, std::string& content, std::string& problem) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
    if (GetFileAttributesA(path.c_str()) == FILE_ATTRIBUTE_DIRECTORY)
      problem = FormatText(IDS_SETTINGS_IS_FOLDER, shownPath.c_str());
    else if (error == ERROR_ACCESS_DENIED)
      problem = FormatText(IDS_SETTINGS_NOT_PLAIN, shownPath.c_str());
    else
      problem = FormatText(IDS_SETTINGS_CANNOT_OPEN, shownPath.c_str(), static_cast<unsigned>(error));
    return false;
  }
  content.resize(LongestFile + 1);
  DWORD filled = 0;
  for (DWORD got = 1; got > 0 && filled < content.size(); filled += got) {
    if (!ReadFile(file, content.data() + filled, static_cast<DWORD>(content.size()) - filled, &got, nullptr)) {
      problem = FormatText(IDS_SETTINGS_CANNOT_READ, shownPath.c_str(), static_cast<unsigned>(GetLastError()));
      break;
    }
  }
  content.resize(filled);
  CloseHandle(file);
  return problem.empty();
}

// An absent file is no error; one that is there but can't be read is, so that
// a school's restrictions never quietly fall away.
bool ApplyFile(const std::string& path, AlbumSettings& settings, SettingsOutcome& outcome) {
  const std::string shownPath = Printable(path);
  std::string content, problem;
  if (!ReadSmallFile(path, shownPath, content, problem)) {
    if (!problem.empty()) outcome = Failure(problem);
    return problem.empty();
  }
  const std::string_view text{content};
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    ++number;
    const size_t newline = text.find('\n', start);
    const size_t end = newline == std::string_view::npos ? text.size() : newline;
    // A line too long is named by its number alone, also when only its start
    // was read; any other line cut off by the read's limit is not judged.
    if (end - start > LongestLine) {
      outcome = Failure(FormatText(IDS_SETTINGS_LINE_TOO_LONG, shownPath.c_str(), number));
      return false;
    }
    if (newline == std::string_view::npos && content.size() > LongestFile) break;
    const std::string_view setting = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (setting.empty() || setting.front() == '#') continue;
    if (!ApplySetting(settings, setting)) {
      outcome = Failure(FormatText(IDS_SETTINGS_UNKNOWN_SETTING, shownPath.c_str(), number, Printable(setting).c_str()));
      return false;
    }
  }
  if (content.size() > LongestFile) {
    outcome = Failure(FormatText(IDS_SETTINGS_TOO_LARGE, shownPath.c_str()));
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
  else if (name == "nopad") settings.gamePads = false;
  else if (name == "pad") settings.gamePads = true;
  else return false;
  return true;
}

namespace {

bool TakesValue(const std::vector<std::string>& arguments, size_t i) {
  return i + 1 < arguments.size() && !arguments[i + 1].starts_with("--");
}

// The page of "--page-history N" or "--restore-page N"; 0 when N is no page.
int PageNumber(const std::string& text) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int page = std::stoi(text);
  return page >= PageSaveFiles.FirstNumber() && page < PageSaveFiles.FirstNumber() + NumberOfPages ? page : 0;
}

// A version's name is the time it was kept, as --page-history lists it.
bool LooksLikeVersionName(const std::string& text) {
  return !text.empty() && text.size() <= 32 && text.find_first_not_of("0123456789T-") == std::string::npos;
}

// Reads --page-history, --restore-page and --version TIME at `i`; false when
// the argument is none of them.
bool ReadPageCommand(const std::vector<std::string>& arguments, size_t& i, PageCommand& command,
                     SettingsOutcome& outcome) {
  const std::string& argument = arguments[i];
  const bool history = argument == "--page-history";
  if (history || argument == "--restore-page") {
    const int page = TakesValue(arguments, i) ? PageNumber(arguments[i + 1]) : 0;
    if (page == 0) {
      outcome = Failure(FormatText(IDS_NEEDS_PAGE_NUMBER, argument.c_str(), NumberOfPages));
    } else if (command.kind != PageCommand::Kind::None) {
      outcome = Failure(LoadText(IDS_ONE_PAGE_COMMAND));
    } else {
      command.kind = history ? PageCommand::Kind::ListVersions : PageCommand::Kind::Restore;
      command.page = page;
    }
    ++i;
    return true;
  }
  if (argument == "--version" && TakesValue(arguments, i)) {
    if (!LooksLikeVersionName(arguments[i + 1]))
      outcome = Failure(FormatText(IDS_NO_VERSION_NAMED, Printable(arguments[i + 1]).c_str()));
    else
      command.version = arguments[i + 1];
    ++i;
    return true;
  }
  return false;
}

}  // namespace

SettingsOutcome ReadSettings(const std::vector<std::string>& files, const std::vector<std::string>& arguments,
                             AlbumSettings& settings) {
  // --help and --version answer without looking at anything else; a
  // --version followed by a time names a page's version instead.
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--help") return SettingsOutcome{false, 0, HelpText(), {}, {}};
    if (arguments[i] == "--version" && TakesValue(arguments, i)) ++i;
    else if (arguments[i] == "--version") return SettingsOutcome{false, 0, "Gumleaf 5 " GUMLEAF_VERSION "\n", {}, {}};
  }
  SettingsOutcome outcome;
  for (const std::string& file : files)
    if (!ApplyFile(file, settings, outcome)) return outcome;
  PageCommand command;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (ReadPageCommand(arguments, i, command, outcome)) {
      if (!outcome.run) return outcome;
      continue;
    }
    const std::string_view name = std::string_view{argument}.substr(argument.starts_with("--") ? 2 : 0);
    if (!argument.starts_with("--") || !ApplySetting(settings, name)) {
      SettingsOutcome failure = Failure(FormatText(IDS_UNKNOWN_OPTION, Printable(argument).c_str()));
      failure.error += LoadText(IDS_TRY_HELP) + "\n";
      return failure;
    }
  }
  if (!command.version.empty() && command.kind != PageCommand::Kind::Restore)
    return Failure(LoadText(IDS_VERSION_NEEDS_RESTORE));
  outcome.pageCommand = std::move(command);
  return outcome;
}

std::vector<std::string> SettingsFilePaths() {
  std::vector<std::string> paths;
  const char* system = std::getenv(SystemFileVariable);
  // A variable that is set but empty counts as unset.
  paths.push_back(system && system[0] ? system : SystemFile);
  // Relative values are to be ignored, as the XDG base directories say.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    paths.push_back(std::string{config} + "/" + UserFileName);
  else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    paths.push_back(std::string{home} + "/.config/" + UserFileName);
  // The system's file stands first so that the user's, applied later, wins. With no absolute path
  // in XDG_CONFIG_HOME or HOME, the system's is the only one.
  return paths;
}
