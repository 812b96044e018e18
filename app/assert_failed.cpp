// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/assert_failed.h"

#include <string>

#include "app/application.h"
#include "settings/album_settings.h"

void AssertFailed(const char* expression, const char* sourceFile, unsigned line) {
  std::string text = "at line " + std::to_string(line) + " in file " + sourceFile + ": \"" + expression +
                     "\": OK to continue.";
  if (albumSettings.EffectsOn()) MessageBeep(0);
  int answer = MessageBoxA(nullptr, text.c_str(), "ASSERTION FAILURE: Value tested to 0",
                           MB_TASKMODAL | MB_ICONHAND | MB_OKCANCEL);
  if (answer != IDOK && theApplication) DestroyWindow(theApplication->getHWnd());
}
