#pragma once
// The engine's file system: the data root (the current folder when the
// system is created), zip packs and typed search folders, one search order.
// Names from data use backslashes and were made on a case-blind system, so
// every lookup normalises the separators and ignores case. A name that is
// absolute or climbs out with ".." is refused and logged.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxfile {

// Kinds of files, as bits for InsertPath.
enum EFileType : int {
  FT_ANY = 0,
  FT_TEXTURE = 2,
  FT_MODEL = 4,
  FT_SOUND = 8,
  FT_VIDEO = 16,
  FT_XML = 32,
  FT_ANIMATION = 64,
};

// Turns a data name into the file system's form: forward slashes, no "."
// parts, no doubled separators. Returns nothing for a name that is empty,
// absolute ("/x", "\x", "C:x") or has a ".." part.
std::optional<std::string> NormalizeDataPath(std::string_view utf8Name);
std::optional<std::string> NormalizeDataPath(std::wstring_view name);

// What tells a data file's content apart without reading it: where the
// name resolves to, and that file's identity, size and times as the system
// reports them. Two equal stamps mean the same unchanged file.
struct SDataFileStamp {
  std::string where;  // the resolved file: an absolute path, or a pack and its member
  int64_t size = -1;
  int64_t inode = 0;     // (of the pack, for a member of one)
  int64_t modified = 0;  // nanoseconds
  int64_t changed = 0;   // nanoseconds (of the pack, for a member of one)
  bool operator==(const SDataFileStamp&) const = default;
};

class CFileSystem {
 public:
  CFileSystem();
  ~CFileSystem();
  CFileSystem(const CFileSystem&) = delete;
  CFileSystem& operator=(const CFileSystem&) = delete;

  // Mounts the data root. Called by the first Insert* when not done yet;
  // "root" empty means the current folder. Returns 0, negative on failure.
  long Init(const std::wstring& root = L"");
  // Adds a zip pack (a name relative to the data root). Negative on failure.
  long InsertPack(const std::wstring& file);
  // Adds a search folder (relative to the data root) for the kinds in
  // "typeBits"; language folders are searched before common ones.
  long InsertPath(const std::wstring& folder, int languageFlag, int typeBits);

  // Resolves a name: first as a path from the data root, then by its file
  // name in the search folders of the kinds in "typeBits" (any kind when 0).
  // Returns the real path inside the mounted tree, empty when not found.
  std::string Resolve(const std::wstring& name, int typeBits = FT_ANY) const;
  bool FileExist(const std::wstring& name, int typeBits = FT_ANY) const;
  // Reads a whole file. False (and a log entry) when it is missing.
  bool ReadFile(const std::wstring& name, std::vector<uint8_t>& out, int typeBits = FT_ANY) const;
  bool ReadFile(const std::wstring& name, std::string& out, int typeBits = FT_ANY) const;
  // The stamp of the file a name resolves to; false when there is none.
  bool Stamp(const std::wstring& name, SDataFileStamp& out, int typeBits = FT_ANY) const;

  // Lists the files under a folder (one level), real names.
  std::vector<std::string> ListFolder(const std::wstring& folder) const;

  void Release();
  bool IsInit() const { return mInit; }

  // The active file system, the one every engine read goes through; null
  // before a file system was initialised (reads then go to the disk).
  static CFileSystem* Active();

 private:
  struct SEntry {
    std::string real;    // the name inside the mounted tree
    bool loose = false;  // a plain file under the data root, read without the pack layer
  };
  void IndexTree();
  std::string Lookup(const std::string& normalised) const;
  const SEntry* ResolveEntry(const std::wstring& name, int typeBits) const;

  bool mInit = false;
  bool mOwnsPhysfs = false;
  std::string mRoot;
  std::map<std::string, SEntry> mIndex;  // lower-case path -> entry
  const SEntry* Find(const std::string& lower) const;
  struct SSearchPath {
    std::string folder;  // normalised, lower-case
    int language;
    int types;
  };
  std::vector<SSearchPath> mPaths;
};

// Reads a data file through the active file system, or from the disk under
// the current folder (case-blind, backslashes allowed) when there is none.
bool ReadDataFile(const std::wstring& name, std::vector<uint8_t>& out, int typeBits = FT_ANY);
bool DataFileExists(const std::wstring& name, int typeBits = FT_ANY);
// The stamp of a data file, resolved as ReadDataFile resolves it.
bool DataFileStamp(const std::wstring& name, SDataFileStamp& out, int typeBits = FT_ANY);

}  // namespace qvxfile

#pragma GCC visibility pop
