#pragma once
// Text conversions inside the engine: UTF-8 <-> wide, and the case folding
// the data's case-blind names need.
#include <string>
#include <string_view>

namespace kest {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// Folds ASCII, Latin-1 and Cyrillic capitals to small letters.
wchar_t FoldCase(wchar_t c);
std::wstring FoldCase(std::wstring_view text);
// Folds a UTF-8 text the same way.
std::string FoldCaseUtf8(std::string_view text);
// ASCII-only case-blind equality, for element and attribute names.
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);

}  // namespace kest
