#pragma once
// Starting another program without a shell: the arguments go to the program
// exactly as given, so no text in them can turn into a command.
#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (looked up in PATH when it has no '/') with the given
// arguments, detached: it runs in its own session, is never waited for by
// the caller and leaves no zombie behind. True when the program was found
// and started.
bool StartDetached(const std::vector<std::string>& argv);

}  // namespace platform
