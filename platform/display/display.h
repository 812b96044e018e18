// SPDX-License-Identifier: GPL-3.0-or-later
// DirectDraw, as far as a program uses it to switch the display to its own
// size in exclusive full screen and back: no surfaces, no palettes.
#pragma once

#include "platform/types.h"

#define DD_OK 0
#define DDERR_GENERIC ((HRESULT)0x80004005)
#define DDERR_INVALIDPARAMS ((HRESULT)0x80070057)
#define DDERR_INVALIDMODE ((HRESULT)0x88760078)
#define DDERR_NOEXCLUSIVEMODE ((HRESULT)0x887600E1)

#define DDSCL_FULLSCREEN 0x00000001
#define DDSCL_EXCLUSIVE 0x00000010

struct GUID {
  DWORD data1;
  WORD data2;
  WORD data3;
  BYTE data4[8];
};

// The version-1 interface, reduced to the mode switch.
struct IDirectDraw {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  // The three-argument form: width, height, bits per pixel.
  virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
  virtual HRESULT RestoreDisplayMode() = 0;

 protected:
  ~IDirectDraw() = default;
};
typedef IDirectDraw* LPDIRECTDRAW;

// Only the default display (a null GUID) and no outer object.
HRESULT DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, void* outer);
