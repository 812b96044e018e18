// SPDX-License-Identifier: GPL-3.0-or-later
// Window longs and procedure tokens: a GWL_WNDPROC value must fit a 32-bit
// LONG, so procedures are handed out as tokens that CallWindowProcA and
// SetWindowLongA turn back into code addresses.
#include <map>

#include "platform/common/handle_table.h"
#include "platform/common/never_destroyed.h"
#include "platform/kernel/kernel.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"
#include "platform/win32_extensions.h"

namespace platform::user {
namespace {

struct ProcedureEntry {
  WNDPROC procedure;
};

using Procedures = HandleTable<ProcedureEntry, TableAccess::UiThreadOnly>;

// The forward table, from token to procedure; TokensByProcedure is its reverse, and ProcedureToken
// fills both together.
Procedures& ProcedureTable() {
  static NeverDestroyed<Procedures> table{HandleKind::WindowProcedure};
  return *table;
}

// Lets a procedure keep one token for good: tokens can be compared, and repeated GetWindowLongA
// calls do not make the table grow.
std::map<WNDPROC, LONG>& TokensByProcedure() {
  static NeverDestroyed<std::map<WNDPROC, LONG>> tokens;
  return *tokens;
}

}  // namespace

LONG ProcedureToken(WNDPROC procedure) {
  if (procedure == nullptr) return 0;
  auto& tokens = TokensByProcedure();
  auto found = tokens.find(procedure);
  if (found != tokens.end()) return found->second;
  LONG token = static_cast<LONG>(ProcedureTable().Add(std::make_unique<ProcedureEntry>(ProcedureEntry{procedure})));
  tokens.emplace(procedure, token);
  return token;
}

// A token, or (where a LONG can hold one) the address of a procedure itself.
WNDPROC ProcedureFromValue(LONG_PTR value) {
  // Zero stands for no procedure in both directions, matching ProcedureToken.
  if (value == 0) return nullptr;
  // The table is asked with the low 32 bits only, so the second test checks that nothing was cut
  // off: 0x100000005 would look up 5, but 5 is not the full value, and it is taken as an address
  // instead.
  if (ProcedureEntry* entry = ProcedureTable().Get(static_cast<uint32_t>(value));
      entry && static_cast<LONG_PTR>(static_cast<uint32_t>(value)) == value)
    return entry->procedure;
  return reinterpret_cast<WNDPROC>(value);
}

namespace {

// Turns a byte offset into a slot: with three slots, 8 gives the third, 12 is past the end, and 6
// is refused because it is not a multiple of four. A negative index that matched no GWL_ case also
// ends here as null.
LONG* ExtraSlot(Window& window, int index) {
  if (index < 0 || index % 4 != 0) return nullptr;
  size_t slot = static_cast<size_t>(index) / 4;
  return slot < window.extra.size() ? &window.extra[slot] : nullptr;
}

LONG SetLong(HWND hwnd, int index, LONG_PTR value) {
  Window* window = ValidWindow(hwnd);
  if (!window) return 0;
  LONG previous = 0;
  switch (index) {
    case GWL_WNDPROC: {
      // Resolved before the window is touched, so a null procedure leaves the old one in place.
      WNDPROC procedure = ProcedureFromValue(value);
      if (!procedure) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      // The caller gets a token for the old procedure, which it can hand to CallWindowProcA to
      // pass messages on.
      previous = ProcedureToken(window->procedure);
      window->procedure = procedure;
      return previous;
    }
    case GWL_HINSTANCE:
      previous = static_cast<LONG>(TokenOf(window->instance));
      window->instance = HandleOf<HINSTANCE>(static_cast<uint32_t>(value));
      return previous;
    case GWL_ID:
      previous = window->id;
      window->id = static_cast<LONG>(value);
      return previous;
    case GWL_STYLE:
      previous = static_cast<LONG>(window->style);
      window->style = static_cast<DWORD>(value);
      // The new style may have switched WS_VISIBLE on without a ShowWindow call.
      NoteWindowsMayBePaintable();
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG>(window->exStyle);
      window->exStyle = static_cast<DWORD>(value);
      return previous;
    case GWL_USERDATA:
      previous = static_cast<LONG>(window->userData);
      // Stored at full pointer width, while the LONG that is returned carries only the low 32
      // bits.
      window->userData = value;
      return previous;
    case GWL_HWNDPARENT:
      // A child has a parent and no owner, so the change is refused with ERROR_INVALID_PARAMETER,
      // although GetWindowLongA does report the parent for this index.
      if (window->IsChild()) break;
      previous = static_cast<LONG>(TokenOf(window->owner));
      window->owner = HandleOf<HWND>(static_cast<uint32_t>(value));
      return previous;
    default:
      if (LONG* slot = ExtraSlot(*window, index)) {
        previous = *slot;
        *slot = static_cast<LONG>(value);
        return previous;
      }
      break;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

}  // namespace
}  // namespace platform::user

using namespace platform;
using namespace platform::user;

// Zero may be a real value or a failure; an error code is set only on the failing paths.
LONG GetWindowLongA(HWND hwnd, int index) {
  Window* window = ValidWindow(hwnd);
  if (!window) return 0;
  switch (index) {
    case GWL_WNDPROC: return ProcedureToken(window->procedure);
    case GWL_HINSTANCE: return static_cast<LONG>(TokenOf(window->instance));
    case GWL_ID: return window->id;
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    case GWL_USERDATA: return static_cast<LONG>(window->userData);
    case GWL_HWNDPARENT:
      // One index serves both relations: the parent of a child, the owner of a top-level window.
      return static_cast<LONG>(TokenOf(window->IsChild() ? window->parent : window->owner));
    default:
      if (LONG* slot = ExtraSlot(*window, index)) return *slot;
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) { return SetLong(hwnd, index, value); }
// Takes a full-width value, so a pointer can go into GWL_USERDATA uncut.
LONG SetWindowLongA(HWND hwnd, int index, LONG_PTR value) { return SetLong(hwnd, index, value); }
// Accepts a code address directly; ProcedureFromValue returns it as it is when it matches no
// token.
LONG SetWindowLongA(HWND hwnd, int index, WNDPROC procedure) {
  return SetLong(hwnd, index, reinterpret_cast<LONG_PTR>(procedure));
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The argument may be a token cast to WNDPROC, which must not be called before it has been
  // turned back into an address.
  WNDPROC target = ProcedureFromValue(reinterpret_cast<LONG_PTR>(procedure));
  if (!target) return 0;
  return target(hwnd, message, wParam, lParam);
}

int GetDlgCtrlID(HWND hwnd) {
  Window* window = ValidWindow(hwnd);
  return window && window->IsChild() ? window->id : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* window = ValidWindow(dialog);
  if (!window) return nullptr;
  // Searches direct children only, topmost first, so with duplicate ids the one highest in z-order
  // wins.
  for (HWND child : window->children)
    if (Window* c = FindWindowRecord(child); c && c->id == id) return child;
  return nullptr;
}
