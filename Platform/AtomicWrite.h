#pragma once
// Replacing a file so that a crash or a full disk never leaves it half
// written: the data goes to a new temporary file in the same folder, is
// flushed to the disk, then renamed over the old file (and the folder is
// flushed so the rename itself lasts). On any failure the temporary file is
// removed and the old file stays as it was.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SAtomicWrite {
  // The start of the temporary file's name; empty: "." + the file's name + ".".
  std::string tempPrefix;
  // The permissions of a new file; a file that exists keeps its own.
  unsigned newMode = 0644;
};

// "nativePath" is a UTF-8 path. False on failure; "why" (when given) then
// says what failed and the system's reason.
bool WriteFileAtomically(const std::string& nativePath, std::string_view data, const SAtomicWrite& how = {},
                         std::string* why = nullptr);

// Removes what WriteFileAtomically (with the default temporary name) left
// beside path when the process was killed between creating its temporary
// file and renaming it. Only files of exactly that temporary shape for this
// path are touched. Returns the names removed (for the log). Call it while
// no other write to path runs (at start-up, under the single-instance lock).
std::vector<std::string> RemoveUnfinishedWrites(const std::string& path);

}  // namespace platform
