// SPDX-License-Identifier: GPL-3.0-or-later
// Outside bytes as the request a second instance sends to the first over the
// instance socket: sent to this process's own listener, whose answer is
// carried out on the UI thread while it pumps its messages, as the album's
// loop does. The request's window is also handed to the calls the second
// instance makes on the handle it finds in the shared slot.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/support/scratch_space.h"
#include "platform/backend/headless/headless.h"
#include "platform/win32.h"

namespace {

struct FirstInstance {
  fuzz::ScratchSpace scratch;
  std::string socketPath;
  HWND main{nullptr};
  HWND child{nullptr};

  FirstInstance() {
    setenv("XDG_RUNTIME_DIR", scratch.Folder().c_str(), 1);
    if (!platform::headless::Use()) __builtin_trap();
    WNDCLASSEXA wcx{};
    wcx.cbSize = sizeof wcx;
    wcx.lpfnWndProc = DefWindowProcA;
    wcx.lpszClassName = "FuzzFirstInstance";
    RegisterClassExA(&wcx);
    main = CreateWindowExA(0, "FuzzFirstInstance", "First", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                           nullptr, nullptr, nullptr);
    child = CreateWindowExA(0, "FuzzFirstInstance", "Page", WS_CHILD | WS_VISIBLE, 90, 90, 844, 588, main, nullptr,
                            nullptr, nullptr);
    if (!main || !child) __builtin_trap();
    socketPath = (scratch.Folder() / "gumleaf" / ("gumleaf5-windows-" + std::to_string(getpid()) + ".sock")).string();
  }

  void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  // Sends the bytes and pumps until the listener has answered and hung up.
  void Send(const uint8_t* data, size_t size) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) __builtin_trap();
    if (size && send(fd, data, size, MSG_NOSIGNAL) < 0) __builtin_trap();
    shutdown(fd, SHUT_WR);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      Pump();
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 1) > 0) {
        char reply[64];
        if (read(fd, reply, sizeof reply) <= 0) break;
      }
      if (std::chrono::steady_clock::now() > deadline) __builtin_trap();  // the listener hangs
    }
    close(fd);
  }

  // Puts both windows back as the album's would be, for the next request.
  void Restore() {
    ShowWindow(main, SW_SHOWNORMAL);
    ShowWindow(child, SW_SHOW);
    EnableWindow(main, TRUE);
    EnableWindow(child, TRUE);
    Pump();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FirstInstance first;
  first.Send(data, size);
  first.Restore();

  // The request's window field, as a handle read from the shared slot.
  if (size >= 12) {
    uint32_t token;
    std::memcpy(&token, data + 8, sizeof token);
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(token));
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    EnableWindow(window, TRUE);
    first.Restore();
  }
  return 0;
}
