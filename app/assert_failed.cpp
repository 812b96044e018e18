// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/assert_failed.h"

#include <string>

#include "app/application.h"
#include "settings/album_settings.h"
#include "settings/texts.h"

// Reports a failed assertion in a message box without an owner window, so it also works before the
// main window exists. OK returns to the caller; another answer destroys the main window, whose
// WM_DESTROY posts the quit message.
void AssertFailed(const char* expression, const char* sourceFile, unsigned line) {
  const std::string text = FormatText(IDS_ASSERT_TEXT, line, sourceFile, expression);
  if (albumSettings.EffectsOn()) MessageBeep(0);
  int answer = MessageBoxA(nullptr, text.c_str(), LoadText(IDS_ASSERT_CAPTION).c_str(),
                           MB_TASKMODAL | MB_ICONHAND | MB_OKCANCEL);
  if (answer != IDOK && theApplication) DestroyWindow(theApplication->getHWnd());
}
