// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_template.h"

// Describes a window in two parts, its class and its creation arguments, then creates it from
// them. InitClass and InitCreateParams reset their whole structure, so a caller's own values must
// be set after them. The class must be registered between InitClass and Create, since Create looks
// it up by name.
void WindowTemplate::InitClass(WNDPROC procedure, LPCSTR className, HINSTANCE instance) {
  windowClass = WNDCLASSEXA{};
  windowClass.cbSize = 48;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = className;
}

// Both users set their own style, position and size before creating.
void WindowTemplate::InitCreateParams(LPCSTR className, HINSTANCE instance, HWND parent) {
  createParams = WindowCreateParams{0,       className, nullptr, WS_OVERLAPPEDWINDOW | WS_MAXIMIZE,
                                    CW_USEDEFAULT, 0,   CW_USEDEFAULT, 0,
                                    parent,  nullptr,   instance, nullptr};
}

HWND WindowTemplate::Create(LPCSTR windowName) {
  createParams.windowName = windowName;
  const WindowCreateParams& p = createParams;
  // Messages sent during creation, such as WM_CREATE, arrive while the window member still has its
  // earlier value; on failure it becomes null.
  window = CreateWindowExA(p.exStyle, p.className, p.windowName, p.style, p.x, p.y, p.width, p.height, p.parent,
                           p.menu, p.instance, p.param);
  return window;
}

// Its own cursor is set on every WM_SETCURSOR, so the class cursor never shows.
ChildWindowTemplate::ChildWindowTemplate(WNDPROC procedure, LPCSTR className, HINSTANCE instance, int x, int y,
                                         int width, int height, HWND parent) {
  InitClass(procedure, className, instance);
  InitCreateParams(className, instance, parent);
  // Set after InitClass, which would clear it, and before registration, which copies the
  // structure.
  windowClass.hCursor = LoadCursorA(nullptr, IDC_HELP);
  RegisterClassExA(&windowClass);
  // Replaces the overlapped, maximized default outright. WS_VISIBLE shows the child without a
  // ShowWindow call, and x and y count from the parent's client area.
  createParams.style = WS_CHILD | WS_VISIBLE;
  createParams.x = x;
  createParams.y = y;
  createParams.width = width;
  createParams.height = height;
  Create(nullptr);
}
