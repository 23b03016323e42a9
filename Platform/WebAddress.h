#pragma once
// Opening a web address in the user's browser.
#include <string_view>

namespace platform {

// True for an http:// or https:// address (scheme in any case) with a
// non-empty host, at most 2048 characters, and no blanks or control
// characters anywhere.
bool IsWebAddress(std::wstring_view address);

// Opens a valid address with the desktop's opener (xdg-open), given as one
// argument, never through a shell. False for an address IsWebAddress
// refuses or when the opener cannot be started.
bool OpenWebAddress(std::wstring_view address);

}  // namespace platform
