// SPDX-License-Identifier: GPL-3.0-or-later
// The real driver: one borderless SDL window showing the screen picture. In
// full screen on a display other than the picture's size the picture is scaled
// with its proportions kept (black bars) and the pointer is mapped back.
//
// Its rooms: sdl_driver.cpp the window and the display, sdl_events.cpp events
// and keys, sdl_pointer.cpp the pointer, sdl_input_devices.cpp fingers and game
// pads as the pointer and keys, sdl_press_hint.cpp the ring a long press
// shows; sdl_audio.cpp and sdl_text.cpp bring the audio output and the
// interface font.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/pointer_state.h"
#include "platform/backend/sdl/display_connection.h"
#include "platform/backend/sdl/sdl_game_pad.h"
#include "platform/backend/sdl/touch_gesture.h"
#include "platform/backend/sdl/wayland_new_keyboard.h"
#include "platform/backend/sdl/x11_missed_keys.h"

namespace platform::backend {

struct NativeCursor {
  SDL_Cursor* cursor;
};

// The interface font over SDL (sdl_text.cpp).
const TextFont* SdlInterfaceFont(int pixelSize);

class SdlDriver final : public Driver {
 public:
  ~SdlDriver() override;

  bool OpenScreen(int width, int height, std::string& problem) override;
  void ResizeScreen(int width, int height) override;
  void ShowScreen(bool shown) override;
  void SetTitle(const char* title) override;
  void SetDecorated(bool decorated) override;
  void SetIcon(const uint32_t* pixels, int width, int height) override;
  void Present(const gdi::Surface& picture, const std::vector<RECT>& changed) override;

  bool PollEvent(Event& event) override;
  bool WaitEvent(Event& event, int timeoutMs) override;
  void Wake() override;

  NativeCursor* CreateCursor(const uint8_t* data, const uint8_t* mask, int width, int height, int hotX,
                             int hotY) override;
  NativeCursor* CreateSystemCursor(SystemCursor which) override;
  void FreeCursor(NativeCursor* cursor) override;
  void SetCursor(NativeCursor* cursor) override;
  void WarpMouse(int x, int y) override;
  void ConfineMouse(const RECT* rect) override;
  void CaptureMouse(bool captured) override;
  void EnableGamePads(bool enabled) override;

  void Raise() override;
  void Minimize() override;
  void Restore() override;
  bool SetFullscreen(bool fullscreen) override;
  bool IsFullscreen() const override;

  std::unique_ptr<AudioOutput> OpenAudioOutput(AudioRender render, void* context) override {
    return OpenSdlAudioOutput(render, context);
  }
  const TextFont* InterfaceFont(int pixelSize) override { return SdlInterfaceFont(pixelSize); }

 private:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

  // Window and display (sdl_driver.cpp).
  bool SwitchFullscreen(bool fullscreen);
  void OnFocusChanged(bool focused);
  void CarryOutFocusChange();
  void OnWindowSystemFocus(bool focused);
  bool EnterFullscreen();
  bool LeaveFullscreen();
  bool AskForFullscreen(bool fullscreen);
  void TellSdlOfMove(SDL_Point to);
  void PlaceWindow(int x, int y, int width, int height);
  void UpdateScale();
  void UpdateScale(int w, int h);
  bool EnsureScaledPicture();
  SDL_Rect ScaleArea(const gdi::Surface& picture, const RECT& r);

  // Screen pixel v of the view shows picture pixel v * picture / view (rounded
  // down); ToView gives the first screen pixel showing picture pixel p, so that
  // pointer positions sent to the screen come back unchanged.
  static int ToView(int p, int picture, int view) { return (p * view + picture - 1) / picture; }
  static int ToPicture(int v, int picture, int view) {
    return view > 0 ? std::clamp(v * picture / view, 0, picture - 1) : 0;
  }

  // Events and keys (sdl_events.cpp).
  void KeepSettling();
  int SettlingStep(int remaining) const;
  bool SettledFocus(Event& event);
  bool ReportFocus(bool focused, Event& event);
  bool TakeWarpedMove(Event& event);
  bool ClickBringsBack(const SDL_MouseButtonEvent& button);
  bool Convert(const SDL_Event& e, Event& event);
  void QueueNewKeyboardKeys();
  int NewKeyboardStep(int wait) const;

  // Pointer (sdl_pointer.cpp).
  bool WarpsReachSystemPointer() const;
  void WarpSystemPointer(POINT at);
  void ApplyConfinement();
  void OnWindowPlaced();
  void MapPointer(int windowX, int windowY, Event& event);

  // Fingers and game pads (sdl_input_devices.cpp): what they make waits in
  // m_deviceInput, ahead of SDL's own events.
  void StartGamePads();
  bool OnFinger(const SDL_TouchFingerEvent& finger, Event& event);
  bool OnPad(const SDL_Event& e, Event& event);
  bool TakeDeviceInput(Event& event);
  bool TickDevices(Event& event);
  int DeviceInputStep(int wait) const;
  void ReleaseDevices();
  bool PadsListening() const;
  void ReadPads();
  void PlaceByFinger(int windowX, int windowY, Event& event);
  void QueueTouch(const std::vector<TouchGesture::Action>& actions);
  void QueuePad(const std::vector<Event>& events);
  POINT PadPointer();
  void MovePointerByPads();

  // The long press's ring over the picture (sdl_press_hint.cpp).
  void ShowPressHint();
  void ErasePressHint(SDL_Surface* target, std::vector<SDL_Rect>& rects);
  void DrawPressHint(SDL_Surface* target, std::vector<SDL_Rect>& rects);

  bool m_initialised{false};
  SDL_Window* m_window{nullptr};
  bool m_fullscreenAskedByDriver{false};  // not Xwayland's X11: SDL's flag stays windowed (see AskForFullscreen)
  bool m_fullscreen{false};               // as asked, where the driver asks
  Uint32 m_wakeEvent{0};
  std::atomic<bool> m_wakePending{false};
  Uint32 m_settlingUntil{0};  // SDL ticks; 0 while nothing settles
  std::optional<bool> m_windowSystemFocus;  // as the last focus change of the window system left it
  std::optional<bool> m_reportedFocus;      // as the last FocusGained or FocusLost said
  bool m_leaveNow{false};          // the focus went from full screen and the layer has heard of it
  bool m_backToFullscreen{false};  // left full screen when the focus went
  bool m_comeBackNow{false};       // the focus came back and the layer has heard of it
  bool m_minimiseAsked{false};     // minimised for a focus loss; the window manager has not done it yet
  std::optional<Uint32> m_returnedAt;  // SDL ticks of the last switch back to full screen
  Uint32 m_bringingBack{0};            // SDL_BUTTON masks of presses that only brought the window back
  int m_width{0};
  int m_height{0};
  SDL_Rect m_view{0, 0, 0, 0};  // where the picture lies in the window
  bool m_needsBars{true};
  SurfacePtr m_scaled;  // the picture at the view's size, when that differs
  std::vector<int> m_sourceColumn;  // picture column of each column of m_scaled
  PointerState m_pointer;
  bool m_warpsReachSystem{true};
  std::optional<POINT> m_warpedMove;  // a warp the system did not carry out, to be handed out as a move
  std::optional<SDL_Point> m_unreportedWarp;  // a warp the X server has not reported yet, in window pixels
  int m_windowedX{0};
  int m_windowedY{0};
  NativeCursor* m_current{nullptr};
  x11::MissedKeyPresses m_missedKeys;
  wayland::NewKeyboardKeys m_newKeyboard;
  DisplayConnection m_connection;
  TouchGesture m_touch;
  bool m_padsWanted{true};
  std::unique_ptr<GamePads> m_pads;  // while pads are on and SDL could read them
  std::deque<Event> m_deviceInput;
  float m_padX{0};  // the pad's pointer, with the fractions of its steps
  float m_padY{0};
  std::optional<TouchGesture::Hint> m_hint;  // the ring as drawn
  SDL_Rect m_hintArea{0, 0, 0, 0};
  SurfacePtr m_hintBacking;  // what the ring covers
};

}  // namespace platform::backend
