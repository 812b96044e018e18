// SPDX-License-Identifier: GPL-3.0-or-later
// The mode switch over the backend's full screen: the screen picture keeps
// its size, and a display of another size shows it scaled with black bars.
#include <atomic>

#include "platform/backend/backend.h"
#include "platform/display/display.h"
#include "platform/user/user.h"

namespace {

class DirectDraw final : public IDirectDraw {
 public:
  ULONG AddRef() override { return ++m_references; }

  ULONG Release() override {
    ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
    const DWORD exclusive = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
    if ((flags & exclusive) != exclusive) return DDERR_INVALIDPARAMS;
    if (!IsWindow(window) || GetParent(window)) return DDERR_INVALIDPARAMS;
    m_exclusive = true;
    return DD_OK;
  }

  // The only mode there is: the screen picture's own size at 32 bits.
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) override {
    if (!m_exclusive) return DDERR_NOEXCLUSIVEMODE;
    if (static_cast<int>(width) != GetSystemMetrics(SM_CXSCREEN) ||
        static_cast<int>(height) != GetSystemMetrics(SM_CYSCREEN) || bitsPerPixel != 32)
      return DDERR_INVALIDMODE;
    if (!platform::backend::CurrentDriver().SetFullscreen(true)) return DDERR_GENERIC;
    m_switched = true;
    return DD_OK;
  }

  HRESULT RestoreDisplayMode() override {
    if (!m_switched) return DD_OK;
    if (!platform::backend::CurrentDriver().SetFullscreen(false)) return DDERR_GENERIC;
    m_switched = false;
    return DD_OK;
  }

 private:
  ~DirectDraw() = default;

  std::atomic<ULONG> m_references{1};
  bool m_exclusive{false};
  bool m_switched{false};
};

}  // namespace

HRESULT DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, void* outer) {
  if (!directDraw) return DDERR_INVALIDPARAMS;
  *directDraw = nullptr;
  if (driver || outer) return DDERR_INVALIDPARAMS;
  *directDraw = new DirectDraw;
  return DD_OK;
}
