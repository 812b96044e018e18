// SPDX-License-Identifier: GPL-3.0-or-later
// The driver interface: everything a backend provides. One screen of a fixed
// size that the layer composes its top-level windows onto, the input events
// that become WM_ messages, the pointer, the display operations, the audio
// output the mixer plays on, and the interface font the layer draws text in.
// Each backend is a folder of its own beside this one (sdl/, headless/).
//
// Choosing a driver: the first use picks the one named by the environment
// variable GUMLEAF_BACKEND ("sdl" or "headless"), else "sdl". A process may
// call SelectDriver before that first use instead (tests pick "headless").
//
// The audio output is chosen apart from the screen: GUMLEAF_AUDIO names one
// ("sdl" or "headless"), else the driver opens its own. An unknown name in
// either variable ends the process with a message naming the known ones.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/backend/audio.h"
#include "platform/backend/text.h"
#include "platform/gdi/surface.h"
#include "platform/types.h"

namespace platform::backend {

enum class EventType {
  MouseMove,
  MouseDown,
  MouseUp,
  MouseLeftScreen,  // the pointer went to another application's window
  KeyDown,
  KeyUp,
  FocusGained,
  FocusLost,
  Minimized,
  Restored,
  CloseRequest,  // the desktop asked the window to close
  SessionEnd,    // a termination signal: the user's session is over
  Exposed,       // the screen must be presented again in full
  Wake,          // Wake() was called
};

enum class MouseButton { Left, Right, Middle };

// Modifier bits of Event::modifiers.
constexpr unsigned kModShift = 1;
constexpr unsigned kModControl = 2;
constexpr unsigned kModAlt = 4;
constexpr unsigned kModCapsLock = 8;

struct Event {
  EventType type{EventType::Wake};
  int x{0};  // pointer position on the screen picture (mouse events)
  int y{0};
  MouseButton button{MouseButton::Left};
  UINT virtualKey{0};  // Win32 virtual-key code (key events)
  UINT scanCode{0};
  bool extendedKey{false};
  bool repeat{false};
  unsigned modifiers{0};
};

// A pointer shape made by the driver; null stands for "no shape" wherever a
// driver cannot make one.
struct NativeCursor;

enum class SystemCursor { Arrow, IBeam, Wait, Cross, Hand, No, SizeAll, Help };

class Driver {
 public:
  virtual ~Driver() = default;

  // Makes the screen (hidden until ShowScreen); false when there is no
  // display, with the reason in `problem`.
  virtual bool OpenScreen(int width, int height, std::string& problem) = 0;
  // Gives the screen a new size, centred on the display again (a window
  // that grows into the full screen after a small one of its own); what it
  // showed is presented anew.
  virtual void ResizeScreen(int width, int height) = 0;
  virtual void ShowScreen(bool shown) = 0;
  virtual void SetTitle(const char* title) = 0;
  // With the desktop's own frame (a title bar to move and close it by) while
  // not in full screen, or borderless.
  virtual void SetDecorated(bool decorated) = 0;
  // Straight (not premultiplied) 0xAARRGGBB pixels, rows top-down.
  virtual void SetIcon(const uint32_t* pixels, int width, int height) = 0;

  // Copies the changed rectangles of the composed picture to the display.
  virtual void Present(const gdi::Surface& picture, const std::vector<RECT>& changed) = 0;

  virtual bool PollEvent(Event& event) = 0;
  // Blocks until an event arrives or Wake() is called (then a Wake event);
  // timeoutMs < 0 waits without limit. False on timeout.
  virtual bool WaitEvent(Event& event, int timeoutMs) = 0;
  // Callable from any thread: makes a waiting WaitEvent return.
  virtual void Wake() = 0;

  // Monochrome 32 x 32 shapes: rows top-down, 8 pixels a byte, most
  // significant bit first; data 1 mask 1 black, 0 1 white, 0 0 transparent,
  // 1 0 inverted.
  virtual NativeCursor* CreateCursor(const uint8_t* data, const uint8_t* mask, int width, int height,
                                     int hotX, int hotY) = 0;
  virtual NativeCursor* CreateSystemCursor(SystemCursor which) = 0;
  virtual void FreeCursor(NativeCursor* cursor) = 0;
  // Shows `cursor` (null: no pointer visible).
  virtual void SetCursor(NativeCursor* cursor) = 0;

  // Moves the pointer; a MouseMove event follows.
  virtual void WarpMouse(int x, int y) = 0;
  // Keeps the pointer inside `rect` (screen picture coordinates, right and
  // bottom exclusive); null frees it.
  virtual void ConfineMouse(const RECT* rect) = 0;
  // Keeps mouse events coming while the pointer is outside the screen window.
  virtual void CaptureMouse(bool captured) = 0;
  // Game pads move the pointer and press its buttons and a few keys (on
  // unless turned off; a driver may have none).
  virtual void EnableGamePads(bool enabled) = 0;

  virtual void Raise() = 0;
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  // Full screen at the picture's size (scaled with black bars on a larger
  // display) or back to a window.
  virtual bool SetFullscreen(bool fullscreen) = 0;
  virtual bool IsFullscreen() const = 0;

  // Opens the audio output and starts calling render (from before it
  // returns). Without a sound device it falls back quietly to a silent
  // output; null only when not even that opens. Destroying the output closes
  // it altogether, so that it wakes no more; it may be opened again later.
  // Callable from any thread.
  virtual std::unique_ptr<AudioOutput> OpenAudioOutput(AudioRender render, void* context) = 0;
  // The interface font with an em of `pixelSize` pixels, kept for the
  // process. Null when the driver has none; the first failure says so on
  // stderr.
  virtual const TextFont* InterfaceFont(int pixelSize) = 0;
};

// Makes `name` ("sdl", "headless") the driver of this process; false when it
// is unknown or another driver is in use already.
bool SelectDriver(const char* name);
Driver& CurrentDriver();
// Closes the display connection before its server goes (tests that stop
// their own X server); nothing of the window layer may be used afterwards.
void ShutdownDriver();

// Opens the audio output GUMLEAF_AUDIO names, else the driver's own
// (Driver::OpenAudioOutput, whose terms it keeps).
std::unique_ptr<AudioOutput> OpenChosenAudioOutput(AudioRender render, void* context);

std::unique_ptr<Driver> CreateSdlDriver();
std::unique_ptr<Driver> CreateHeadlessDriver();

// The audio outputs, each usable beside any driver: a sound card through SDL
// (sdl_audio.cpp), and the headless one, which plays to nobody, on time, and
// keeps what it played for tests to read back (headless.h).
std::unique_ptr<AudioOutput> OpenSdlAudioOutput(AudioRender render, void* context);
std::unique_ptr<AudioOutput> OpenRecordingAudioOutput(AudioRender render, void* context);

struct DriverEntry {
  const char* name;
  std::unique_ptr<Driver> (*create)();
};
struct AudioOutputEntry {
  const char* name;
  std::unique_ptr<AudioOutput> (*open)(AudioRender render, void* context);
};
// The backends and audio outputs this program is linked with, the default
// driver first. Every program links one table: all of them (driver_table.cpp)
// or the headless ones alone (headless/headless_driver_table.cpp), so that a
// program that never opens a display or a sound card links no SDL.
std::span<const DriverEntry> LinkedDrivers();
std::span<const AudioOutputEntry> LinkedAudioOutputs();

}  // namespace platform::backend
