#pragma once
// Keeps the game to one running instance per user data folder and lets a
// second start ask the running one to come to the front.
//
// The first instance holds an exclusive lock on "<name>.lock" in the folder
// and listens on a local socket: "<name>.socket" in the folder, or, when
// that path is too long for a socket address, an abstract socket whose name
// is derived from the user and the folder. A second instance fails to take
// the lock, sends the raise request and exits.
//
// Only a connection from the same user that sends exactly the raise request
// counts; anything else is dropped. The running instance checks for requests
// once per frame with PollRaiseRequest, which never blocks.
#include <string>
#include <vector>

namespace platform {

class CSingleInstance {
 public:
  explicit CSingleInstance(std::wstring folder, std::string name = "AmberTideHollow");
  ~CSingleInstance();  // closes the listener, releases the lock
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  // Takes the lock. False only when another instance holds it. When the
  // lock file cannot be made at all (no folder, no rights), nothing can be
  // told and the result is true, so the game still starts; IsOwner() is
  // false then.
  bool Acquire();
  bool IsOwner() const { return mLockFd >= 0; }

  // Second instance: asks the running one to raise its window. True when
  // the request was delivered to a listener of the same user.
  bool RequestRaise() const;

  // Running instance: true when at least one valid raise request arrived
  // since the last call. Non-blocking.
  bool PollRaiseRequest();

  // The exact text of a raise request.
  static const char* RaiseRequestText();

 private:
  struct SPending {
    int fd;
    std::string data;
    int polls;
  };
  bool Listen();
  void Drop(size_t index);

  std::string mFolder;  // UTF-8, native separators
  std::string mName;
  int mLockFd = -1;
  int mListenFd = -1;
  std::string mSocketPath;  // set when a path socket was bound (unlinked at the end)
  std::vector<SPending> mPending;
};

}  // namespace platform
