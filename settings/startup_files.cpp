// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/startup_files.h"

#include <string>

#include "pages/file_manager.h"
#include "pages/rescue_place.h"
#include "settings/directories.h"
#include "settings/file_check.h"
#include "settings/log.h"
#include "settings/texts.h"

// Prepares the directories, then checks the data files and reports the first one missing. The
// first log line can come before the directory is read, because "log.txt" is opened relative to
// the current directory.
bool RunStartupFileSteps(HWND window) {
  WriteLog("WM_Create");
  ReadApplicationDirectory();
  CFileManager files{1};
  files.CheckForAndCreateDirectory("save5");
  WriteLog("WM_Create %s", "");
  std::string directory;
  files.MakeFullPath(directory, "");
  WriteLog("WM_Create %s", directory.c_str());
  WriteLog("CCheckFile CheckMissingFiles.");
  CCheckFile check{directory};
  if (!check.m_missing) return true;

  // The temporary path string lives until FormatText returns, and the result is a string of its
  // own.
  const std::string text = FormatText(IDS_MISSING_FILE, WholePath(ToHostPath(check.m_missingFile)).c_str());
  MessageBoxA(window, text.c_str(), LoadText(IDS_ERROR_CAPTION).c_str(), MB_ICONWARNING);
  return false;
}
