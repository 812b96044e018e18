// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend/sdl/wayland_new_keyboard.h"

#include <SDL_syswm.h>
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::backend::wayland {
namespace {

// Each listener below is registered with `this` as its user data, so the object must stay at one
// address while its proxies live; the deleted copy operations help to keep that so.
NewKeyboardKeys& Of(void* data) { return *static_cast<NewKeyboardKeys*>(data); }

// The empty second handler takes the removal of a global. It is there because libwayland calls
// through the slot for whichever event arrives, and a null slot would end the process.
const wl_registry_listener kRegistryListener{
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
      Of(data).OnGlobal(registry, name, interface, version);
    },
    [](void*, wl_registry*, uint32_t) {}};

const wl_seat_listener kSeatListener{
    [](void* data, wl_seat*, uint32_t capabilities) { Of(data).OnCapabilities(capabilities); },
    [](void*, wl_seat*, const char*) {}};

// The descriptor that comes with the keymap belongs to the receiver, so it is closed even though
// the keymap goes unread; otherwise each keymap event would leak one.
const wl_keyboard_listener kKeyboardListener{
    [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); },  // SDL reads the keymap
    [](void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array* keys) { Of(data).OnEnter(surface, keys); },
    [](void* data, wl_keyboard*, uint32_t, wl_surface*) { Of(data).OnLeave(); },
    [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) { Of(data).OnKey(key, state); },
    [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {},
    [](void*, wl_keyboard*, int32_t, int32_t) {}};

// wl_keyboard.release came with version 3 of the seat; repeat_info, the
// newest event listened for, with version 4.
constexpr uint32_t kSeatVersion = 4;

}  // namespace

// The proxies go before the queue they are assigned to. The display and the surface are SDL's and
// are left alone, but the connection must still be open here, as destroying the proxies uses it.
NewKeyboardKeys::~NewKeyboardKeys() {
  ReleaseKeyboard();
  if (m_seat) wl_seat_destroy(m_seat);
  if (m_registry) wl_registry_destroy(m_registry);
  if (m_wrapper) wl_proxy_wrapper_destroy(m_wrapper);
  if (m_queue) wl_event_queue_destroy(m_queue);
}

// Once a Wayland display has been found, later calls do nothing, even if the queue or the wrapper
// could not be made. On another video driver m_display stays null, and with it everything else.
void NewKeyboardKeys::Attach(SDL_Window* window) {
  if (m_display) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return;
  m_display = info.info.wl.display;
  m_surface = info.info.wl.surface;
  m_queue = wl_display_create_queue(m_display);
  m_wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(m_display));
  if (!m_queue || !m_wrapper) return;
  // Proxies inherit the queue of the proxy that creates them, so the registry, the seat and the
  // keyboard are on m_queue from birth. Moving the registry over after its creation would leave a
  // gap in which its events could land on SDL's default queue.
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_wrapper), m_queue);
  m_registry = wl_display_get_registry(m_wrapper);
  wl_registry_add_listener(m_registry, &kRegistryListener, this);
  // The seat, then its capabilities as they are at the start.
  wl_display_roundtrip_queue(m_display, m_queue);
  // The first roundtrip only binds the seat, inside OnGlobal; the seat's capabilities answer that
  // bind and need a second one.
  if (m_seat) wl_display_roundtrip_queue(m_display, m_queue);
  // Set only after the roundtrips, so that a keyboard found during them counts as present from the
  // start and not as new.
  m_capabilitiesKnown = true;
}

void NewKeyboardKeys::OnGlobal(wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  // The first seat announced is the one used; further seats are ignored.
  if (m_seat || std::strcmp(interface, wl_seat_interface.name) != 0) return;
  // Binding above the offered version is a protocol error: an offer of 7 is bound as 4, an offer
  // of 2 stays 2.
  m_seatVersion = std::min(version, kSeatVersion);
  m_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, m_seatVersion));
  wl_seat_add_listener(m_seat, &kSeatListener, this);
}

// Runs at each change of the seat's capabilities, so also when, say, a pointer comes while the
// keyboard stays; the keyboard already held is then kept. After a loss, the next gain makes a new
// one.
void NewKeyboardKeys::OnCapabilities(uint32_t capabilities) {
  const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  if (!hasKeyboard) {
    ReleaseKeyboard();
    return;
  }
  if (m_keyboard) return;
  m_keyboard = wl_seat_get_keyboard(m_seat);
  wl_keyboard_add_listener(m_keyboard, &kKeyboardListener, this);
  m_keyboardIsNew = m_capabilitiesKnown;
}

void NewKeyboardKeys::OnEnter(wl_surface* surface, wl_array* keys) {
  // The first enter uses up the newness whichever surface it is for, so keys held at a later enter
  // are not recorded.
  const bool fresh = std::exchange(m_keyboardIsNew, false);
  m_heldAtEnter.clear();
  if (!fresh || surface != m_surface) return;
  const auto* key = static_cast<const uint32_t*>(keys->data);
  // The array's size is in bytes: 8 bytes are two 32-bit key codes.
  m_heldAtEnter.assign(key, key + keys->size / sizeof *key);
}

// A key let go while the album did not have the focus is not its keystroke.
void NewKeyboardKeys::OnLeave() { m_heldAtEnter.clear(); }

// Only keys recorded by OnEnter matter here. With KEY_A held at the enter, its release queues
// SDL_SCANCODE_A; a second release finds no entry and does nothing.
void NewKeyboardKeys::OnKey(uint32_t key, uint32_t state) {
  const auto held = std::find(m_heldAtEnter.begin(), m_heldAtEnter.end(), key);
  if (held == m_heldAtEnter.end()) return;
  // Pressed again, SDL sees the key go down and up itself.
  m_heldAtEnter.erase(held);
  if (state != WL_KEYBOARD_KEY_STATE_RELEASED) return;
  // A key missing from the table is dropped without a keystroke.
  if (SDL_Scancode scancode = ScancodeOfEvdevKey(key); scancode != SDL_SCANCODE_UNKNOWN)
    m_keystrokes.push_back(scancode);
}

std::vector<SDL_Scancode> NewKeyboardKeys::TakeKeystrokes() {
  if (!m_queue) return {};
  // This runs the listeners for events already read from the connection and neither reads nor
  // blocks itself, so SDL must have read first. OnKey fills m_keystrokes during this call, which
  // is why the list is taken after it.
  wl_display_dispatch_queue_pending(m_display, m_queue);
  return std::exchange(m_keystrokes, {});
}

void NewKeyboardKeys::ReleaseKeyboard() {
  m_heldAtEnter.clear();
  m_keyboardIsNew = false;
  if (!m_keyboard) return;
  // The release request exists from version 3; an older seat can only have the proxy destroyed on
  // the client's side.
  m_seatVersion >= 3 ? wl_keyboard_release(m_keyboard) : wl_keyboard_destroy(m_keyboard);
  m_keyboard = nullptr;
}

// Both sides name a key by its position, so the keyboard layout plays no part. The table is
// searched from the front for each call, which is cheap enough for single keystrokes.
SDL_Scancode ScancodeOfEvdevKey(uint32_t key) {
  static constexpr std::pair<uint32_t, SDL_Scancode> kKeys[]{
      {KEY_A, SDL_SCANCODE_A}, {KEY_B, SDL_SCANCODE_B}, {KEY_C, SDL_SCANCODE_C}, {KEY_D, SDL_SCANCODE_D},
      {KEY_E, SDL_SCANCODE_E}, {KEY_F, SDL_SCANCODE_F}, {KEY_G, SDL_SCANCODE_G}, {KEY_H, SDL_SCANCODE_H},
      {KEY_I, SDL_SCANCODE_I}, {KEY_J, SDL_SCANCODE_J}, {KEY_K, SDL_SCANCODE_K}, {KEY_L, SDL_SCANCODE_L},
      {KEY_M, SDL_SCANCODE_M}, {KEY_N, SDL_SCANCODE_N}, {KEY_O, SDL_SCANCODE_O}, {KEY_P, SDL_SCANCODE_P},
      {KEY_Q, SDL_SCANCODE_Q}, {KEY_R, SDL_SCANCODE_R}, {KEY_S, SDL_SCANCODE_S}, {KEY_T, SDL_SCANCODE_T},
      {KEY_U, SDL_SCANCODE_U}, {KEY_V, SDL_SCANCODE_V}, {KEY_W, SDL_SCANCODE_W}, {KEY_X, SDL_SCANCODE_X},
      {KEY_Y, SDL_SCANCODE_Y}, {KEY_Z, SDL_SCANCODE_Z},
      {KEY_1, SDL_SCANCODE_1}, {KEY_2, SDL_SCANCODE_2}, {KEY_3, SDL_SCANCODE_3}, {KEY_4, SDL_SCANCODE_4},
      {KEY_5, SDL_SCANCODE_5}, {KEY_6, SDL_SCANCODE_6}, {KEY_7, SDL_SCANCODE_7}, {KEY_8, SDL_SCANCODE_8},
      {KEY_9, SDL_SCANCODE_9}, {KEY_0, SDL_SCANCODE_0},
      {KEY_F1, SDL_SCANCODE_F1}, {KEY_F2, SDL_SCANCODE_F2}, {KEY_F3, SDL_SCANCODE_F3}, {KEY_F4, SDL_SCANCODE_F4},
      {KEY_F5, SDL_SCANCODE_F5}, {KEY_F6, SDL_SCANCODE_F6}, {KEY_F7, SDL_SCANCODE_F7}, {KEY_F8, SDL_SCANCODE_F8},
      {KEY_F9, SDL_SCANCODE_F9}, {KEY_F10, SDL_SCANCODE_F10}, {KEY_F11, SDL_SCANCODE_F11},
      {KEY_F12, SDL_SCANCODE_F12},
      {KEY_ENTER, SDL_SCANCODE_RETURN}, {KEY_KPENTER, SDL_SCANCODE_KP_ENTER}, {KEY_ESC, SDL_SCANCODE_ESCAPE},
      {KEY_BACKSPACE, SDL_SCANCODE_BACKSPACE}, {KEY_TAB, SDL_SCANCODE_TAB}, {KEY_SPACE, SDL_SCANCODE_SPACE},
      {KEY_PAGEUP, SDL_SCANCODE_PAGEUP}, {KEY_PAGEDOWN, SDL_SCANCODE_PAGEDOWN}, {KEY_HOME, SDL_SCANCODE_HOME},
      {KEY_END, SDL_SCANCODE_END}, {KEY_LEFT, SDL_SCANCODE_LEFT}, {KEY_UP, SDL_SCANCODE_UP},
      {KEY_RIGHT, SDL_SCANCODE_RIGHT}, {KEY_DOWN, SDL_SCANCODE_DOWN}, {KEY_INSERT, SDL_SCANCODE_INSERT},
      {KEY_DELETE, SDL_SCANCODE_DELETE}, {KEY_PAUSE, SDL_SCANCODE_PAUSE}, {KEY_CAPSLOCK, SDL_SCANCODE_CAPSLOCK},
      {KEY_LEFTSHIFT, SDL_SCANCODE_LSHIFT}, {KEY_RIGHTSHIFT, SDL_SCANCODE_RSHIFT},
      {KEY_LEFTCTRL, SDL_SCANCODE_LCTRL}, {KEY_RIGHTCTRL, SDL_SCANCODE_RCTRL}, {KEY_LEFTALT, SDL_SCANCODE_LALT},
      {KEY_RIGHTALT, SDL_SCANCODE_RALT},
      {KEY_KP0, SDL_SCANCODE_KP_0}, {KEY_KP1, SDL_SCANCODE_KP_1}, {KEY_KP2, SDL_SCANCODE_KP_2},
      {KEY_KP3, SDL_SCANCODE_KP_3}, {KEY_KP4, SDL_SCANCODE_KP_4}, {KEY_KP5, SDL_SCANCODE_KP_5},
      {KEY_KP6, SDL_SCANCODE_KP_6}, {KEY_KP7, SDL_SCANCODE_KP_7}, {KEY_KP8, SDL_SCANCODE_KP_8},
      {KEY_KP9, SDL_SCANCODE_KP_9}, {KEY_KPASTERISK, SDL_SCANCODE_KP_MULTIPLY}, {KEY_KPPLUS, SDL_SCANCODE_KP_PLUS},
      {KEY_KPMINUS, SDL_SCANCODE_KP_MINUS}, {KEY_KPDOT, SDL_SCANCODE_KP_PERIOD},
      {KEY_KPSLASH, SDL_SCANCODE_KP_DIVIDE}};
  for (const auto& [code, scancode] : kKeys)
    if (code == key) return scancode;
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace platform::backend::wayland
