/*
 * Reads emitter definitions from XML and keeps them by name without regard to case. LoadFromXml
 * goes through the file's elements, ReadEmiterInfo fills and limits one definition, and Add stores
 * it for Find.
 */
#include "qvxgame/ParticleStateManager.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>

#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"

namespace qvxgame {

namespace {

std::wstring Lower(const std::wstring& s) { return platform::FoldCase(s); }

// A missing attribute leaves out as it was, so the default already in the definition stays.
void ReadFloat(const TiXmlAttributeSet& a, const wchar_t* key, float& out) {
  if (const TiXmlAttribute* at = a.FindUpper(std::wstring_view(key))) out = at->FloatValue();
}

void ReadVec(const TiXmlAttributeSet& a, const wchar_t* key, qvxmath::Vec3& out) {
  const TiXmlAttribute* at = a.FindUpper(std::wstring_view(key));
  if (!at) return;
  float x = 0, y = 0, z = 0;
  // All three numbers must be there; "1 2" changes nothing instead of setting half a vector.
  if (std::sscanf(at->Value().c_str(), "%f %f %f", &x, &y, &z) == 3) out = qvxmath::Vec3(x, y, z);
}

void ReadColor(const TiXmlAttributeSet& a, const wchar_t* key, uint32_t& out) {
  const TiXmlAttribute* at = a.FindUpper(std::wstring_view(key));
  if (!at) return;
  unsigned v = 0;
  // The text is read as hexadecimal, with or without a leading 0x; text that does not parse keeps
  // the former color.
  if (std::sscanf(at->Value().c_str(), "%x", &v) == 1) out = v;
}

}  // namespace

CParticleStateManager::CParticleStateManager() = default;
CParticleStateManager::~CParticleStateManager() = default;

// Expects info to hold its defaults, since only attributes that are present overwrite it. The
// limits afterwards apply to defaults and read values alike.
void CParticleStateManager::ReadEmiterInfo(const TiXmlElement& e, SEmiterInfo& info) {
  const TiXmlAttributeSet& a = e.GetAttributeSet();
  if (const TiXmlAttribute* at = a.FindUpper(L"Name")) info.name = at->ValueUtf8();
  if (const TiXmlAttribute* at = a.FindUpper(L"Texture")) info.texture = at->ValueUtf8();
  if (const TiXmlAttribute* at = a.FindUpper(L"RenderSeting")) info.renderSetting = at->ValueUtf8();
  if (const TiXmlAttribute* at = a.FindUpper(L"Count")) info.count = at->IntValue();
  if (const TiXmlAttribute* at = a.FindUpper(L"Once")) info.once = at->IntValue() != 0;
  ReadFloat(a, L"Rate", info.rate);
  ReadFloat(a, L"LifeMin", info.lifeMin);
  ReadFloat(a, L"LifeMax", info.lifeMax);
  ReadFloat(a, L"SpeedMin", info.speedMin);
  ReadFloat(a, L"SpeedMax", info.speedMax);
  ReadVec(a, L"Direction", info.direction);
  ReadFloat(a, L"Spread", info.spread);
  ReadVec(a, L"Gravity", info.gravity);
  ReadFloat(a, L"Radius", info.radius);
  ReadFloat(a, L"SizeStart", info.sizeStart);
  ReadFloat(a, L"SizeEnd", info.sizeEnd);
  ReadColor(a, L"ColorStart", info.colorStart);
  ReadColor(a, L"ColorEnd", info.colorEnd);
  ReadFloat(a, L"Spin", info.spin);
  ReadFloat(a, L"Duration", info.duration);
  // Bring the values into range; a maximum below its minimum is raised.
  info.rate = std::clamp(info.rate, 0.0f, 1000.0f);
  info.count = std::clamp(info.count, 0, 1000);
  info.lifeMin = std::clamp(info.lifeMin, 0.01f, 600.0f);
  // The minimum is limited first, then the maximum is raised to it: 5 and 2 become 5 and 5. Burst
  // picks a life between the two, so the order of these lines matters.
  info.lifeMax = std::clamp(std::max(info.lifeMax, info.lifeMin), 0.01f, 600.0f);
  info.speedMin = std::max(0.0f, info.speedMin);
  info.speedMax = std::max(info.speedMax, info.speedMin);
  // The spread is an angle in radians from the emitter's direction; the upper limit of half a turn
  // reaches the opposite direction.
  info.spread = std::clamp(info.spread, 0.0f, 3.1415927f);
  info.radius = std::max(0.0f, info.radius);
  info.sizeStart = std::max(0.0f, info.sizeStart);
  info.sizeEnd = std::max(0.0f, info.sizeEnd);
  info.duration = std::max(0.0f, info.duration);
}

// Adds to the definitions already stored, without clearing them. Returns 0 only if the file does
// not load or has the wrong root; a list with no usable emitter still returns 1.
int CParticleStateManager::LoadFromXml(const std::wstring& file) {
  TiXmlDocument doc(file);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"Load emitter list %s.", file.c_str());
    return 0;
  }
  TiXmlElement* root = doc.RootElement();
  if (!root || Lower(root->ValueUtf8()) != L"emiters") {
    KEST_LOG_ERROR(L"Emitter list %s has no Emiters root.", file.c_str());
    return 0;
  }
  int n = 0;
  for (TiXmlElement* e = root->IterateChildrenElementUpper(L"Emiter", nullptr); e;
       e = root->IterateChildrenElementUpper(L"Emiter", e)) {
    SEmiterInfo info;
    ReadEmiterInfo(*e, info);
    if (info.name.empty()) {
      KEST_LOG_ERROR(L"Emitter list %s: an emitter without Name is skipped.", file.c_str());
      continue;
    }
    Add(info);
    ++n;
  }
  KEST_LOG_INFO(L"Emitter list %s: %i emitters.", file.c_str(), n);
  return 1;
}

// The pointer leads to the manager's own entry, and a later Add under the same name changes what
// it shows.
const SEmiterInfo* CParticleStateManager::Find(const std::wstring& name) const {
  auto it = mEmiters.find(Lower(name));
  return it == mEmiters.end() ? nullptr : &it->second;
}

// A name that differs only in case replaces the earlier definition.
void CParticleStateManager::Add(const SEmiterInfo& info) { mEmiters[Lower(info.name)] = info; }

}  // namespace qvxgame
