/*
 * Reads the settings of a mirror board from XML into a plain structure. ReadText and ReadFile
 * differ only in where the document comes from; both hand it to Read, which walks the root and its
 * Mirror children. A bad value does not fail the read: the helpers log it and return an empty
 * result, so one broken attribute costs only itself. The entry points clear the structure first,
 * so nothing survives from an earlier read.
 */
#include "Levels/MirrorsInfo.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement& e, const wchar_t* name) {
  return e.GetAttributeSet().FindUpper(std::wstring_view(name));
}

bool OnlySpace(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
  return *p == '\0';
}

// A whole, finite number; anything else is logged and refused.
std::optional<float> FloatOf(const TiXmlAttribute* a, const std::wstring& file) {
  if (!a) return std::nullopt;
  const char* text = a->Value().c_str();
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
  // make a good number look bad.
  errno = 0;
  const float v = std::strtof(text, &end);
  // Trailing blanks pass but other text does not: "12.5 " gives 12.5, while "12.5x" and an empty
  // string are refused.
  if (end == text || !OnlySpace(end) || errno == ERANGE || !std::isfinite(v)) {
    KEST_LOG_WARNING(L"%s: %s=\"%s\" is not a number, the default is kept", file.c_str(), a->NameW().c_str(),
                     a->ValueUtf8().c_str());
    return std::nullopt;
  }
  return v;
}

std::optional<int> IntOf(const TiXmlAttribute* a, const std::wstring& file) {
  if (!a) return std::nullopt;
  const char* text = a->Value().c_str();
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  // The limit of one million either way keeps the later cast from long to int lossless.
  if (end == text || !OnlySpace(end) || errno == ERANGE || v < -1000000 || v > 1000000) {
    KEST_LOG_WARNING(L"%s: %s=\"%s\" is not a whole number, the default is kept", file.c_str(), a->NameW().c_str(),
                     a->ValueUtf8().c_str());
    return std::nullopt;
  }
  return static_cast<int>(v);
}

// A name that fits; a longer one is logged and refused (empty).
std::wstring NameOf(const TiXmlAttribute* a, const std::wstring& file) {
  if (!a) return std::wstring();
  std::wstring name = a->ValueUtf8();
  if (name.size() > SMirrorsInfo::kMaxName) {
    KEST_LOG_WARNING(L"%s: %s is longer than %d characters and is ignored", file.c_str(), a->NameW().c_str(),
                     static_cast<int>(SMirrorsInfo::kMaxName));
    return std::wstring();
  }
  return name;
}

// A start or win state outside 0..3 leaves the mirror as it is; say so.
std::optional<int> StateOf(const TiXmlAttribute* a, const std::wstring& file) {
  std::optional<int> s = IntOf(a, file);
  // The number is returned even when it is out of range, so a reader of State or WinState has to
  // check it before using it as an index.
  if (s && (*s < 0 || *s >= SMirrorsInfo::kStates))
    KEST_LOG_WARNING(L"%s: %s=%d is not a state 0 to 3 and changes nothing", file.c_str(), a->NameW().c_str(), *s);
  return s;
}

}  // namespace

void SMirrorsInfo::Read(const TiXmlNode& document, const std::wstring& fileName) {
  *this = SMirrorsInfo();
  const TiXmlElement* root = document.FirstChildElementUpper(std::string_view("MirrorsInfo"));
  if (!root) return;
  // Tells a document without the root element from one whose root has no usable attributes; Read
  // itself returns nothing.
  HasRoot = true;
  IncomingRayAng = FloatOf(Attr(*root, L"IncomingRayAng"), fileName);
  RaySpeed = FloatOf(Attr(*root, L"facRaySpeed"), fileName);
  MountX = FloatOf(Attr(*root, L"MountX"), fileName);
  MountZ = FloatOf(Attr(*root, L"MountZ"), fileName);
  size_t seen = 0;
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(std::string_view("Mirror"), nullptr); e;
       e = root->IterateChildrenElementUpper(std::string_view("Mirror"), e)) {
    // Extra mirrors are skipped rather than ending the loop, so that seen reaches the full total
    // for the warning below.
    if (++seen > kMaxMirrors) continue;
    SMirror m;
    static const wchar_t* const kModels[kStates] = {L"ModelName0", L"ModelName1", L"ModelName2", L"ModelName3"};
    static const wchar_t* const kAngles[kStates] = {L"Ang0", L"Ang1", L"Ang2", L"Ang3"};
    for (int s = 0; s < kStates; ++s) {
      m.ModelNames[s] = NameOf(Attr(*e, kModels[s]), fileName);
      // An angle that is missing or unreadable becomes 0, unlike the root values, which stay
      // empty.
      m.Angles[s] = FloatOf(Attr(*e, kAngles[s]), fileName).value_or(0.0f);
    }
    if (const TiXmlAttribute* hit = Attr(*e, L"HitModelName")) {
      std::wstring name = NameOf(hit, fileName);
      // A missing, empty or overlong name leaves the member as SMirror sets it up.
      if (!name.empty()) m.HitModelName = name;
    }
    m.State = StateOf(Attr(*e, L"State"), fileName);
    m.WinState = StateOf(Attr(*e, L"WinState"), fileName);
    Mirrors.push_back(m);
  }
  if (seen > kMaxMirrors)
    KEST_LOG_WARNING(L"%s: %d mirrors, a board holds %d; the rest are ignored", fileName.c_str(),
                     static_cast<int>(seen), static_cast<int>(kMaxMirrors));
}

bool SMirrorsInfo::ReadText(std::string_view text, const std::wstring& fileName) {
  *this = SMirrorsInfo();
  TiXmlDocument doc;
  // Success means only that the XML parsed; a document with another root also returns true, with
  // HasRoot left unset.
  if (!doc.Parse(text, fileName) || doc.Error()) return false;
  Read(doc, fileName);
  return true;
}

bool SMirrorsInfo::ReadFile(const std::wstring& path) {
  *this = SMirrorsInfo();
  TiXmlDocument doc(path);
  if (!doc.LoadFile() || doc.Error()) {
    KEST_LOG_ERROR(L"Some error occurred when trying to read %s XML file.", path.c_str());
    return false;
  }
  Read(doc, path);
  return true;
}
