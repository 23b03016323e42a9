/*
 * Finds and reads game data by name, without regard to case, from a data folder and from packs
 * mounted over it with PhysFS. Init mounts the folder and builds an index from lower-case paths to
 * real ones; InsertPack mounts more and rebuilds it, and InsertPath adds folders to search. Reads,
 * stamps and existence checks all resolve a name through that index, then prefer the plain disk
 * file where there is one. The free functions at the end use the active file system or, without
 * one, look on the disk below the working directory.
 */
#include "qvxfile/FileSystem.h"

#include <fcntl.h>
#include <physfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Platform/Text.h"
#include "qvxcore/Log.h"

namespace qvxfile {
namespace {

CFileSystem* gActive = nullptr;
// PhysFS is one per process, so this counts the file systems using it, and the last one to release
// shuts it down.
int gPhysfsUsers = 0;

// Bounds of the index walk: a data root is a game folder, not a whole disk.
constexpr int kMaxIndexDepth = 24;
constexpr size_t kMaxIndexFiles = 400000;

std::string Lower(std::string_view s) { return platform::FoldCase(s); }

std::string BaseName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Case-blind lookup on the disk, one component at a time.
std::optional<std::filesystem::path> FindOnDisk(const std::string& normalised) {
  // Paths start from the working directory, not from a data root.
  std::filesystem::path current = ".";
  size_t start = 0;
  std::error_code ec;
  while (start <= normalised.size()) {
    size_t slash = normalised.find('/', start);
    std::string part = normalised.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    std::filesystem::path exact = current / part;
    // The exact spelling is tried first and saves reading the folder; only a miss leads to the
    // scan.
    if (std::filesystem::exists(exact, ec)) {
      current = exact;
    } else {
      bool found = false;
      std::string wanted = Lower(part);
      // When several names differ only in case, the first in directory order is taken.
      for (auto it = std::filesystem::directory_iterator(current, ec);
           !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (Lower(it->path().filename().string()) == wanted) {
          current = it->path();
          found = true;
          break;
        }
      }
      if (!found) return std::nullopt;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (!std::filesystem::is_regular_file(current, ec)) return std::nullopt;
  return current;
}

}  // namespace

// Brings a name to one form with forward slashes and no empty or "." parts: "Maps\\.\\\\A.txt"
// written in C++ becomes "Maps/A.txt". Case is kept; callers fold it for lookups.
std::optional<std::string> NormalizeDataPath(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::string s(name);
  // A zero character would cut the name short in C calls, so the path opened would differ from the
  // one checked here.
  if (s.find('\0') != std::string::npos) return std::nullopt;
  std::replace(s.begin(), s.end(), '\\', '/');
  if (s[0] == '/') return std::nullopt;
  if (s.size() >= 2 && s[1] == ':') return std::nullopt;  // a drive
  std::string out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t slash = s.find('/', start);
    std::string part = s.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Refused wherever it stands, so even "a/../b", which stays inside the folder, gives nothing.
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      if (!out.empty()) out.push_back('/');
      out += part;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // Names such as "." or "./" have no parts left.
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::string> NormalizeDataPath(std::wstring_view name) {
  if (name.find(L'\0') != std::wstring_view::npos) return std::nullopt;
  return NormalizeDataPath(std::string_view(platform::ToUtf8(name)));
}

namespace {
std::optional<std::string> NormalizeLogged(const std::wstring& name) {
  auto n = NormalizeDataPath(name);
  // An empty name is refused without a log line.
  if (!n && !name.empty()) KEST_LOG_ERROR(L"Refused data path %s: absolute or outside the data folder", name.c_str());
  return n;
}
bool StampOfDiskFile(const std::string& path, SDataFileStamp& out) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out.where = path;
  out.size = static_cast<int64_t>(st.st_size);
  out.inode = static_cast<int64_t>(st.st_ino);
  // Seconds and nanoseconds join into one number: 2 s and 5 ns give 2000000005.
  out.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  // The change time also moves when a file is rewritten and its modification time is set back.
  out.changed = static_cast<int64_t>(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  return true;
}

// A plain file of the data root: one open, one size query, one read.
bool ReadLooseFile(const std::string& path, std::vector<uint8_t>& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Asks the open descriptor rather than the path, so the size belongs to the very file being read
  // even if the name is replaced meanwhile.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (ok && done < out.size()) {
      ssize_t got = ::read(fd, out.data() + done, out.size() - done);
      // A signal interrupted the read before any data arrived, so it is tried again.
      if (got < 0 && errno == EINTR) continue;
      // Zero bytes here means the file shrank after its size was taken, which counts as a failure.
      if (got <= 0)
        ok = false;
      else
        done += static_cast<size_t>(got);
    }
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

}  // namespace

CFileSystem::CFileSystem() = default;

CFileSystem::~CFileSystem() { Release(); }

CFileSystem* CFileSystem::Active() { return gActive; }

long CFileSystem::Init(const std::wstring& root) {
  // A second Init succeeds without doing anything, even with another root; Release must come
  // first.
  if (mInit) return 0;
  std::error_code ec;
  std::filesystem::path base =
      root.empty() ? std::filesystem::current_path(ec) : std::filesystem::absolute(platform::ToUtf8(root), ec);
  if (ec) {
    KEST_LOG_ERROR(L"File system: no data folder");
    return -1;
  }
  if (gPhysfsUsers == 0 && !PHYSFS_isInit()) {
    if (!PHYSFS_init(nullptr)) {
      KEST_LOG_ERROR(L"File system: init failed: %hs", PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
      return -1;
    }
  }
  // Counted before the mount, so the failure branch below has to take it back, and it shuts PhysFS
  // down only if nobody else uses it.
  ++gPhysfsUsers;
  mOwnsPhysfs = true;
  mRoot = base.string();
  // The 1 appends to the search order. The root is mounted before this object's packs, so its
  // loose files win over pack members of the same path.
  if (!PHYSFS_mount(mRoot.c_str(), "/", 1)) {
    KEST_LOG_ERROR(L"File system: cannot use data folder %hs: %hs", mRoot.c_str(),
                   PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
    --gPhysfsUsers;
    mOwnsPhysfs = false;
    if (gPhysfsUsers == 0) PHYSFS_deinit();
    return -1;
  }
  mInit = true;
  gActive = this;
  IndexTree();
  return 0;
}

long CFileSystem::InsertPack(const std::wstring& file) {
  if (!mInit && Init() < 0) return -1;
  auto n = NormalizeLogged(file);
  if (!n) return -1;
  std::string real = Lookup(Lower(*n));
  // The index supplies the spelling on disk; a file it does not hold is tried under the name as
  // given.
  std::filesystem::path full = std::filesystem::path(mRoot) / (real.empty() ? *n : real);
  if (!PHYSFS_mount(full.c_str(), "/", 1)) {
    KEST_LOG_ERROR(L"Insert pack %s: %hs", file.c_str(), PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
    return -1;
  }
  // The pack's members can be found only after the index is rebuilt. Entry pointers obtained
  // earlier are no longer valid.
  IndexTree();
  return 0;
}

long CFileSystem::InsertPath(const std::wstring& folder, int languageFlag, int typeBits) {
  if (!mInit && Init() < 0) return -1;
  auto n = NormalizeLogged(folder);
  if (!n) return -1;
  SSearchPath path{Lower(*n), languageFlag, typeBits};
  // Language folders are searched before the common ones.
  if (languageFlag) {
    // Inserting before the first common folder keeps language folders in the order they were
    // added: [en, common] plus fr gives [en, fr, common].
    auto it = std::find_if(mPaths.begin(), mPaths.end(), [](const SSearchPath& p) { return p.language == 0; });
    mPaths.insert(it, path);
  } else {
    mPaths.push_back(path);
  }
  return 0;
}

// Walks the mounted tree with its own stack instead of recursion. Only files enter the index;
// folders are just visited.
void CFileSystem::IndexTree() {
  mIndex.clear();
  struct SDir {
    std::string path;
    int depth;
  };
  std::vector<SDir> stack{{"", 0}};
  // The file limit is tested between folders, so a folder once begun is read to its end.
  while (!stack.empty() && mIndex.size() < kMaxIndexFiles) {
    SDir dir = stack.back();
    stack.pop_back();
    char** list = PHYSFS_enumerateFiles(dir.path.empty() ? "/" : dir.path.c_str());
    if (!list) continue;
    for (char** it = list; *it; ++it) {
      std::string full = dir.path.empty() ? std::string(*it) : dir.path + "/" + *it;
      PHYSFS_Stat st;
      if (!PHYSFS_stat(full.c_str(), &st)) continue;
      if (st.filetype == PHYSFS_FILETYPE_DIRECTORY) {
        if (dir.depth + 1 < kMaxIndexDepth) stack.push_back({full, dir.depth + 1});
      } else if (st.filetype == PHYSFS_FILETYPE_REGULAR) {
        const char* dirOf = PHYSFS_getRealDir(full.c_str());
        // An entry is loose when PhysFS finds it in the data root itself rather than in a pack;
        // such files can be read straight from the disk.
        SEntry entry{full, dirOf && mRoot == dirOf};
        mIndex.emplace(Lower(full), std::move(entry));  // the first of two names differing in case wins
      }
    }
    PHYSFS_freeList(list);
  }
}

const CFileSystem::SEntry* CFileSystem::Find(const std::string& lower) const {
  auto it = mIndex.find(lower);
  return it == mIndex.end() ? nullptr : &it->second;
}

std::string CFileSystem::Lookup(const std::string& lower) const {
  const SEntry* e = Find(lower);
  return e ? e->real : std::string();
}

// Tries the name itself, then each search folder with the whole name, then each with the bare file
// name. For "Maps/A.txt" and the folder "data" that is "maps/a.txt", "data/maps/a.txt",
// "data/a.txt". typeBits filters the search folders only, not the direct match. The pointer lasts
// until the index is rebuilt or cleared.
const CFileSystem::SEntry* CFileSystem::ResolveEntry(const std::wstring& name, int typeBits) const {
  if (!mInit) return nullptr;
  auto n = NormalizeLogged(name);
  if (!n) return nullptr;
  std::string lower = Lower(*n);
  if (const SEntry* e = Find(lower)) return e;
  for (const auto& p : mPaths) {
    if (typeBits != FT_ANY && !(p.types & typeBits)) continue;
    if (const SEntry* e = Find(p.folder + "/" + lower)) return e;
  }
  // A name given with folders may still be found by its file name alone.
  std::string base = BaseName(lower);
  if (base != lower) {
    for (const auto& p : mPaths) {
      if (typeBits != FT_ANY && !(p.types & typeBits)) continue;
      if (const SEntry* e = Find(p.folder + "/" + base)) return e;
    }
  }
  return nullptr;
}

std::string CFileSystem::Resolve(const std::wstring& name, int typeBits) const {
  const SEntry* e = ResolveEntry(name, typeBits);
  return e ? e->real : std::string();
}

bool CFileSystem::FileExist(const std::wstring& name, int typeBits) const { return !Resolve(name, typeBits).empty(); }

bool CFileSystem::ReadFile(const std::wstring& name, std::vector<uint8_t>& out, int typeBits) const {
  out.clear();
  const SEntry* entry = ResolveEntry(name, typeBits);
  if (!entry) return false;
  const std::string& real = entry->real;
  // If the direct read fails, PhysFS gets a try before an error is reported.
  if (entry->loose && ReadLooseFile(mRoot + "/" + real, out)) return true;
  PHYSFS_File* f = PHYSFS_openRead(real.c_str());
  if (!f) {
    KEST_LOG_ERROR(L"Cannot open %s: %hs", name.c_str(), PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
    return false;
  }
  PHYSFS_sint64 len = PHYSFS_fileLength(f);
  bool ok = true;
  // A length of 0 enters neither branch and succeeds with an empty result.
  if (len > 0) {
    out.resize(static_cast<size_t>(len));
    // A short read counts as an error, and the partial data is cleared below.
    ok = PHYSFS_readBytes(f, out.data(), static_cast<PHYSFS_uint64>(len)) == len;
  } else if (len < 0) {
    // Length unknown: read in pieces.
    uint8_t buffer[65536];
    PHYSFS_sint64 got;
    while ((got = PHYSFS_readBytes(f, buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + got);
    // The loop ends on 0 at the end of the file and on a negative value for an error.
    ok = got == 0;
  }
  PHYSFS_close(f);
  if (!ok) {
    KEST_LOG_ERROR(L"Read error in %s", name.c_str());
    out.clear();
  }
  return ok;
}

bool CFileSystem::Stamp(const std::wstring& name, SDataFileStamp& out, int typeBits) const {
  out = SDataFileStamp{};
  const SEntry* entry = ResolveEntry(name, typeBits);
  if (!entry) return false;
  if (entry->loose && StampOfDiskFile(mRoot + "/" + entry->real, out)) return true;
  PHYSFS_Stat st;
  if (!PHYSFS_stat(entry->real.c_str(), &st) || st.filetype != PHYSFS_FILETYPE_REGULAR) return false;
  const char* dir = PHYSFS_getRealDir(entry->real.c_str());
  // A member of a pack: the pack's own stamp stands for a replaced pack.
  SDataFileStamp pack;
  if (dir) StampOfDiskFile(dir, pack);
  // The separator joins the container's path and the member's, so equal member names in two packs
  // give different stamps.
  out.where = std::string(dir ? dir : "") + "|" + entry->real;
  out.size = st.filesize;
  out.inode = pack.inode;
  // PhysFS gives seconds, while a disk file's stamp holds nanoseconds, so stamps serve to test for
  // equality, not to tell which is newer.
  out.modified = st.modtime;
  out.changed = pack.changed;
  return true;
}

bool CFileSystem::ReadFile(const std::wstring& name, std::string& out, int typeBits) const {
  std::vector<uint8_t> bytes;
  if (!ReadFile(name, bytes, typeBits)) {
    out.clear();
    return false;
  }
  out.assign(bytes.begin(), bytes.end());
  return true;
}

std::vector<std::string> CFileSystem::ListFolder(const std::wstring& folder) const {
  std::vector<std::string> names;
  if (!mInit) return names;
  auto n = NormalizeLogged(folder);
  if (!n) return names;
  // The closing slash keeps "maps" from matching "mapsold/a.txt". The second test below drops
  // files in deeper folders, so "maps/x/a.txt" is not listed. Results are full data paths in their
  // real spelling, not bare names.
  std::string prefix = Lower(*n) + "/";
  for (const auto& [lower, entry] : mIndex)
    if (lower.compare(0, prefix.size(), prefix) == 0 && lower.find('/', prefix.size()) == std::string::npos)
      names.push_back(entry.real);
  return names;
}

void CFileSystem::Release() {
  if (!mInit) return;
  mIndex.clear();
  mPaths.clear();
  if (gActive == this) gActive = nullptr;
  if (mOwnsPhysfs) {
    --gPhysfsUsers;
    if (gPhysfsUsers == 0) {
      // Shutting PhysFS down drops its mounts as well, so the root needs its own unmount only
      // while other users remain.
      PHYSFS_deinit();
    } else {
      PHYSFS_unmount(mRoot.c_str());
    }
  }
  mOwnsPhysfs = false;
  mInit = false;
}

// Without an active file system there are no packs or search folders, and typeBits has no effect.
bool ReadDataFile(const std::wstring& name, std::vector<uint8_t>& out, int typeBits) {
  out.clear();
  if (CFileSystem* fs = CFileSystem::Active()) return fs->ReadFile(name, out, typeBits);
  auto n = NormalizeLogged(name);
  if (!n) return false;
  auto path = FindOnDisk(*n);
  if (!path) return false;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool DataFileStamp(const std::wstring& name, SDataFileStamp& out, int typeBits) {
  if (CFileSystem* fs = CFileSystem::Active()) return fs->Stamp(name, out, typeBits);
  out = SDataFileStamp{};
  auto n = NormalizeDataPath(name);
  if (!n) return false;
  auto path = FindOnDisk(*n);
  std::error_code ec;
  // Made absolute so that the stamp does not depend on the working directory.
  return path && StampOfDiskFile(std::filesystem::absolute(*path, ec).string(), out);
}

bool DataFileExists(const std::wstring& name, int typeBits) {
  if (CFileSystem* fs = CFileSystem::Active()) return fs->FileExist(name, typeBits);
  // Uses the silent check: asking whether a refused name exists gives false without a log line,
  // whereas ReadDataFile reports it.
  auto n = NormalizeDataPath(name);
  return n && FindOnDisk(*n).has_value();
}

}  // namespace qvxfile
