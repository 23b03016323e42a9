#include "Logic/UserManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "Logic/BinaryStream.h"
#include "Logic/ProfileFileName.h"
#include "Platform/AtomicWrite.h"
#include "Platform/Text.h"
#include "qvxcore/Log.h"

CUserManager* mUserManager = nullptr;

namespace fs = std::filesystem;

namespace {

constexpr size_t kReservedProfiles = 20;

bool EqualsFoldAZ(const std::wstring& a, const std::wstring& b) { return platform::EqualsNoCase(a, b); }

std::wstring StripSpaces(const std::wstring& s) {
  const size_t first = s.find_first_not_of(L' ');
  if (first == std::wstring::npos) return std::wstring();
  const size_t last = s.find_last_not_of(L' ');
  return s.substr(first, last - first + 1);
}

bool HasDatExtension(const std::string& file) {
  if (file.size() < 4) return false;
  std::wstring ext(file.end() - 4, file.end());
  return EqualsFoldAZ(ext, L".dat");
}

std::wstring FileNameText(const fs::path& file) { return platform::FromUtf8(file.filename().string()); }

bool SameFile(const fs::path& a, const fs::path& b) {
  if (a == b) return true;
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// The start of the name of a save's temporary file; a save cut short (the
// process killed, the power gone) can leave one behind.
constexpr char kTempPrefix[] = ".profile-";

bool IsTempFile(const std::string& file) { return file.rfind(kTempPrefix, 0) == 0; }

// Replaces target (a file in folder) with data; on failure the target is left
// as it was and why says what failed. Profiles are private to their user.
bool ReplaceFile(const fs::path& folder, const fs::path& target, const std::vector<uint8_t>& data, std::string& why) {
  platform::SAtomicWrite how;
  how.tempPrefix = kTempPrefix;
  how.newMode = 0600;
  const std::string path = (folder / target.filename()).string();
  return platform::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                                       how, &why);
}

}  // namespace

CUserManager::CUserManager(const std::wstring& userDataFolder) {
  std::error_code ec;
  const fs::path base = userDataFolder.empty() ? fs::current_path(ec) : fs::path(platform::ToUtf8(userDataFolder));
  mUsersFolder = fs::absolute(base, ec) / "Users";
  Users.reserve(kReservedProfiles);
  UserFiles.reserve(kReservedProfiles);
}

CUserManager::~CUserManager() { WriteAll(); }

bool CUserManager::Load() {
  LoadAll();
  return true;
}

bool CUserManager::EnsureFolder() const {
  std::error_code ec;
  if (fs::is_directory(mUsersFolder, ec)) return true;
  fs::create_directories(mUsersFolder, ec);
  if (fs::is_directory(mUsersFolder, ec)) return true;
  KEST_LOG_ERROR(L"Cannot create the profile folder %s", platform::FromUtf8(mUsersFolder.string()).c_str());
  return false;
}

void CUserManager::LoadAll() {
  Users.clear();
  UserFiles.clear();
  std::error_code ec;
  if (!fs::is_directory(mUsersFolder, ec)) {
    EnsureFolder();
    return;
  }
  std::vector<fs::path> files;
  for (fs::directory_iterator it(mUsersFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = it->path().filename().string();
    if (IsTempFile(name)) {
      // Only this program writes these, and only one instance runs: it is
      // what a cut save left, never a profile.
      std::error_code removeError;
      fs::remove(it->path(), removeError);
      KEST_LOG_INFO(L"Removed the unfinished profile save %s", FileNameText(it->path()).c_str());
      continue;
    }
    if (HasDatExtension(name)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());

  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) continue;
    const std::streamoff size = in.tellg();
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    SUserInfo profile;
    CBinaryReader reader(bytes);
    if (!profile.Read(reader)) {
      KEST_LOG_WARNING(L"Damaged profile file %s", FileNameText(file).c_str());
      BadFiles.push_back(FileNameText(file));
      BadFilePaths.push_back(file);
      continue;
    }
    // Two files of one player (a backup copy beside the profile, a file
    // renamed by hand): only one of them is the player's profile. The file
    // named after the player wins; otherwise the first in file-name order
    // stays. The other file is left exactly as it is, never saved over and
    // never deleted, because it may hold progress the player wants back.
    const int same = FindIndex(profile.Name);
    if (same >= 0) {
      const size_t k = static_cast<size_t>(same);
      const bool newIsOwn = IsOwnFile(file, profile.Name) && !IsOwnFile(UserFiles[k], Users[k].Name);
      const fs::path& used = newIsOwn ? file : UserFiles[k];
      const fs::path& kept = newIsOwn ? UserFiles[k] : file;
      KEST_LOG_WARNING(L"Profile files %s and %s hold the same player %s: %s is used, %s is left untouched",
                       FileNameText(UserFiles[k]).c_str(), FileNameText(file).c_str(), profile.Name.c_str(),
                       FileNameText(used).c_str(), FileNameText(kept).c_str());
      if (newIsOwn) {
        Users[k] = std::move(profile);
        UserFiles[k] = file;
      }
      continue;
    }
    Users.push_back(std::move(profile));
    UserFiles.push_back(file);
  }
}

bool CUserManager::IsOwnFile(const fs::path& file, const std::wstring& name) const {
  const std::string own = ProfileFileNameFor(name);
  return !own.empty() && !file.empty() && file.filename() == own;
}

int CUserManager::GetCount() const { return static_cast<int>(Users.size()); }

int CUserManager::FindIndex(const std::wstring& name) const {
  for (size_t i = 0; i < Users.size(); ++i) {
    if (EqualsFoldAZ(Users[i].Name, name)) return static_cast<int>(i);
  }
  return -1;
}

int CUserManager::Find(const std::wstring& name, SUserInfo& out) const {
  const int index = FindIndex(name);
  if (index >= 0) out = Users[static_cast<size_t>(index)];
  return index;
}

bool CUserManager::Get(int index, SUserInfo& out) const {
  if (index < 0 || index >= GetCount()) return false;
  out = Users[static_cast<size_t>(index)];
  return true;
}

bool CUserManager::Add(const SUserInfo& profile) {
  Users.push_back(profile);
  UserFiles.emplace_back();
  return true;
}

void CUserManager::Save(const SUserInfo& profile) {
  if (profile.Name.empty()) return;
  const int index = FindIndex(profile.Name);
  if (index >= 0) {
    Users[static_cast<size_t>(index)] = profile;
  } else {
    Add(profile);
  }
  WriteUserFile(profile);
}

void CUserManager::WriteUserFile(const SUserInfo& profile) { WriteEntry(profile, FindIndex(profile.Name), true); }

void CUserManager::WriteAll() {
  for (size_t i = 0; i < Users.size(); ++i) WriteEntry(Users[i], static_cast<int>(i), false);
}

bool CUserManager::FileUsedByOther(const fs::path& file, int index) const {
  for (size_t j = 0; j < UserFiles.size(); ++j) {
    if (static_cast<int>(j) != index && !UserFiles[j].empty() && SameFile(UserFiles[j], file)) return true;
  }
  return false;
}

bool CUserManager::WriteEntry(const SUserInfo& profile, int index, bool moveToOwnName) {
  if (profile.Name.empty()) return true;
  const std::string ownName = ProfileFileNameFor(profile.Name);
  const fs::path previous = index >= 0 ? UserFiles[static_cast<size_t>(index)] : fs::path();
  fs::path target;
  if (!ownName.empty() && (moveToOwnName || previous.empty())) {
    target = mUsersFolder / ownName;
  } else if (!previous.empty()) {
    target = previous;  // a name the folder cannot hold keeps the file it came from
  } else {
    KEST_LOG_ERROR(L"Profile %s cannot be saved: the name cannot be stored", profile.Name.c_str());
    return false;
  }
  if (!EnsureFolder()) return false;

  // A profile read from a file of another name moves to its own name only
  // when no file of that name exists: whatever such a file holds (a damaged
  // profile, a copy put there later) is not this manager's to overwrite.
  const bool moving = !previous.empty() && !SameFile(previous, target);
  if (moving) {
    std::error_code ec;
    if (fs::exists(target, ec)) {
      KEST_LOG_WARNING(L"Profile %s stays in %s: %s exists and is left untouched", profile.Name.c_str(),
                       FileNameText(previous).c_str(), FileNameText(target).c_str());
      target = previous;
    }
  }

  CBinaryWriter writer;
  profile.Write(writer);
  std::string why;
  if (!ReplaceFile(mUsersFolder, target, writer.Data(), why)) {
    KEST_LOG_ERROR(L"Profile %s not saved to %s: %hs", profile.Name.c_str(), FileNameText(target).c_str(), why.c_str());
    return false;
  }
  if (index < 0) return true;

  // The profile now lives whole in target, which did not exist before: the
  // file of another name it came from goes, so the move is a rename that
  // leaves one complete copy at every moment.
  if (!previous.empty() && !SameFile(previous, target) && !FileUsedByOther(previous, index)) {
    std::error_code ec;
    fs::remove(previous, ec);
    KEST_LOG_INFO(L"Profile %s moved from %s to %s", profile.Name.c_str(), FileNameText(previous).c_str(),
                  FileNameText(target).c_str());
  }
  UserFiles[static_cast<size_t>(index)] = target;
  return true;
}

void CUserManager::Delete(const std::wstring& name) {
  const int index = FindIndex(name);
  if (index < 0) return;
  const size_t i = static_cast<size_t>(index);
  fs::path file = UserFiles[i];
  if (file.empty()) {
    const std::string ownName = ProfileFileNameFor(Users[i].Name);
    if (!ownName.empty()) file = mUsersFolder / ownName;
  }
  if (!file.empty() && EnsureFolder() && !FileUsedByOther(file, index)) {
    std::error_code ec;
    fs::remove(file, ec);
  }
  Users.erase(Users.begin() + index);
  UserFiles.erase(UserFiles.begin() + index);
}

bool CUserManager::NameExists(const std::wstring& name) const {
  const std::wstring wanted = StripSpaces(name);
  return std::any_of(Users.begin(), Users.end(),
                     [&](const SUserInfo& u) { return EqualsFoldAZ(StripSpaces(u.Name), wanted); });
}

void CUserManager::GetNames(std::vector<std::wstring>& out) const {
  out.clear();
  for (const SUserInfo& u : Users) out.push_back(u.Name);
}

bool CUserManager::CanStoreName(const std::wstring& name) { return CanStoreProfileName(name); }

bool CUserManager::HasBadFiles() const { return !BadFiles.empty(); }

std::wstring CUserManager::GetFirstBadFile() const { return BadFiles.empty() ? std::wstring() : BadFiles.front(); }

void CUserManager::DeleteFirstBadFile() {
  if (BadFiles.empty()) return;
  std::error_code ec;
  if (!fs::is_directory(mUsersFolder, ec)) {
    EnsureFolder();
    return;
  }
  fs::remove(BadFilePaths.front(), ec);
  BadFiles.erase(BadFiles.begin());
  BadFilePaths.erase(BadFilePaths.begin());
}
