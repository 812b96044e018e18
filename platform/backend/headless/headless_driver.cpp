// SPDX-License-Identifier: GPL-3.0-or-later
// A driver with no display and no SDL: a memory picture, an event queue fed
// by tests, a record of what the layer asked of the pointer and the window,
// an audio output that records, and a font of fixed metrics.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

#include "platform/backend/headless/fixed_metric_font.h"
#include "platform/backend/headless/headless.h"

namespace platform::backend {

// Keeps screen, pointer and window state in memory, so that tests can act as both the user and the
// display. The layer's calls and the test functions meet in one HeadlessDriver, reached through
// the instance pointer that its constructor sets; apart from Use, the test functions dereference
// it unchecked, so the driver must exist first. Input goes through Inject into the queue, where
// PollEvent and WaitEvent take it in order. Pixels go from Present into m_picture, where
// PresentedPixel reads them back.
struct NativeCursor {
  int hotX{0};
  int hotY{0};
};

namespace {

class HeadlessDriver;
// Null unless a headless driver is alive, which is how Use tells this driver from another one
// already selected.
HeadlessDriver* instance = nullptr;

class HeadlessDriver final : public Driver {
 public:
  HeadlessDriver() { instance = this; }
  ~HeadlessDriver() override { instance = nullptr; }

  bool OpenScreen(int width, int height, std::string&) override {
    ResizeScreen(width, height);
    return true;
  }
  void ResizeScreen(int width, int height) override {
    std::lock_guard lock{m_mutex};
    m_width = width;
    m_height = height;
    // Refills rather than resizes: rows are packed at m_width pixels, so old pixels would land in
    // wrong places under a new width. Everything reads 0 until the next Present.
    m_picture.assign(static_cast<size_t>(width) * height, 0);
  }
  void ShowScreen(bool shown) override { m_shown = shown; }
  void SetTitle(const char* title) override {
    std::lock_guard lock{m_mutex};
    // A std::string cannot be assigned from null, so null becomes the empty title.
    m_title = title ? title : "";
  }
  void SetDecorated(bool decorated) override { m_decorated = decorated; }
  void SetIcon(const uint32_t*, int, int) override {}

  void Present(const gdi::Surface& picture, const std::vector<RECT>& changed) override {
    std::lock_guard lock{m_mutex};
    for (const RECT& r : changed) {
      // Clipped to the screen and to the picture, whose sizes may differ: a rectangle from -5 to
      // 700 on a 640 wide screen and picture copies columns 0 to 639.
      int left = std::max<int>(0, r.left), right = std::min({r.right, m_width, picture.width});
      int top = std::max<int>(0, r.top), bottom = std::min({r.bottom, m_height, picture.height});
      for (int y = top; y < bottom; ++y) {
        // The pitch counts bytes, not pixels, so the row is found through a byte pointer before it
        // is read as pixels.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const uint8_t*>(picture.pixels) + static_cast<size_t>(y) * picture.pitch);
        // A rectangle wholly outside leaves right at or below left; a negative difference cast to
        // size_t would become an enormous copy length.
        if (right > left)
          std::memcpy(&m_picture[static_cast<size_t>(y) * m_width + left], row + left,
                      static_cast<size_t>(right - left) * 4);
      }
    }
    // Counts calls, including one whose list of changes is empty.
    ++m_presents;
  }

  bool PollEvent(Event& event) override {
    std::lock_guard lock{m_mutex};
    return TakeLocked(event);
  }

  bool WaitEvent(Event& event, int timeoutMs) override {
    std::unique_lock lock{m_mutex};
    // Testing the stored flag means a Wake that came before the wait still ends it, while a
    // spurious wake-up does not.
    auto ready = [&] { return !m_events.empty() || m_woken; };
    if (timeoutMs < 0)
      m_wakeup.wait(lock, ready);
    else if (!m_wakeup.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
      return false;
    return TakeLocked(event);
  }

  void Wake() override {
    {
      // Set under the mutex, so the change cannot slip in between a waiter's test of the flag and
      // its going to sleep, where the notification would be lost.
      std::lock_guard lock{m_mutex};
      m_woken = true;
    }
    m_wakeup.notify_all();
  }

  NativeCursor* CreateCursor(const uint8_t*, const uint8_t*, int, int, int hotX, int hotY) override {
    // Only the hot spot is kept; each call gives a distinct object, so tests can tell shapes apart
    // by pointer.
    return new NativeCursor{hotX, hotY};
  }
  NativeCursor* CreateSystemCursor(SystemCursor) override { return new NativeCursor{}; }
  void FreeCursor(NativeCursor* cursor) override {
    // Forgets a shape still being shown, so PointerShape never hands out the deleted one.
    if (m_cursor == cursor) m_cursor = nullptr;
    delete cursor;
  }
  void SetCursor(NativeCursor* cursor) override { m_cursor = cursor; }

  void WarpMouse(int x, int y) override {
    // Takes the same path as a user's move, so it is confined, recorded as the pointer position
    // and queued.
    Inject(Event{.type = EventType::MouseMove, .x = x, .y = y});
  }
  void ConfineMouse(const RECT* rect) override {
    if (rect)
      m_confinement = *rect;
    else
      m_confinement.reset();
  }
  void CaptureMouse(bool) override {}
  void EnableGamePads(bool) override {}  // no pads without a display
  // As a window manager that grants the request: restored, in front, focused.
  void Raise() override {
    ++m_raises;
    // Restore queues FocusGained itself, so either branch yields exactly one.
    if (m_minimized)
      Restore();
    else
      Inject(Event{.type = EventType::FocusGained});
  }
  void Minimize() override {
    // A repeated request queues nothing; Restore has the matching test.
    if (m_minimized) return;
    m_minimized = true;
    Inject(Event{.type = EventType::FocusLost});
    Inject(Event{.type = EventType::Minimized});
  }
  void Restore() override {
    if (!m_minimized) return;
    m_minimized = false;
    Inject(Event{.type = EventType::Restored});
    Inject(Event{.type = EventType::FocusGained});
  }
  bool SetFullscreen(bool fullscreen) override {
    m_fullscreen = fullscreen;
    return true;
  }
  bool IsFullscreen() const override { return m_fullscreen; }

  std::unique_ptr<AudioOutput> OpenAudioOutput(AudioRender render, void* context) override {
    return OpenRecordingAudioOutput(render, context);
  }
  const TextFont* InterfaceFont(int pixelSize) override { return FixedMetricInterfaceFont(pixelSize); }

  // The event is taken by value because its position may be altered. The pointer position changes
  // here, on queueing, not when the layer takes the event.
  void Inject(Event event) {
    {
      std::lock_guard lock{m_mutex};
      if (event.type == EventType::MouseMove || event.type == EventType::MouseDown ||
          event.type == EventType::MouseUp) {
        // Like a display with a pointer barrier: the pointer never leaves the confinement.
        if (m_confinement) {
          // The right edge is exclusive: with a confinement from 0 to 100, x = 150 becomes 99.
          // std::clamp needs low <= high, so the rectangle must be at least one pixel in each
          // direction.
          event.x = std::clamp<int>(event.x, m_confinement->left, m_confinement->right - 1);
          event.y = std::clamp<int>(event.y, m_confinement->top, m_confinement->bottom - 1);
        }
        m_pointer = POINT{event.x, event.y};
      }
      m_events.push_back(event);
    }
    m_wakeup.notify_all();
  }

  uint32_t Pixel(int x, int y) {
    std::lock_guard lock{m_mutex};
    // Outside the screen the answer is 0, the same as for a black pixel.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_picture[static_cast<size_t>(y) * m_width + x];
  }

  SIZE size() {
    std::lock_guard lock{m_mutex};
    return SIZE{m_width, m_height};
  }
  std::string title() {
    std::lock_guard lock{m_mutex};
    return m_title;
  }
  int presents() const { return m_presents; }
  POINT pointer() const { return m_pointer; }
  NativeCursor* cursor() const { return m_cursor; }
  const std::optional<RECT>& confinement() const { return m_confinement; }
  bool shown() const { return m_shown; }
  bool minimized() const { return m_minimized; }
  int raises() const { return m_raises; }
  bool decorated() const { return m_decorated; }

 private:
  // The caller holds m_mutex. Queued events go before the wake flag, and several Wake calls merge
  // into one event: two queued events and three wakes give two events, one Wake, then false.
  bool TakeLocked(Event& event) {
    if (!m_events.empty()) {
      event = m_events.front();
      m_events.pop_front();
      return true;
    }
    if (m_woken) {
      m_woken = false;
      event = Event{.type = EventType::Wake};
      return true;
    }
    return false;
  }

  std::mutex m_mutex;
  std::condition_variable m_wakeup;
  std::deque<Event> m_events;
  bool m_woken{false};
  int m_width{0};
  int m_height{0};
  std::vector<uint32_t> m_picture;
  std::string m_title;
  int m_presents{0};
  POINT m_pointer{0, 0};
  NativeCursor* m_cursor{nullptr};
  std::optional<RECT> m_confinement;
  bool m_shown{false};
  bool m_minimized{false};
  bool m_fullscreen{false};
  int m_raises{0};
  bool m_decorated{false};
};

}  // namespace

std::unique_ptr<Driver> CreateHeadlessDriver() { return std::make_unique<HeadlessDriver>(); }

}  // namespace platform::backend

namespace platform::headless {

using backend::Event;
using backend::EventType;

bool Use() {
  // SelectDriver refuses once any driver exists, so a repeated call succeeds through the second
  // test.
  if (backend::SelectDriver("headless")) return true;
  return backend::instance != nullptr;
}

void InjectEvent(const Event& event) { backend::instance->Inject(event); }

void MoveMouse(int x, int y) { InjectEvent(Event{.type = EventType::MouseMove, .x = x, .y = y}); }

void PressButton(backend::MouseButton button, bool down) {
  // The press happens where the pointer was last put; Inject clamps it again in case the
  // confinement has changed since.
  POINT at = backend::instance->pointer();
  InjectEvent(Event{.type = down ? EventType::MouseDown : EventType::MouseUp, .x = at.x, .y = at.y,
                    .button = button});
}

void PressKey(UINT virtualKey, bool down, unsigned modifiers, bool repeat) {
  InjectEvent(Event{.type = down ? EventType::KeyDown : EventType::KeyUp, .virtualKey = virtualKey,
                    .repeat = repeat, .modifiers = modifiers});
}

void SetFocus(bool gained) {
  InjectEvent(Event{.type = gained ? EventType::FocusGained : EventType::FocusLost});
}

void RequestClose() { InjectEvent(Event{.type = EventType::CloseRequest}); }
void EndSession() { InjectEvent(Event{.type = EventType::SessionEnd}); }

uint32_t PresentedPixel(int x, int y) { return backend::instance->Pixel(x, y); }
int PresentCount() { return backend::instance->presents(); }
SIZE ScreenSize() { return backend::instance->size(); }
std::string ScreenTitle() { return backend::instance->title(); }
bool ScreenDecorated() { return backend::instance->decorated(); }
POINT PointerPosition() { return backend::instance->pointer(); }
bool PointerShapeVisible() { return backend::instance->cursor() != nullptr; }
backend::NativeCursor* PointerShape() { return backend::instance->cursor(); }
std::optional<RECT> Confinement() { return backend::instance->confinement(); }
bool ScreenShown() { return backend::instance->shown(); }
bool Minimized() { return backend::instance->minimized(); }
int RaiseCount() { return backend::instance->raises(); }

}  // namespace platform::headless
