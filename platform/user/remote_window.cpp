// SPDX-License-Identifier: GPL-3.0-or-later
// Window requests between processes of the program, over Unix sockets named
// "gumleaf5-windows-<pid>.sock" in the user's private runtime directory. The
// directory is the user's alone; the peer's user id is checked as well.
#include <cerrno>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/common/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/runtime_directory.h"
#include "platform/user/message_queue.h"
#include "platform/user/remote_window.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

constexpr uint32_t kMagic = 0x47355752;  // "G5WR"
constexpr int kReplyTimeoutMs = 3000;
constexpr const char* kPrefix = "gumleaf5-windows-";

enum class Operation : uint32_t { IsIconic = 1, ShowWindow = 2, SetForegroundWindow = 3, EnableWindow = 4 };

struct Request {
  uint32_t magic;
  uint32_t operation;
  uint32_t window;
  int32_t argument;
};

struct Reply {
  uint32_t magic;
  int32_t found;  // the window is one of the answering process's
  int32_t result;
};

std::string SocketPath(const std::string& directory, pid_t pid) {
  return directory + "/" + kPrefix + std::to_string(pid) + ".sock";
}

bool FillAddress(sockaddr_un& address, const std::string& path) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  int ready;
  do ready = poll(&p, 1, timeoutMs);
  while (ready < 0 && errno == EINTR);
  return ready > 0;
}

bool ReadAll(int fd, void* data, size_t size, int timeoutMs) {
  auto* bytes = static_cast<unsigned char*>(data);
  while (size > 0) {
    if (!WaitReadable(fd, timeoutMs)) return false;
    ssize_t got = read(fd, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const void* data, size_t size) {
  auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    ssize_t put = send(fd, bytes, size, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

bool PeerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
}

// Runs on the UI thread.
Reply Carry(const Request& request) {
  HWND hwnd = HandleOf<HWND>(request.window);
  Reply reply{kMagic, 0, 0};
  if (!FindWindowRecord(hwnd)) return reply;
  reply.found = 1;
  switch (static_cast<Operation>(request.operation)) {
    case Operation::IsIconic: reply.result = IsIconic(hwnd); break;
    case Operation::ShowWindow: reply.result = ShowWindow(hwnd, request.argument); break;
    case Operation::SetForegroundWindow: reply.result = SetForegroundWindow(hwnd); break;
    case Operation::EnableWindow: reply.result = EnableWindow(hwnd, request.argument); break;
    default: reply.found = 0; break;
  }
  return reply;
}

void Serve(int client) {
  Request request{};
  if (PeerIsThisUser(client) && ReadAll(client, &request, sizeof request, kReplyTimeoutMs) && request.magic == kMagic) {
    Reply reply{};
    RunOnUiThread([&] { reply = Carry(request); });
    WriteAll(client, &reply, sizeof reply);
  }
  close(client);
}

struct Listener {
  int fd{-1};
  std::string path;
  ~Listener() {
    if (!path.empty()) unlink(path.c_str());
  }
};

Listener& TheListener() {
  static Listener listener;
  return listener;
}

// Asks the process listening at `path`; false when it does not own the window.
bool Ask(const std::string& path, const Request& request, int32_t& result) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address;
  bool asked = false;
  if (FillAddress(address, path) && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    Reply reply{};
    if (WriteAll(fd, &request, sizeof request) && ReadAll(fd, &reply, sizeof reply, kReplyTimeoutMs) &&
        reply.magic == kMagic && reply.found) {
      result = reply.result;
      asked = true;
    }
  } else if (errno == ECONNREFUSED) {
    unlink(path.c_str());  // left behind by a process that ended without cleaning up
  }
  close(fd);
  return asked;
}

BOOL Forward(HWND hwnd, Operation operation, int32_t argument) {
  std::string directory = kernel::PrivateRuntimeDirectory();
  Request request{kMagic, static_cast<uint32_t>(operation), TokenOf(hwnd), argument};
  if (!directory.empty()) {
    std::string own = std::string(kPrefix) + std::to_string(getpid()) + ".sock";
    if (DIR* dir = opendir(directory.c_str())) {
      std::vector<std::string> candidates;
      while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.rfind(kPrefix, 0) == 0 && name != own) candidates.push_back(directory + "/" + name);
      }
      closedir(dir);
      for (const std::string& path : candidates) {
        int32_t result = 0;
        if (Ask(path, request, result)) return result;
      }
    }
  }
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

}  // namespace

bool IsRemoteWindowHandle(HWND hwnd) {
  uint32_t token = TokenOf(hwnd);
  return token != 0 && KindOfToken(token) == HandleKind::Window && !FindWindowRecord(hwnd);
}

BOOL RemoteIsIconic(HWND hwnd) { return Forward(hwnd, Operation::IsIconic, 0); }
BOOL RemoteShowWindow(HWND hwnd, int cmd) { return Forward(hwnd, Operation::ShowWindow, cmd); }
BOOL RemoteSetForegroundWindow(HWND hwnd) { return Forward(hwnd, Operation::SetForegroundWindow, 0); }
BOOL RemoteEnableWindow(HWND hwnd, BOOL enable) { return Forward(hwnd, Operation::EnableWindow, enable); }

void StartWindowRequestListener() {
  Listener& listener = TheListener();
  if (listener.fd >= 0) return;
  std::string directory = kernel::PrivateRuntimeDirectory();
  if (directory.empty()) return;
  std::string path = SocketPath(directory, getpid());
  sockaddr_un address;
  if (!FillAddress(address, path)) return;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return;
  }
  listener.fd = fd;
  listener.path = path;
  std::thread([fd] {
    pthread_setname_np(pthread_self(), "instance-link");
    for (;;) {
      int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      Serve(client);
    }
  }).detach();
}

}  // namespace platform::user
