/*
 * Reads the folder once at construction; the destructor ignores a failed return to it.
 */
#include "Platform/CurrentFolderGuard.h"

#include "Platform/Folders.h"

namespace platform {

CCurrentFolderGuard::CCurrentFolderGuard() : mSaved(GetCurrentFolder()) {}

CCurrentFolderGuard::~CCurrentFolderGuard() {
  if (!mSaved.empty()) SetCurrentFolder(mSaved);
}

}  // namespace platform
