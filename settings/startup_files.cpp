// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/startup_files.h"

#include <string>

#include "pages/file_manager.h"
#include "settings/directories.h"
#include "settings/file_check.h"
#include "settings/log.h"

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

  std::string text = "A file (" + check.m_missingFile + ") needed for Gumleaf is missing.";
  MessageBoxA(window, text.c_str(), "Error", MB_ICONWARNING);
  return false;
}
