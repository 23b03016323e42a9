/*
 * Turns wide game paths into native UTF-8 ones for the system calls, and turns the system's
 * answers back into wide strings. Lookups that fail return an empty string and checks return
 * false, without a reason, so callers test for these.
 */
#include "Platform/Folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "Platform/Text.h"

namespace platform {
namespace {

// The size test keeps the root whole: "/home/u//" becomes "/home/u", but "/" stays "/".
std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder() {
  // An unset, empty or relative HOME is passed over in favour of the password database entry of
  // the real user id.
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir &&
      result->pw_dir[0] == '/')
    return result->pw_dir;
  return {};
}

// mkdir -p; true when the folder exists at the end.
bool MakeFolders(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = path.find_last_of('/');
  // Parents are made first by recursion: "/a/b/c" asks for "/a/b", which asks for "/a". The slash
  // > 0 test ends this at the root.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  // EEXIST covers another process making the folder since the first stat; the second stat confirms
  // that it is a folder and not a file.
  if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) {
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  return false;
}

}  // namespace

std::wstring ToNativePath(std::wstring_view path) {
  std::wstring out(path);
  for (wchar_t& c : out)
    if (c == L'\\') c = L'/';
  return out;
}

std::string ToNativePathUtf8(std::wstring_view path) { return ToUtf8(ToNativePath(path)); }

std::wstring GetAppDataFolder(bool create) {
  std::string folder;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    folder = xdg;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    folder = StripTrailingSlashes(home);
    // A home of "/" would otherwise give "//.local/share".
    if (folder == "/") folder.clear();
    folder += "/.local/share";
  }
  folder = StripTrailingSlashes(folder);
  if (create && !MakeFolders(folder)) return {};
  return FromUtf8(folder);
}

std::wstring GetModulePath() {
  std::vector<char> buf(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return {};
    // readlink adds no terminator and cuts a long path silently, so a completely filled buffer may
    // hold a cut path. It is doubled and read again, up to 1 MiB.
    if (static_cast<size_t>(n) < buf.size()) return FromUtf8(std::string_view(buf.data(), n));
    if (buf.size() >= (1u << 20)) return {};
    buf.resize(buf.size() * 2);
  }
}

void SplitPath(std::wstring_view path, std::wstring& folder, std::wstring& file) {
  const std::wstring native = ToNativePath(path);
  const size_t slash = native.find_last_of(L'/');
  if (slash == std::wstring::npos) {
    folder.clear();
    file = native;
  } else {
    // "Data\Logic\a.txt" splits into "Data/Logic/" and "a.txt"; a path ending in a separator gives
    // an empty file name.
    folder = native.substr(0, slash + 1);
    file = native.substr(slash + 1);
  }
}

std::wstring GetCurrentFolder() {
  std::vector<char> buf(4096);
  for (;;) {
    if (getcwd(buf.data(), buf.size())) return FromUtf8(buf.data());
    // ERANGE means only that the buffer was too small; other errors end the search.
    if (errno != ERANGE || buf.size() >= (1u << 20)) return {};
    buf.resize(buf.size() * 2);
  }
}

bool SetCurrentFolder(std::wstring_view path) {
  if (path.empty()) return false;
  return chdir(ToNativePathUtf8(path).c_str()) == 0;
}

bool CreateFolder(std::wstring_view path) {
  if (path.empty()) return false;
  const std::string native = ToNativePathUtf8(path);
  if (mkdir(native.c_str(), 0700) == 0) return true;
  // mkdir also reports EEXIST when a plain file has the name, hence the extra check.
  return errno == EEXIST && FolderExists(path);
}

bool FolderExists(std::wstring_view path) {
  struct stat st {};
  return !path.empty() && stat(ToNativePathUtf8(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(std::wstring_view path) {
  struct stat st {};
  return !path.empty() && stat(ToNativePathUtf8(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform
