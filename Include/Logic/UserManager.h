#pragma once
// Every player profile of the installation, each stored in its own file in
// the folder "Users" of the user data folder. Profiles are found by name
// without regard to the case of the letters A to Z.
//
// Files are never written in place: a profile goes to a temporary file in
// the same folder, which is flushed to the disk and then renamed over the
// old file, so a failed write (a full disk, a read-only folder) leaves the
// last good file whole. The file name is made from the player's name by
// ProfileFileNameFor and always stays inside the folder; the real name is
// kept inside the file.
#include <filesystem>
#include <string>
#include <vector>

#include "Logic/UserInfo.h"

class CUserManager {
 public:
  // Profiles live in "Users" inside userDataFolder (the current folder when
  // it is empty). No folder is changed to: every path is built whole.
  explicit CUserManager(const std::wstring& userDataFolder = std::wstring());
  // Writes every profile.
  ~CUserManager();
  CUserManager(const CUserManager&) = delete;
  CUserManager& operator=(const CUserManager&) = delete;

  // LoadAll, then true.
  bool Load();
  // Reads every "*.dat" file of the folder (in file-name order). A file that
  // opens but does not read is listed as damaged. A missing folder is made.
  // When two files hold profiles of one name, the file named after the
  // player is used (else the first); the other is logged and left untouched.
  void LoadAll();

  int GetCount() const;
  // Index of the first profile of that name and a copy of it; -1 when none.
  int Find(const std::wstring& name, SUserInfo& out) const;
  bool Get(int index, SUserInfo& out) const;
  bool Add(const SUserInfo& profile);
  // Replaces the profile of the same name (or appends it) and writes its
  // file. A profile with an empty name is ignored.
  void Save(const SUserInfo& profile);
  // Writes the file of one profile. When the profile was read from or last
  // written to a file of another name (another case of the same name, or a
  // renamed file), it moves to its own name only when no file of that name
  // exists; the old file is removed once the new one is in place, so one
  // profile has one file. An existing file of the own name is never
  // overwritten from another: the profile then stays where it was.
  void WriteUserFile(const SUserInfo& profile);
  // Writes every profile's file, each the same safe way.
  void WriteAll();
  // Removes the first profile of that name and the file it was read from.
  void Delete(const std::wstring& name);
  // Whether a profile has this name once leading and trailing spaces are
  // ignored on both sides.
  bool NameExists(const std::wstring& name) const;
  void GetNames(std::vector<std::wstring>& out) const;

  // Whether a profile of this name can be saved; the name-entry form refuses
  // other names before a profile is made.
  static bool CanStoreName(const std::wstring& name);

  // Damaged files, reported once each by the main menu and then removed.
  bool HasBadFiles() const;
  std::wstring GetFirstBadFile() const;
  void DeleteFirstBadFile();

  const std::filesystem::path& GetUsersFolder() const { return mUsersFolder; }

 private:
  int FindIndex(const std::wstring& name) const;
  bool EnsureFolder() const;
  // Writes profile to its file; index is its entry in Users or -1.
  bool WriteEntry(const SUserInfo& profile, int index, bool moveToOwnName);
  bool FileUsedByOther(const std::filesystem::path& file, int index) const;
  // Whether file carries the name ProfileFileNameFor gives the player.
  bool IsOwnFile(const std::filesystem::path& file, const std::wstring& name) const;

  std::filesystem::path mUsersFolder;
  std::vector<SUserInfo> Users;
  // The file each profile was read from or last written to; empty for a
  // profile that has no file yet.
  std::vector<std::filesystem::path> UserFiles;
  std::vector<std::wstring> BadFiles;
  std::vector<std::filesystem::path> BadFilePaths;
};

extern CUserManager* mUserManager;
