// SPDX-License-Identifier: GPL-3.0-or-later
// Keys: WM_KEYDOWN / WM_SYSKEYDOWN to the focus window, and the characters
// TranslateMessage makes of them.
#include "platform/user/keyboard_input.h"

#include "platform/user/window.h"

namespace platform::user {
namespace {

using backend::EventType;

// CompleteKeyRemoval writes it; TranslateMessage and GetKeyState read it. They therefore answer
// for the key being handled, even when later key events already wait in the queue.
unsigned translateModifiers = 0;  // modifier keys of the key message last removed

// Set-1 scan codes of the keys the program and dialogs know, for lParam bits 16-23.
UINT ScanCodeOf(UINT vk) {
  // Indexed by vk - 'A', so the bytes must stay in alphabetical order.
  static const char* const kLetters = "\x1e\x30\x2e\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13\x1f\x14\x16\x2f\x11\x2d\x15\x2c";
  // Indexed by vk - '0': the code of '0' stands first although it is the highest of the ten.
  static const BYTE kDigits[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
  if (vk >= 'A' && vk <= 'Z') return static_cast<BYTE>(kLetters[vk - 'A']);
  if (vk >= '0' && vk <= '9') return kDigits[vk - '0'];
  // F1 to F10 run on without a gap: VK_F5 gives 0x3B + 4 = 0x3F. F11 and F12 lie outside the run
  // and have their own cases below.
  if (vk >= VK_F1 && vk <= VK_F10) return 0x3B + (vk - VK_F1);
  switch (vk) {
    case VK_ESCAPE: return 0x01;
    case VK_BACK: return 0x0E;
    case VK_TAB: return 0x0F;
    case VK_RETURN: return 0x1C;
    case VK_CONTROL: return 0x1D;
    case VK_SHIFT: return 0x2A;
    case VK_MENU: return 0x38;
    case VK_SPACE: return 0x39;
    case VK_HOME: return 0x47;
    case VK_UP: return 0x48;
    case VK_PRIOR: return 0x49;
    case VK_LEFT: return 0x4B;
    case VK_RIGHT: return 0x4D;
    case VK_END: return 0x4F;
    case VK_DOWN: return 0x50;
    case VK_NEXT: return 0x51;
    case VK_INSERT: return 0x52;
    case VK_DELETE: return 0x53;
    case 0x7A: return 0x57;  // F11
    case VK_F12: return 0x58;
    default: return 0;
  }
}

// Gives -1 for a key without a character. Control changes letters alone, and Alt is not looked at
// here.
int CharacterOf(UINT vk, unsigned modifiers) {
  bool shift = (modifiers & backend::kModShift) != 0;
  bool caps = (modifiers & backend::kModCapsLock) != 0;
  bool control = (modifiers & backend::kModControl) != 0;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+C gives 'C' - 'A' + 1 = 3, whatever Shift and Caps Lock say.
    if (control) return static_cast<int>(vk - 'A' + 1);
    // Shift and Caps Lock cancel out: either one alone gives a capital, both together a small
    // letter.
    return static_cast<int>((shift != caps) ? vk : vk - 'A' + 'a');
  }
  if (vk >= '0' && vk <= '9') {
    static const char kShifted[] = ")!@#$%^&*(";
    // The digit is the index, so Shift+2 gives '@'. Caps Lock has no effect on digits.
    return shift ? kShifted[vk - '0'] : static_cast<int>(vk);
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return static_cast<int>('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return 0x0D;
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return -1;
  }
}

}  // namespace

// Changes no state, since a peek may resolve the same record again and again before it is removed.
bool ResolveKey(const InputRecord& record, MSG& msg) {
  const backend::Event& event = record.event;
  bool down = event.type == EventType::KeyDown;
  bool alt = (event.modifiers & backend::kModAlt) != 0;
  HWND target = GetFocus();
  bool system = alt || event.virtualKey == VK_F10;
  if (!target) {
    // With no focus window the active window hears keys as system keys.
    target = GetActiveWindow();
    // Bit 29 of lParam still follows Alt alone, so TranslateMessage makes WM_CHAR, not WM_SYSCHAR,
    // of such a key.
    system = true;
  }
  msg = MSG{target, 0, event.virtualKey, 0, record.time, record.screen};
  if (!target) return false;
  // The driver's scan code wins; the table steps in when it is 0.
  UINT scan = event.scanCode ? event.scanCode : ScanCodeOf(event.virtualKey);
  // The repeat count in the low word stays 1. Escape with scan code 0x01 gives 0x00010001 when
  // pressed, 0x40010001 when repeated and 0xC0010001 when released.
  DWORD lParam = 1u | ((scan & 0xFF) << 16) | (event.extendedKey ? 1u << 24 : 0u) | (alt ? 1u << 29 : 0u);
  if (down)
    lParam |= event.repeat ? 1u << 30 : 0u;
  else
    lParam |= (1u << 30) | (1u << 31);
  msg.lParam = static_cast<LPARAM>(lParam);
  msg.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  Window* window = FindWindowRecord(target);
  return window && !IsDisabledThroughAncestors(*window);
}

bool CompleteKeyRemoval(const InputRecord& record, MSG& msg) {
  // Stored before the window is checked, so a key that reaches no window updates the modifiers
  // too.
  translateModifiers = record.event.modifiers;
  Window* window = FindWindowRecord(msg.hwnd);
  return window && !IsDisabledThroughAncestors(*window);
}

}  // namespace platform::user

using namespace platform::user;

// The character is posted, and the queue serves posted messages before input, so it arrives ahead
// of the next waiting key. A key message gives TRUE even when it makes no character.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      int character = CharacterOf(static_cast<UINT>(msg->wParam), translateModifiers);
      if (character >= 0) {
        bool alt = (msg->lParam & (1 << 29)) != 0;
        PostMessageA(msg->hwnd, msg->message == WM_SYSKEYDOWN && alt ? WM_SYSCHAR : WM_CHAR,
                     static_cast<WPARAM>(character), msg->lParam);
      }
      return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: return TRUE;
    default: return FALSE;
  }
}

// Knows Shift, Control and Alt; other keys, Caps Lock included, read as up. A held key sets the
// top bit, which makes the SHORT negative.
SHORT GetKeyState(int virtualKey) {
  unsigned modifier = 0;
  switch (virtualKey) {
    case VK_SHIFT: modifier = platform::backend::kModShift; break;
    case VK_CONTROL: modifier = platform::backend::kModControl; break;
    case VK_MENU: modifier = platform::backend::kModAlt; break;
    default: return 0;
  }
  return (translateModifiers & modifier) ? static_cast<SHORT>(0x8000) : 0;
}
