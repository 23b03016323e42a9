#pragma once
// File names of profile files, derived from the player's name so that a name
// can never reach outside the profile folder or make an invalid file name.
//
// A character is kept as it is when it is an ASCII letter, digit, space or
// one of  - _ . , ( ) ! ' + & = @ # ~ [ ] { } ^ $ ;  or a printable
// character beyond ASCII (U+00A0 and up, surrogates excluded); every other
// character (separators, ':', '%', '*', '?', '"', '<', '>', '|', control
// characters) and a leading '.' are written as '%' and four upper-case hex
// digits of the character. So "Anna" is "Anna.dat", "a/b" is "a%002Fb.dat".
// The player's real name is kept inside the file.
#include <string>

// Longest profile name the name field of the file holds whole.
inline constexpr size_t kMaxProfileNameUnits = 259;

// The file name (with ".dat") for a profile name, in UTF-8 as the system
// takes it; empty when the name cannot be stored (see CanStoreProfileName).
std::string ProfileFileNameFor(const std::wstring& name);

// Whether a profile of this name can be stored: not empty, held whole by the
// name field, only characters that survive the file, and a file name within
// the system's length limit.
bool CanStoreProfileName(const std::wstring& name);

// The name a file name was made from; false when fileName is not one that
// ProfileFileNameFor makes.
bool ProfileNameFromFileName(const std::string& fileName, std::wstring& name);
