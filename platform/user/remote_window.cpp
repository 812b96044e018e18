// SPDX-License-Identifier: GPL-3.0-or-later
// Window requests between processes of the program, over Unix sockets named
// "gumleaf5-windows-<pid>.sock" in the user's private runtime directory. The
// directory is the user's alone; the peer's user id is checked as well.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/common/handle_table.h"
#include "platform/common/never_destroyed.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/runtime_directory.h"
#include "platform/user/message_queue.h"
#include "platform/user/remote_window.h"
#include "platform/user/window.h"

namespace platform::user {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kMagic = 0x47355752;  // "G5WR"
// Deadlines for whole messages: a peer that trickles bytes gets no more time
// than one that sends nothing.
constexpr auto kRequestDeadline = std::chrono::milliseconds(500);
constexpr auto kAskingPatience = std::chrono::milliseconds(800);
constexpr size_t kMostPendingClients = 8;
constexpr const char* kPrefix = "gumleaf5-windows-";

// These numbers travel between processes, so changing one breaks requests to a process that still
// uses the old value.
enum class Operation : uint32_t { IsIconic = 1, ShowWindow = 2, SetForegroundWindow = 3, EnableWindow = 4 };

// Sent as raw bytes, so both ends must agree on the layout. The window travels as its 32-bit
// token, not as a pointer-sized handle.
struct Request {
  uint32_t magic;
  uint32_t operation;
  uint32_t window;
  int32_t argument;
};

enum class Answer : int32_t { NotMine = 0, Done = 1, Refused = 2 };

struct Reply {
  uint32_t magic;
  int32_t answer;  // an Answer
  int32_t result;
};

std::string SocketPath(const std::string& directory, pid_t pid) {
  return directory + "/" + kPrefix + std::to_string(pid) + ".sock";
}

bool FillAddress(sockaddr_un& address, const std::string& path) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  // The path must fit together with its closing zero; a longer one is refused rather than cut, as
  // a cut path would name another socket.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

// Reads exactly `size` bytes before `deadline`, however they arrive.
bool ReadAll(int fd, void* data, size_t size, Clock::time_point deadline) {
  auto* bytes = static_cast<unsigned char*>(data);
  while (size > 0) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, MillisecondsUntil(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t got = read(fd, bytes, size);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// The messages are a few bytes on a fresh connection: they fit its buffer whole.
bool SendWhole(int fd, const void* data, size_t size) {
  ssize_t put;
  do put = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  while (put < 0 && errno == EINTR);
  return put == static_cast<ssize_t>(size);
}

// The kernel supplies these credentials, so the peer can't simply state a user id of its choice.
bool PeerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
}

// What a second start asks of the first: whether its main window is
// minimised, to restore it, raise it and enable it. Nothing else is carried
// out, and only on a top-level window. Runs on the UI thread.
Reply Carry(const Request& request) {
  HWND hwnd = HandleOf<HWND>(request.window);
  Reply reply{kMagic, static_cast<int32_t>(Answer::NotMine), 0};
  const Window* window = FindWindowRecord(hwnd);
  if (!window) return reply;
  reply.answer = static_cast<int32_t>(Answer::Refused);
  if (window->IsChild()) return reply;
  switch (static_cast<Operation>(request.operation)) {
    case Operation::IsIconic: reply.result = IsIconic(hwnd); break;
    case Operation::ShowWindow:
      if (request.argument != SW_RESTORE) return reply;
      reply.result = ShowWindow(hwnd, SW_RESTORE);
      break;
    case Operation::SetForegroundWindow: reply.result = SetForegroundWindow(hwnd); break;
    case Operation::EnableWindow:
      if (request.argument != TRUE) return reply;
      reply.result = EnableWindow(hwnd, TRUE);
      break;
    default: return reply;
  }
  reply.answer = static_cast<int32_t>(Answer::Done);
  return reply;
}

// A connection whose request is still arriving.
struct PendingClient {
  int fd;
  Clock::time_point deadline;
  Request request{};
  size_t received{0};
};

// Reads what has arrived; true when the client is finished with (answered,
// refused or gone) and its connection closed.
bool ReadFrom(PendingClient& client) {
  auto* bytes = reinterpret_cast<unsigned char*>(&client.request);
  const ssize_t got = read(client.fd, bytes + client.received, sizeof client.request - client.received);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (got > 0) client.received += static_cast<size_t>(got);
  if (got > 0 && client.received < sizeof client.request) return false;
  if (got > 0 && client.request.magic == kMagic) {
    Reply reply{};
    RunOnUiThread([&] { reply = Carry(client.request); }, kUiCallDeadline, "a request of another instance");
    SendWhole(client.fd, &reply, sizeof reply);
  }
  close(client.fd);
  return true;
}

// Answers every client as its request comes in, each within its own
// deadline, so that a client that stalls holds up nobody else.
void Serve(int listening) {
  std::vector<PendingClient> clients;
  std::vector<pollfd> watched;
  for (;;) {
    watched.assign(1, pollfd{listening, POLLIN, 0});
    Clock::time_point soonest = Clock::time_point::max();
    for (const PendingClient& client : clients) {
      watched.push_back(pollfd{client.fd, POLLIN, 0});
      soonest = std::min(soonest, client.deadline);
    }
    const int timeout = clients.empty() ? -1 : MillisecondsUntil(soonest);
    if (poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) return;

    const Clock::time_point now = Clock::now();
    for (size_t i = clients.size(); i-- > 0;) {
      const bool finished = watched[i + 1].revents != 0 && ReadFrom(clients[i]);
      if (!finished && now >= clients[i].deadline) close(clients[i].fd);
      if (finished || now >= clients[i].deadline) clients.erase(clients.begin() + static_cast<ptrdiff_t>(i));
    }
    if (!(watched[0].revents & POLLIN)) continue;
    const int fd = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
      return;
    }
    if (!PeerIsThisUser(fd) || clients.size() >= kMostPendingClients) {
      close(fd);
      continue;
    }
    clients.push_back(PendingClient{fd, now + kRequestDeadline});
  }
}

// `path` stays empty until the socket is listening, so the destructor removes only a file this
// process has bound.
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

// How long this process may still wait for answers in all: a second start
// asks a few times and ends promptly whatever the first one does.
class Patience {
 public:
  Clock::time_point Deadline() {
    std::lock_guard lock{m_mutex};
    return Clock::now() + m_left;
  }
  void Spend(Clock::duration waited) {
    std::lock_guard lock{m_mutex};
    m_left = std::max(Clock::duration::zero(), m_left - waited);
  }

 private:
  std::mutex m_mutex;
  Clock::duration m_left{kAskingPatience};
};

Patience& ThePatience() {
  static NeverDestroyed<Patience> patience;
  return *patience;
}

// Asks the process listening at `path`; false when it does not own the window.
bool Ask(const std::string& path, const Request& request, Reply& reply) {
  // Without blocking: a full backlog refuses at once instead of holding us.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  sockaddr_un address;
  bool answered = false;
  if (FillAddress(address, path) && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const Clock::time_point asked = Clock::now();
    answered = SendWhole(fd, &request, sizeof request) &&
               ReadAll(fd, &reply, sizeof reply, ThePatience().Deadline()) && reply.magic == kMagic;
    ThePatience().Spend(Clock::now() - asked);
  } else if (errno == ECONNREFUSED) {
    unlink(path.c_str());  // left behind by a process that ended without cleaning up
  }
  close(fd);
  return answered && reply.answer != static_cast<int32_t>(Answer::NotMine);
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
        Reply reply{};
        if (!Ask(path, request, reply)) continue;
        if (reply.answer == static_cast<int32_t>(Answer::Done)) return reply.result;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      }
    }
  }
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

}  // namespace

// Judges by the token alone and asks nobody; whether another process really owns the window shows
// only in Forward.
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
    Serve(fd);
  }).detach();
}

}  // namespace platform::user
