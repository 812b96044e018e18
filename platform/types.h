// SPDX-License-Identifier: GPL-3.0-or-later
// Basic Win32 types, handles, structures and helper macros shared by every area
// of the layer. Sizes follow the 32-bit ABI where the program depends on them:
// LONG, DWORD and UINT stay 32 bits even in a 64-bit build.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK

// Fixes the widths that the message and handle code rests on. The plain integer types have the
// same size in every build, while WPARAM, LPARAM, LRESULT and the _PTR types grow with the
// pointer, so a pointer can travel inside a message. The packing macros join two 16-bit halves
// into one such value, and the LOWORD and HIWORD family takes them apart again.
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int32_t INT;
typedef int32_t BOOL;
typedef uint32_t UINT;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef uint32_t ULONG;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef float FLOAT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t DWORD_PTR;
typedef int32_t HRESULT;
typedef DWORD COLORREF;
typedef WORD ATOM;

typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are opaque tokens (see platform/common/handle_table.h), typed like
// Windows' STRICT handles so the compiler keeps the kinds apart.
#define GUMLEAF_DECLARE_HANDLE(name) \
  struct name##__;                   \
  typedef struct name##__* name

// As a plain void pointer this accepts any of the typed handles below without a cast; the way back
// needs one.
typedef void* HANDLE;
typedef HANDLE* LPHANDLE;
typedef void* HGDIOBJ;
GUMLEAF_DECLARE_HANDLE(HWND);
GUMLEAF_DECLARE_HANDLE(HINSTANCE);
GUMLEAF_DECLARE_HANDLE(HDC);
GUMLEAF_DECLARE_HANDLE(HBITMAP);
GUMLEAF_DECLARE_HANDLE(HBRUSH);
GUMLEAF_DECLARE_HANDLE(HPEN);
GUMLEAF_DECLARE_HANDLE(HFONT);
GUMLEAF_DECLARE_HANDLE(HRGN);
GUMLEAF_DECLARE_HANDLE(HPALETTE);
GUMLEAF_DECLARE_HANDLE(HICON);
GUMLEAF_DECLARE_HANDLE(HMENU);
GUMLEAF_DECLARE_HANDLE(HRSRC);
GUMLEAF_DECLARE_HANDLE(HMIDIOUT);
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef HANDLE HGLOBAL;

#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

#define LOWORD(x) ((WORD)((DWORD_PTR)(x) & 0xFFFF))
#define HIWORD(x) ((WORD)(((DWORD_PTR)(x) >> 16) & 0xFFFF))
#define LOBYTE(x) ((BYTE)((DWORD_PTR)(x) & 0xFF))
#define MAKELONG(lo, hi) ((LONG)(((WORD)((DWORD_PTR)(lo) & 0xFFFF)) | ((DWORD)((WORD)((DWORD_PTR)(hi) & 0xFFFF))) << 16))
// The step through DWORD keeps the upper half of a 64-bit value zero: MAKELONG(0, 0x8000) is a
// negative LONG, and widening it directly would fill the upper 32 bits with ones.
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELRESULT(lo, hi) ((LRESULT)(DWORD)MAKELONG(lo, hi))
// The cast to short restores the sign that LOWORD drops: 0xFFFF gives -1, not 65535, as needed for
// points left of the client area.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))

// Red is the lowest byte: RGB(1, 2, 3) is 0x00030201.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
// Tests that nothing is set above the low 16 bits, so a null pointer counts as an integer too.
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE;

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
