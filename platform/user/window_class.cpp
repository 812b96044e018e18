// SPDX-License-Identifier: GPL-3.0-or-later
// The table of window classes.
#include <strings.h>

#include "platform/common/never_destroyed.h"
#include "platform/kernel/kernel.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

// Atoms count up from here, which keeps them apart from small integer resource numbers.
constexpr ATOM kFirstAtom = 0xC000;
// The 32-bit program writes 48; a 64-bit build of it writes its own sizeof.
constexpr UINT kWndClassExSize32 = 48;

// Windows keep plain pointers to their class, so each record sits in its own allocation and stays
// put when the vector grows.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
  static NeverDestroyed<std::vector<std::unique_ptr<WindowClass>>> classes;
  return *classes;
}

ATOM AddClass(const WNDCLASSEXA& wcx) {
  if (wcx.lpfnWndProc == nullptr || wcx.lpszClassName == nullptr ||
      (!IS_INTRESOURCE(wcx.lpszClassName) && wcx.lpszClassName[0] == '\0')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A number cannot serve as a new class's name; copying it into the string below would read it as
  // an address.
  if (IS_INTRESOURCE(wcx.lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The look-up ignores case, so "BUTTON" clashes with "Button".
  if (FindClass(wcx.lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_unique<WindowClass>();
  cls->name = wcx.lpszClassName;
  cls->style = wcx.style;
  cls->procedure = wcx.lpfnWndProc;
  cls->windowExtraBytes = wcx.cbWndExtra > 0 ? wcx.cbWndExtra : 0;
  cls->instance = wcx.hInstance;
  cls->icon = wcx.hIcon;
  cls->cursor = wcx.hCursor;
  cls->background = wcx.hbrBackground;
  // The first class gets 0xC000, the third 0xC002. Classes are not removed from the table, so the
  // count gives no atom twice.
  cls->atom = static_cast<ATOM>(kFirstAtom + Classes().size());
  ATOM atom = cls->atom;
  Classes().push_back(std::move(cls));
  return atom;
}

}  // namespace

const WindowClass* FindClass(LPCSTR name) {
  if (name == nullptr) return nullptr;
  // Done before the search, so that predefined classes are found even if the program has
  // registered none.
  RegisterPredefinedClasses();
  for (const auto& cls : Classes()) {
    if (IS_INTRESOURCE(name)) {
      // An atom passed in place of a name, as MAKEINTRESOURCE packs it.
      if (cls->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))) return cls.get();
    } else if (strcasecmp(cls->name.c_str(), name) == 0) {
      return cls.get();
    }
  }
  return nullptr;
}

ATOM RegisterSystemClass(const WNDCLASSEXA& wcx) { return AddClass(wcx); }

}  // namespace platform::user

ATOM RegisterClassExA(const WNDCLASSEXA* wcx) {
  if (wcx == nullptr || (wcx->cbSize != platform::user::kWndClassExSize32 && wcx->cbSize != sizeof(WNDCLASSEXA))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return platform::user::AddClass(*wcx);
}
