#pragma once
// Defaults the configuration hands to the engine before any engine object
// exists: the "DefaultInit" elements under the configuration's Fonts and
// Text. They are kept as name/value pairs (names case-blind) for the render
// system and text manager to read when they start.
#include <map>
#include <string>

#pragma GCC visibility push(default)

class TiXmlElement;

namespace qvxcore {

using DefaultInitValues = std::map<std::string, std::wstring>;  // lower-case name -> value

void LoadDefaultInitFont(const TiXmlElement* element);
void LoadDefaultInitText(const TiXmlElement* element);
const DefaultInitValues& GetDefaultInitFont();
const DefaultInitValues& GetDefaultInitText();
// The value of one default, or "fallback" when the configuration has none.
std::wstring GetDefaultInitFontValue(const std::string& name, const std::wstring& fallback = L"");
std::wstring GetDefaultInitTextValue(const std::string& name, const std::wstring& fallback = L"");

}  // namespace qvxcore

#pragma GCC visibility pop
