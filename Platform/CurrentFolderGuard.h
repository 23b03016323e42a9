#pragma once
// Remembers the current folder on construction and makes it current again
// when the guard goes out of scope, so code that changes folders on its way
// (building the user data folder, say) cannot leave the process elsewhere.
#include <string>

namespace platform {

class CCurrentFolderGuard {
 public:
  CCurrentFolderGuard();
  ~CCurrentFolderGuard();
  CCurrentFolderGuard(const CCurrentFolderGuard&) = delete;
  CCurrentFolderGuard& operator=(const CCurrentFolderGuard&) = delete;

  // The folder that will be restored (empty when it could not be read; then
  // nothing is restored).
  const std::wstring& Saved() const { return mSaved; }

 private:
  std::wstring mSaved;
};

}  // namespace platform
