// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "settings/album_settings.h"

// Registers the window class, creates and shows the main window and, when the settings ask for
// full screen, switches the display, all within the constructor. The destructor gives the display
// mode back, so deleting the object is what ends full screen.
CApplication* theApplication{nullptr};

CApplication::CApplication(WNDPROC procedure, LPCSTR className, LPCSTR title, HINSTANCE instance, int showCommand,
                           int largeIconId, int smallIconId, int width, int height, DWORD style) {
  m_mainWindow.InitClass(procedure, className, instance);
  m_mainWindow.InitCreateParams(className, instance, nullptr);
  m_mainWindow.windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCE(largeIconId));
  m_mainWindow.windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCE(smallIconId));
  m_mainWindow.windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  // Registration copies the structure, so icons and background must be in it by now.
  RegisterClassExA(&m_mainWindow.windowClass);

  WindowCreateParams& params = m_mainWindow.createParams;
  params.x = 0;
  params.y = 0;
  params.width = width;
  params.height = height;
  params.style = style;
  // Creation sends WM_CREATE before it returns, so place, size and style are filled in first.
  m_mainWindow.Create(title);

  m_instance = instance;
  // The handle is null when WM_CREATE refused the creation by returning -1.
  if (m_mainWindow.window) ShowWindow(m_mainWindow.window, showCommand);
  if (albumSettings.window == WindowMode::FullScreen)
    m_display.SetFullScreenMode(m_mainWindow.window, width, height);
  // The title screen shows at once, not only after the music's start, which
  // spends about 160 ms preparing the MIDI device.
  if (m_mainWindow.window) UpdateWindow(m_mainWindow.window);
}

CApplication::~CApplication() { m_display.RestoreMode(); }
