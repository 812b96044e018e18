// SPDX-License-Identifier: GPL-3.0-or-later
// The application: the main window, the instance, and the display mode that
// it switches when the window exists and restores when it goes.
#pragma once

#include "app/window_template.h"
#include "graphics/display_mode.h"

class CApplication {
 public:
  CApplication(WNDPROC procedure, LPCSTR className, LPCSTR title, HINSTANCE instance, int showCommand,
               int largeIconId, int smallIconId, int width, int height, DWORD style);
  CApplication(const CApplication&) = delete;
  CApplication& operator=(const CApplication&) = delete;
  virtual ~CApplication();

  HWND getHWnd() const { return m_mainWindow.window; }
  HINSTANCE getInstance() const { return m_instance; }

 private:
  WindowTemplate m_mainWindow{};
  HINSTANCE m_instance{nullptr};
  CDisplayMode m_display{};
};

// Set once the construction has returned, so nothing that runs during
// WM_CREATE may use it.
extern CApplication* theApplication;
