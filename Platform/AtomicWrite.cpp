/*
 * Replaces a file by filling a temporary beside it and renaming that over the target, and clears
 * away temporaries that an interrupted write left behind. The steps run in a fixed order: create,
 * permissions, data, flush, close, rename; a failure after creation unlinks the temporary. The
 * cleanup knows leftovers only by the default name shape, so both functions must agree on the
 * prefix and the six-character ending.
 */
#include "Platform/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform {

bool WriteFileAtomically(const std::string& path, std::string_view data, const SAtomicWrite& how, std::string* why) {
  auto fail = [&](const char* what, int err) {
    if (why) *why = std::string(what) + ": " + std::strerror(err);
    return false;
  };
  if (path.empty() || path.back() == '/') return fail("no file name", EINVAL);
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // With the default prefix, "saves/game.ini" gives "saves/.game.ini.XXXXXX"; mkostemp overwrites
  // the six X in place, so temp then holds the real name.
  const std::string prefix = how.tempPrefix.empty() ? "." + base + "." : how.tempPrefix;
  std::string temp = (slash == std::string::npos ? std::string() : folder) + prefix + "XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file", errno);
  auto abandon = [&](const char* what, int err) {
    unlink(temp.c_str());
    return fail(what, err);
  };

  struct stat old {};
  // mkostemp creates the file readable by its owner only, so the mode has to be set explicitly;
  // fchmod is not subject to the umask.
  const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : mode_t(how.newMode);
  if (fchmod(fd, mode) != 0) {
    // errno is saved first because close may overwrite it.
    const int err = errno;
    close(fd);
    return abandon("cannot set the permissions", err);
  }
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A short write just advances done and loops; a write of zero bytes is reported as a full
    // disk, so the loop cannot spin.
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      close(fd);
      return abandon("write failed", err);
    }
    done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on
  // incomplete content.
  if (fsync(fd) != 0) {
    const int err = errno;
    close(fd);
    return abandon("flush failed", err);
  }
  if (close(fd) != 0) return abandon("close failed", errno);
  if (rename(temp.c_str(), path.c_str()) != 0) return abandon("rename failed", errno);
  // Make the rename itself durable; a failure here loses nothing already written.
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

std::vector<std::string> RemoveUnfinishedWrites(const std::string& path) {
  std::vector<std::string> removed;
  if (path.empty() || path.back() == '/') return removed;
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // The default temporary: "." + base + "." and six characters of mkostemp's alphabet.
  const std::string prefix = "." + base + ".";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For "game.ini" the prefix ".game.ini." has 10 characters, so only names of exactly 16 go on.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool random = true;
    for (size_t k = prefix.size(); k < name.size(); ++k)
      random = random && std::isalnum(static_cast<unsigned char>(name[k]));
    std::error_code typeError;
    if (!random || !it->is_regular_file(typeError)) continue;
    std::error_code removeError;
    // A file that cannot be removed is passed over and not reported.
    if (std::filesystem::remove(it->path(), removeError)) removed.push_back(name);
  }
  return removed;
}

}  // namespace platform
