/*
 * A file lock decides which process is the owner, and a local stream socket carries one short text
 * to it from later processes. Acquire takes the lock and only then calls Listen, because holding
 * the lock is what allows a leftover socket file to be removed. RequestRaise works out the same
 * address through MakeAddress, sends the text and closes. PollRaiseRequest accepts clients into
 * mPending, gathers their bytes over as many calls as it takes, and judges a request once the
 * sender has closed.
 */
#include "Platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/Folders.h"

namespace platform {
namespace {

constexpr char kRequest[] = "raise";
// The terminating zero is not counted and never sent, so a request is 5 bytes.
constexpr size_t kRequestLen = sizeof(kRequest) - 1;
constexpr size_t kMaxPending = 8;
constexpr int kMaxAcceptsPerPoll = 8;
// A client that connects but does not finish its request within this many
// frames is dropped.
constexpr int kMaxPollsPerClient = 120;

// The socket address both instances compute from the folder.
bool MakeAddress(const std::string& folder, const std::string& name, sockaddr_un& addr, socklen_t& len,
                 std::string& path) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  path = folder + "/" + name + ".socket";
  if (path.size() < sizeof addr.sun_path) {
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    // A path address counts its terminating zero in the length.
    len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
  }
  // Too long for a path: an abstract name keyed on the user and the folder.
  path.clear();
  // Both processes must reach the same hash from the same folder bytes, so changing either
  // constant cuts the link between an old and a new build that run side by side.
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : folder) hash = (hash ^ c) * 1099511628211ull;
  char abstractName[96];
  const int n = std::snprintf(abstractName, sizeof abstractName, "%.40s-%u-%016llx", name.c_str(),
                              static_cast<unsigned>(geteuid()), static_cast<unsigned long long>(hash));
  // The abstract form starts with a zero byte, left by the memset, hence the extra 1 here and in
  // the length. No zero follows the name, because every byte within len is part of it.
  if (n <= 0 || static_cast<size_t>(n) + 1 > sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path + 1, abstractName, static_cast<size_t>(n));
  len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
  return true;
}

// Compares the effective user the kernel recorded for the other end, so nothing the peer sends can
// influence the answer. Both sides use it: the owner on accepted clients, the second instance on
// the listener.
bool PeerIsSameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred && cred.uid == geteuid();
}

// Resolves links and relative parts so that two spellings of one folder lead to the same lock and
// socket. When realpath fails, for instance because the folder does not exist, the trimmed
// spelling is used as it is.
std::string CanonicalFolder(const std::wstring& folder) {
  std::string native = ToNativePathUtf8(folder);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  char resolved[PATH_MAX];
  if (realpath(native.c_str(), resolved)) return resolved;
  return native;
}

}  // namespace

const char* CSingleInstance::RaiseRequestText() { return kRequest; }

CSingleInstance::CSingleInstance(std::wstring folder, std::string name)
    : mFolder(CanonicalFolder(folder)), mName(std::move(name)) {}

CSingleInstance::~CSingleInstance() {
  while (!mPending.empty()) Drop(mPending.size() - 1);
  if (mListenFd >= 0) close(mListenFd);
  // The socket file goes before the lock is released. In the other order a new owner could already
  // have bound its own socket there, and this would delete it.
  if (!mSocketPath.empty()) unlink(mSocketPath.c_str());
  if (mLockFd >= 0) close(mLockFd);
}

bool CSingleInstance::Acquire() {
  if (mLockFd >= 0) return true;
  const std::string lockPath = mFolder + "/" + mName + ".lock";
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Only EWOULDBLOCK means that another process has the lock; any other failure counts as
    // "cannot tell" and lets the game start. errno is read before close can change it.
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return !held;
  }
  mLockFd = fd;
  // The result is ignored on purpose of ownership: without a listener this is still the owner, and
  // PollRaiseRequest just returns false.
  Listen();
  return true;
}

bool CSingleInstance::Listen() {
  sockaddr_un addr{};
  socklen_t len = 0;
  std::string path;
  if (!MakeAddress(mFolder, mName, addr, len, path)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (!path.empty()) {
    // Holding the lock, whatever socket is there was left by a run that
    // ended without cleaning up. Anything but a socket is left alone.
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) unlink(path.c_str());
  }
  if (bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return false;
  }
  if (!path.empty()) {
    chmod(path.c_str(), 0600);
    // Set only once bind and listen have both worked, so the destructor removes no socket file
    // that this object did not put into use.
    mSocketPath = path;
  }
  mListenFd = fd;
  return true;
}

bool CSingleInstance::RequestRaise() const {
  sockaddr_un addr{};
  socklen_t len = 0;
  std::string path;
  if (!MakeAddress(mFolder, mName, addr, len, path)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // One second is the limit for a blocked connect or send, so a hung owner cannot hold up the
  // second start for long.
  timeval timeout{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0 && PeerIsSameUser(fd);
  if (ok) ok = send(fd, kRequest, kRequestLen, MSG_NOSIGNAL) == static_cast<ssize_t>(kRequestLen);
  close(fd);
  return ok;
}

void CSingleInstance::Drop(size_t index) {
  close(mPending[index].fd);
  mPending.erase(mPending.begin() + static_cast<std::ptrdiff_t>(index));
}

bool CSingleInstance::PollRaiseRequest() {
  if (mListenFd < 0) return false;
  for (int i = 0; i < kMaxAcceptsPerPoll; ++i) {
    const int fd = accept4(mListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    if (!PeerIsSameUser(fd)) {
      close(fd);
      continue;
    }
    // New clients are appended, so index 0 is the one that has waited longest.
    if (mPending.size() >= kMaxPending) Drop(0);
    mPending.push_back({fd, {}, 0});
  }
  bool raise = false;
  // The index moves on only when the client is kept; after Drop the next client has slid into slot
  // i.
  for (size_t i = 0; i < mPending.size();) {
    SPending& p = mPending[i];
    bool done = false;
    char buf[64];
    for (;;) {
      const ssize_t n = recv(p.fd, buf, sizeof buf, 0);
      if (n > 0) {
        p.data.append(buf, static_cast<size_t>(n));
        if (p.data.size() > kRequestLen) {
          done = true;  // longer than any valid request
          break;
        }
        continue;
      }
      if (n == 0) {
        // Only the sender's close completes a request, so "rai" and "se" arriving in two polls
        // still match, while "raise" on an open connection does not count yet.
        raise = raise || p.data == kRequest;
        done = true;
      } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        done = true;
      }
      // Nothing more can be read now; a client that is not done keeps its partial data for the
      // next call.
      break;
    }
    if (!done && ++p.polls > kMaxPollsPerClient) done = true;
    if (done)
      Drop(i);
    else
      ++i;
  }
  return raise;
}

}  // namespace platform
