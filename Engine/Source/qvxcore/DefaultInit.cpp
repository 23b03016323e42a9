/*
 * Keeps two process-wide tables of attribute values, one for fonts and one for texts, each
 * refilled from an XML element and then read whole or by name with a fallback. Names are
 * case-folded both when stored and when looked up.
 */
#include "qvxcore/DefaultInit.h"

#include "Platform/Text.h"
#include "TiXml/TiXml.h"

namespace qvxcore {
namespace {
DefaultInitValues gFont;
DefaultInitValues gText;

void Fill(DefaultInitValues& values, const TiXmlElement* element) {
  values.clear();
  // The table is already cleared, so a null element makes later lookups return their fallback.
  if (!element) return;
  for (const auto& a : element->GetAttributeSet().All()) values[platform::FoldCase(a.Name())] = a.ValueUtf8();
}

std::wstring Get(const DefaultInitValues& values, const std::string& name, const std::wstring& fallback) {
  auto it = values.find(platform::FoldCase(name));
  return it == values.end() ? fallback : it->second;
}
}  // namespace

void LoadDefaultInitFont(const TiXmlElement* element) { Fill(gFont, element); }
void LoadDefaultInitText(const TiXmlElement* element) { Fill(gText, element); }
const DefaultInitValues& GetDefaultInitFont() { return gFont; }
const DefaultInitValues& GetDefaultInitText() { return gText; }
std::wstring GetDefaultInitFontValue(const std::string& name, const std::wstring& fallback) {
  return Get(gFont, name, fallback);
}
std::wstring GetDefaultInitTextValue(const std::string& name, const std::wstring& fallback) {
  return Get(gText, name, fallback);
}

}  // namespace qvxcore
