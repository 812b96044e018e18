// SPDX-License-Identifier: GPL-3.0-or-later
// What a parent or a school chose for this run: read once at entry, from the
// settings files and the command line, and consulted where each one matters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class WindowMode { FullScreen, Windowed };
enum class SoundLevel { Everything, EffectsOnly, Silent };

struct AlbumSettings {
  WindowMode window{WindowMode::FullScreen};
  SoundLevel sound{SoundLevel::Everything};
  bool printing{true};
  bool quitting{true};
  bool gamePads{true};

  bool EffectsOn() const { return sound != SoundLevel::Silent; }
  bool MusicOn() const { return sound == SoundLevel::Everything; }
};

extern AlbumSettings albumSettings;

// Sets the one setting named ("windowed", "nosound", ...); false when there
// is no such setting.
bool ApplySetting(AlbumSettings& settings, std::string_view name);

// A parent's command on a page's kept versions, run instead of the album:
// --page-history N lists them, --restore-page N [--version TIME] brings one back.
struct PageCommand {
  enum class Kind { None, ListVersions, Restore };
  Kind kind{Kind::None};
  int page{0};
  std::string version;  // empty: the version before the newest change
};

// What the entry does after reading the settings: run the album (or the
// page command), or print `output` (the help, the version) or `error` and
// end with `exitCode`.
struct SettingsOutcome {
  bool run{true};
  int exitCode{0};
  std::string output;
  std::string error;
  PageCommand pageCommand;
};

// Applies the settings files in order (a missing file is skipped), then the
// command-line arguments, each later one winning over an earlier one.
SettingsOutcome ReadSettings(const std::vector<std::string>& files, const std::vector<std::string>& arguments,
                             AlbumSettings& settings);

// The system's file, then the user's.
std::vector<std::string> SettingsFilePaths();
