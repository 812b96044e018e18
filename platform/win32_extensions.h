// SPDX-License-Identifier: GPL-3.0-or-later
// What this layer adds to Win32 so that a Win32 program runs unchanged on a
// Linux host in a 64-bit build: the one path conversion, standard file streams
// on files the layer holds open, the section shared by every instance, window
// procedures as 64-bit values, game pads, and the 32-bit sizes of records the program
// fills in. Reached through platform/win32.h like the rest of the face.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/types.h"
#include "platform/user/user.h"

// ---- Host paths ----------------------------------------------------------------

// The one conversion every path takes on its way to the operating system:
// backslashes become slashes. The program's names ("\data5\s0101.dat") stay
// as they are everywhere else; file streams it opens itself take their names
// through this too.
std::string ToHostPath(std::string_view path);

// A name under which a standard file stream reaches exactly the file that the
// handle holds open, whatever its own name points at by then; valid while the
// handle is open. Empty for a handle that is no open file.
std::string StreamPathOfFile(HANDLE file);

// ---- Private folders ---------------------------------------------------------------

// The folder `name` (one component) in `base` (an absolute host path), when it
// is a real folder of the user's, not a link, that no one else may write;
// else empty. With `create` it is made (mode 0700) when missing, with the
// missing folders on the way to `base`, but only inside folders of the user's
// own (or, for `name` alone, a sticky folder such as /tmp).
std::string PrivateUserFolder(const std::string& base, const std::string& name, bool create);

// The layer's folder of this user for what lives only as long as the session:
// $XDG_RUNTIME_DIR/gumleaf, or /tmp/gumleaf-<uid>; empty when it can't be used
// (the reason is told once on standard error).
std::string UserRuntimeFolder();

// ---- The shared section ----------------------------------------------------------

// The 4 bytes shared by every process that holds the same named mutex, zero
// for the first of them (also after a previous holder crashed). FALSE when
// the handle is not a named mutex of this layer.
BOOL ReadSharedSection(HANDLE mutex, DWORD* value);
BOOL WriteSharedSection(HANDLE mutex, DWORD value);

// A variable in the section shared by all instances of the program. Until it
// is bound to the program's named mutex (and after that mutex is closed) it is
// an ordinary variable of this process, zero at start.
template <typename T>
class SharedSection {
  static_assert(sizeof(T) <= sizeof(void*), "the section holds one 32-bit value");

 public:
  void Bind(HANDLE namedMutex) { m_mutex = namedMutex; }

  operator T() const {
    DWORD value = m_local;
    if (m_mutex) ReadSharedSection(m_mutex, &value);
    return FromBits(value);
  }

  SharedSection& operator=(T value) {
    m_local = ToBits(value);
    if (m_mutex) WriteSharedSection(m_mutex, m_local);
    return *this;
  }

 private:
  static DWORD ToBits(T value) {
    if constexpr (std::is_pointer_v<T>)
      return static_cast<DWORD>(reinterpret_cast<uintptr_t>(value));
    else
      return static_cast<DWORD>(value);
  }
  static T FromBits(DWORD bits) {
    if constexpr (std::is_pointer_v<T>)
      return reinterpret_cast<T>(static_cast<uintptr_t>(bits));
    else
      return static_cast<T>(bits);
  }

  HANDLE m_mutex{nullptr};
  DWORD m_local{0};
};

// ---- Window procedures -------------------------------------------------------------

// A procedure for GWL_WNDPROC, given as itself or as its LONG_PTR value: a
// 64-bit code address does not fit the LONG of SetWindowLongA.
LONG SetWindowLongA(HWND hwnd, int index, LONG_PTR value);
LONG SetWindowLongA(HWND hwnd, int index, WNDPROC procedure);

// ---- Game pads -----------------------------------------------------------------------

// A game pad moves the pointer (the left stick, the d-pad) and presses its
// buttons (A the left, B the right) and a few keys (the shoulder buttons Page
// Up and Page Down, Start Q). On unless turned off; callable before the
// screen opens.
void UseGamePads(BOOL enabled);

// ---- The interface language ----------------------------------------------------------

// The catalogue name of the language the layer speaks ("de", "pt_BR"; "" for
// English), decided once from the environment. A program that keeps things of
// its own per language (pictures with words) picks them by this name, so that
// they always agree with the layer's texts.
const std::string& UiLanguageName();

// ---- 32-bit record sizes -------------------------------------------------------------

// What the 32-bit program writes into PRINTDLGA.lStructSize and
// DOCINFOA.cbSize; the layer's own sizeof is accepted as well.
#define PRINTDLGA_WIN32_SIZE 66
#define DOCINFOA_WIN32_SIZE 20
