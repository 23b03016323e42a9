/*
 * Moves groups of objects along keyed tracks that share one clock. Load reads the tracks,
 * AddObject attaches objects to them by track name, and Start, Update and GoToEnd set mTime and
 * let Apply place the objects. Load begins with Release, which drops the attached objects, so they
 * must be added after it.
 */
#include "qvxgame/GroupPathObject.h"

#include <algorithm>
#include <cmath>

#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxgame/BaseGeometryObject.h"

namespace qvxgame {

using qvxmath::Vec3;

namespace {
float Attr(const TiXmlElement* e, const char* name, float fallback) {
  const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(std::string_view(name));
  if (!a) return fallback;
  // A value that is not finite would spread into the times and positions, so the fallback replaces
  // it.
  const float v = a->FloatValue();
  return std::isfinite(v) ? v : fallback;
}
}  // namespace

int CGroupPathObject::Load(const TiXmlElement* element) {
  Release();
  if (!element) return 0;
  if (const TiXmlAttribute* a = element->GetAttributeSet().FindUpper(std::string_view("Name"))) mName = a->ValueUtf8();
  mInfinity = Attr(element, "Infinity", 0) != 0;
  float longest = 0;
  for (const TiXmlElement* t = element->IterateChildrenElementUpper("Track", nullptr); t;
       t = element->IterateChildrenElementUpper("Track", t)) {
    STrack track;
    if (const TiXmlAttribute* a = t->GetAttributeSet().FindUpper(std::string_view("Name"))) track.name = a->ValueUtf8();
    for (const TiXmlElement* k = t->IterateChildrenElementUpper("Key", nullptr); k;
         k = t->IterateChildrenElementUpper("Key", k)) {
      SKey key;
      key.time = std::max(0.0f, Attr(k, "Time", 0));
      key.position = Vec3(Attr(k, "X", 0), Attr(k, "Y", 0), Attr(k, "Z", 0));
      track.keys.push_back(key);
    }
    if (track.name.empty() || track.keys.empty()) {
      KEST_LOG_WARNING(L"Group path %s: a track without name or keys is skipped", mName.c_str());
      continue;
    }
    // Sample relies on ascending times. The stable sort keeps keys of equal time in file order.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const SKey& a, const SKey& b) { return a.time < b.time; });
    longest = std::max(longest, track.keys.back().time);
    mTracks.push_back(std::move(track));
  }
  // The Time attribute overrides the last key's time. With the last key at 5, a Time of 3 cuts the
  // motion short and a Time of 8 holds the final position for three more seconds.
  mDuration = std::max(0.0f, Attr(element, "Time", longest));
  if (mTracks.empty()) {
    KEST_LOG_ERROR(L"Group path %s has no track", mName.c_str());
    return 0;
  }
  return 1;
}

// The first track of that name takes the object, and adding it twice has no effect. Only the
// pointer is kept and Apply calls through it, so the object must stay alive until ClearObjects or
// Release.
bool CGroupPathObject::AddObject(const std::wstring& track, CBaseGeometryObject* object) {
  if (!object) return false;
  for (auto& t : mTracks)
    if (qvxcore::SameNameNoCase(t.name, track)) {
      if (std::find(t.objects.begin(), t.objects.end(), object) == t.objects.end()) t.objects.push_back(object);
      return true;
    }
  return false;
}

void CGroupPathObject::ClearObjects() {
  for (auto& t : mTracks) t.objects.clear();
}

void CGroupPathObject::Release() {
  mName.clear();
  mTracks.clear();
  mDuration = mTime = 0;
  mInfinity = mPlaying = false;
}

// Before the first key and after the last one the position is held. Between keys it is linear: x 0
// at time 1 and x 10 at time 3 give 2.5 at time 1.5. Two keys at the same time make a jump, with
// the earlier one used at that exact moment.
Vec3 CGroupPathObject::Sample(const STrack& track, float time) {
  if (track.keys.empty()) return Vec3(0, 0, 0);
  if (time <= track.keys.front().time) return track.keys.front().position;
  for (size_t i = 1; i < track.keys.size(); ++i) {
    const SKey& a = track.keys[i - 1];
    const SKey& b = track.keys[i];
    if (time <= b.time) {
      const float span = b.time - a.time;
      const float f = span > 0 ? (time - a.time) / span : 1.0f;
      return a.position + (b.position - a.position) * f;
    }
  }
  return track.keys.back().position;
}

// An object attached to several tracks ends up at the position of the last of them.
void CGroupPathObject::Apply() {
  for (const auto& t : mTracks) {
    const Vec3 p = Sample(t, mTime);
    for (CBaseGeometryObject* o : t.objects) o->SetPosition3D(p);
  }
}

void CGroupPathObject::Start() {
  mTime = 0;
  mPlaying = !mTracks.empty();
  Apply();
}

// The objects stay where they are, and Start begins again from time 0.
void CGroupPathObject::Stop() { mPlaying = false; }

void CGroupPathObject::GoToEnd() {
  mTime = mDuration;
  Apply();
  mPlaying = false;
}

void CGroupPathObject::Update(float dt) {
  if (!mPlaying || !(dt > 0)) return;
  mTime += dt;
  if (mTime >= mDuration) {
    // The remainder is carried into the next round, so looping does not drift: with duration 4,
    // time 4.2 becomes 0.2. A zero duration must not reach fmod, which would give NaN, so such a
    // path ends at once.
    if (mInfinity && mDuration > 0) {
      mTime = std::fmod(mTime, mDuration);
    } else {
      mTime = mDuration;
      mPlaying = false;
    }
  }
  // Also runs in the step that ends the path, so the objects land exactly on the final position.
  Apply();
}

}  // namespace qvxgame
