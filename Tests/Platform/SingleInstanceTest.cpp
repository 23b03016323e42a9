/*
 * Exercises folder ownership and raise requests between instances over real Unix sockets. In the
 * usual order, one CSingleInstance acquires a folder, a second on the same folder is refused and
 * sends a request, and the owner learns of it by polling. Delivery is not tied to a single poll,
 * so the checks repeat the poll for a while. Raw sockets and forked children supply what two
 * objects in one process cannot: malformed requests, silent clients, a leftover socket file and
 * another user.
 */
#include "Platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <thread>

#include "TempFolder.h"

using platform::CSingleInstance;

namespace {

// Polls like the main loop does, for at most about a second.
bool PollFor(CSingleInstance& instance, int frames = 200) {
  // Returns at the first hit, while a false costs the full wait: 200 rounds of 5 ms are about a
  // second, and the 20 rounds used where no request may count are about 100 ms.
  for (int i = 0; i < frames; ++i) {
    if (instance.PollRaiseRequest()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// A raw client, to send what a real second instance never would.
int Connect(const std::string& socketPath) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The address starts zeroed and the copy stops one byte short, so the path stays terminated.
  std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void SendAndClose(const std::string& socketPath, const std::string& text) {
  const int fd = Connect(socketPath);
  ASSERT_GE(fd, 0);
  // MSG_NOSIGNAL turns a closed peer into an error result; otherwise SIGPIPE would end the whole
  // test run. An empty text sends 0 bytes and returns 0, so that client just connects and closes.
  ASSERT_EQ(send(fd, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size()));
  close(fd);
}

}  // namespace

TEST(SingleInstance, SecondInstanceOnTheSameFolderIsRefusedUntilTheFirstEnds) {
  CTempFolder tmp;
  // Held by pointer so that the owner can be destroyed in the middle of the test.
  auto first = std::make_unique<CSingleInstance>(tmp.WPath());
  ASSERT_TRUE(first->Acquire());
  EXPECT_TRUE(first->IsOwner());
  EXPECT_TRUE(first->Acquire());  // asking again changes nothing

  CSingleInstance second(tmp.WPath());
  EXPECT_FALSE(second.Acquire());
  EXPECT_FALSE(second.IsOwner());

  CTempFolder other;
  CSingleInstance elsewhere(other.WPath());
  EXPECT_TRUE(elsewhere.Acquire());  // another user data folder is another game

  first.reset();
  // The same object that was refused before must succeed now, so a refusal may not be remembered.
  EXPECT_TRUE(second.Acquire());
}

TEST(SingleInstance, RaiseRequestReachesTheRunningInstance) {
  CTempFolder tmp;
  CSingleInstance first(tmp.WPath());
  ASSERT_TRUE(first.Acquire());
  EXPECT_FALSE(first.PollRaiseRequest());

  CSingleInstance second(tmp.WPath());
  ASSERT_FALSE(second.Acquire());
  // Owner and sender share this thread, so a request that waited for the owner to poll would hang
  // here.
  ASSERT_TRUE(second.RequestRaise());
  ASSERT_TRUE(second.RequestRaise());
  EXPECT_TRUE(PollFor(first));
  // Both requests may land in one poll; none is left over afterwards.
  PollFor(first, 5);
  EXPECT_FALSE(first.PollRaiseRequest());
}

TEST(SingleInstance, RaiseFromAnotherProcess) {
  CTempFolder tmp;
  CSingleInstance first(tmp.WPath());
  ASSERT_TRUE(first.Acquire());
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    CSingleInstance second(tmp.WPath());
    const bool refused = !second.Acquire();
    // _exit leaves without unwinding, so the child's inherited copy of the first instance is not
    // destroyed. The exit status carries the result, since a failed check in the child would not
    // reach the parent's report.
    _exit(refused && second.RequestRaise() ? 0 : 1);
  }
  EXPECT_TRUE(PollFor(first));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SingleInstance, AnythingButTheExactRequestIsIgnored) {
  CTempFolder tmp;
  CSingleInstance first(tmp.WPath());
  ASSERT_TRUE(first.Acquire());
  const std::string socketPath = tmp.File("AmberTideHollow.socket");
  // Nothing, a cut word, an added newline, other case, a repeat and a leading letter: neither a
  // prefix match nor a search inside the text would refuse them all.
  for (const char* text : {"", "rais", "raise\n", "RAISE", "raise raise", "xraise"}) {
    SendAndClose(socketPath, text);
    EXPECT_FALSE(PollFor(first, 20)) << "'" << text << "'";
  }
  // A client that stays silent is dropped without blocking the frame, and
  // a proper request still gets through after it.
  const int silent = Connect(socketPath);
  ASSERT_GE(silent, 0);
  // The silent client is still connected here and stays so until the end, so the later request has
  // to get past it.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(first.PollRaiseRequest());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  SendAndClose(socketPath, CSingleInstance::RaiseRequestText());
  EXPECT_TRUE(PollFor(first));
  close(silent);
}

TEST(SingleInstance, NoListenerMeansNoDelivery) {
  CTempFolder tmp;
  CSingleInstance lonely(tmp.WPath());
  // Nobody has acquired the folder, so the request must report failure, and polling without
  // ownership must simply say no.
  EXPECT_FALSE(lonely.RequestRaise());
  EXPECT_FALSE(lonely.PollRaiseRequest());
}

TEST(SingleInstance, StaleSocketFromACrashedRunIsReplaced) {
  CTempFolder tmp;
  {
    // Leave a socket file behind as a killed process would.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, tmp.File("AmberTideHollow.socket").c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Closing a bound socket does not remove its file, and a new bind to that path fails while the
    // file exists.
    close(fd);
  }
  CSingleInstance first(tmp.WPath());
  ASSERT_TRUE(first.Acquire());
  CSingleInstance second(tmp.WPath());
  ASSERT_FALSE(second.Acquire());
  EXPECT_TRUE(second.RequestRaise());
  EXPECT_TRUE(PollFor(first));
}

TEST(SingleInstance, LongFolderUsesAnAbstractSocket) {
  CTempFolder tmp;
  std::string deep = tmp.Path();
  // A socket path holds 108 bytes on Linux. The temporary path has 25 characters and each step
  // adds 26, so seven steps reach 207. mkdir makes one level per call, hence the loop.
  while (deep.size() < 200) {
    deep += "/a-rather-long-folder-name";
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  }
  const std::wstring folder = platform::FromUtf8(deep);
  CSingleInstance first(folder);
  ASSERT_TRUE(first.Acquire());
  CSingleInstance second(folder);
  ASSERT_FALSE(second.Acquire());
  EXPECT_TRUE(second.RequestRaise());
  EXPECT_TRUE(PollFor(first));

  // An abstract name is open to every local user: another user's request
  // must not count. Find the listener's name, then talk to it as nobody.
  if (geteuid() != 0) return;
  std::string name;
  {
    std::ifstream table("/proc/net/unix");
    std::string line;
    const std::string prefix = "@AmberTideHollow-0-";
    while (std::getline(table, line)) {
      const size_t at = line.find(prefix);
      // The table prints the leading zero byte of an abstract name as '@'; skipping it leaves the
      // rest of the name.
      if (at != std::string::npos) name = line.substr(at + 1);
    }
  }
  ASSERT_FALSE(name.empty());
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group goes first, because after setuid the process may no longer change it. Each failing
    // step has its own exit code.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path + 1, name.data(), name.size());
    // Byte 0 of the path stays zero, which marks the name as abstract. Every byte within the
    // length belongs to such a name, so passing the full structure size would address a different
    // socket.
    const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) _exit(3);
    const char* text = CSingleInstance::RaiseRequestText();
    if (send(fd, text, std::strlen(text), MSG_NOSIGNAL) != static_cast<ssize_t>(std::strlen(text))) _exit(4);
    close(fd);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);  // it did get through to the listener
  EXPECT_FALSE(PollFor(first, 20));
}
