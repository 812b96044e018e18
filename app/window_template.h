// SPDX-License-Identifier: GPL-3.0-or-later
// A plain description of one window: its class, the arguments of its
// creation, and its handle once created.
#pragma once

#include "platform/win32.h"

struct WindowCreateParams {
  DWORD exStyle;
  LPCSTR className;
  LPCSTR windowName;
  DWORD style;
  int x;
  int y;
  int width;
  int height;
  HWND parent;
  HMENU menu;
  HINSTANCE instance;
  LPVOID param;
};

class WindowTemplate {
 public:
  void InitClass(WNDPROC procedure, LPCSTR className, HINSTANCE instance);
  void InitCreateParams(LPCSTR className, HINSTANCE instance, HWND parent);
  HWND Create(LPCSTR windowName);

  WNDCLASSEXA windowClass{};
  WindowCreateParams createParams{};
  HWND window{nullptr};
};

// The page window: a child of the main window that shows the page.
class ChildWindowTemplate : public WindowTemplate {
 public:
  ChildWindowTemplate(WNDPROC procedure, LPCSTR className, HINSTANCE instance, int x, int y, int width, int height,
                      HWND parent);
};
