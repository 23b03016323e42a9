/*
 * Builds a swaying tree from XML as a hierarchy of mesh segments and moves it with wind gusts, a
 * steady pull and pushes aimed at single segments. Load fills the tree, computes the drawn
 * matrices and then lists the segments sorted by their y position. Update runs the physics parent
 * before child and recomputes the matrices once all angles have changed; Render just walks the
 * list. That list holds raw pointers into nested vectors, so segments must not be added, removed
 * or moved without rebuilding it.
 */
#include "Objects/Derevo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Helpers.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}
void ReadFloat(const TiXmlElement* e, const wchar_t* name, float& out) {
  if (const TiXmlAttribute* a = Attr(e, name)) out = a->FloatValue();
}
const TiXmlElement* Child(const TiXmlElement* e, const wchar_t* name) {
  return e ? e->FirstChildElementUpper(std::wstring_view(name)) : nullptr;
}

qvxmath::Mat4 Identity() {
  qvxmath::Mat4 m;
  qvxmath::Mat4Identity(m);
  return m;
}

qvxmath::Mat4 Translation(const qvxmath::Vec3& t) {
  qvxmath::Mat4 m = Identity();
  m(3, 0) = t.x;
  m(3, 1) = t.y;
  m(3, 2) = t.z;
  return m;
}

// A row vector times the 3 x 3 part of a matrix.
qvxmath::Vec3 TurnBy(const qvxmath::Vec3& v, const qvxmath::Mat4& m) {
  return qvxmath::Vec3(v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0), v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1),
                       v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2));
}

float Dot(const qvxmath::Vec3& a, const qvxmath::Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A pair read as the tree reads its ranges: a negative minimum becomes 0, a
// maximum that is negative or below the minimum becomes the minimum; the
// pair is random when the two differ.
void ReadRange(const TiXmlElement* e, const wchar_t* minKey, const wchar_t* maxKey, float& mn, float& mx, int& random) {
  // Example: -1 and 3 become 0 and 3, drawn at random; 5 and 2 become 5 and 5, a fixed value. A
  // missing attribute keeps the value the caller had.
  ReadFloat(e, minKey, mn);
  ReadFloat(e, maxKey, mx);
  if (mn < 0.0f) mn = 0.0f;
  if (mx < 0.0f || mx < mn) mx = mn;
  random = mn != mx ? 1 : 0;
}

float Draw(float mn, float mx, int random) { return random ? mn + RandomUnit() * (mx - mn) : mn; }

void ReadDir(const TiXmlElement* e, qvxmath::Vec3& out) {
  out = qvxmath::Vec3(0, 0, 0);
  if (!e) return;
  ReadFloat(e, L"x", out.x);
  ReadFloat(e, L"y", out.y);
  ReadFloat(e, L"z", out.z);
}

}  // namespace

STreeSegment::STreeSegment() : Placement(Identity()), Rotation(Identity()), Drawn(Identity()) {}

CDerevo::CDerevo(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CDerevo::~CDerevo() { CDerevo::Release(0); }

qvxcore::CRenderSystem* CDerevo::RenderSystem() const {
  if (GetGameCore() && GetGameCore()->GetRender()) return GetGameCore()->GetRender();
  return qvxcore::CRenderSystem::Active();
}

// Also supplies the defaults: Load calls this first, so a number absent from the XML stays at the
// zero set here. mRenderList goes with mRoots because it points into them.
void CDerevo::Release(int flags) {
  mMinDTime = mMaxDTime = 0.0f;
  mDTimeRandom = 0;
  mMinTimeSila = mMaxTimeSila = 0.0f;
  mTimeSilaRandom = 0;
  mMinSila = mMaxSila = 0.0f;
  mSilaRandom = 0;
  mWind = qvxmath::Vec3(0, 0, 0);
  mGustStrength = mSinceGust = mGustInterval = mGustRemaining = mGustDuration = 0.0f;
  mValueReverse = 0.0f;
  mAttractionDir = qvxmath::Vec3(0, 0, 0);
  mAttractionValue = 0.0f;
  mKoefSopr = 0.0f;
  mLastGust = 0.0f;
  for (SRoot& root : mRoots) ReleaseSegment(root.Segment);
  mRoots.clear();
  mRenderList.clear();
  CBaseEffect::Release(flags);
}

void CDerevo::ReleaseSegment(STreeSegment& segment) {
  for (STreeSegment& child : segment.Children) ReleaseSegment(child);
  segment.Children.clear();
  segment.Mesh.Release();
}

// A root or child that fails to load is logged and dropped with its subtree while its siblings
// stay, and the result is still 0. Only a null renderer or null properties return failure, and by
// then the old tree is gone.
long CDerevo::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  qvxcore::CRenderSystem* render = RenderSystem();
  if (!render) {
    KEST_LOG_ERROR(L"Null render system");
    return kEffectFail;
  }
  if (!properties) {
    KEST_LOG_ERROR(L"Null xml element.");
    return kEffectFail;
  }
  std::wstring file = sceneFile;
  if (const TiXmlAttribute* a = Attr(properties, L"NameFile")) file = a->ValueUtf8();
  ReadFloat(properties, L"KoefSopr", mKoefSopr);
  if (const TiXmlElement* veter = Child(properties, L"Veter")) {
    ReadRange(veter, L"MinDTime", L"MaxDTime", mMinDTime, mMaxDTime, mDTimeRandom);
    ReadRange(veter, L"MinTimeSila", L"MaxTimeSila", mMinTimeSila, mMaxTimeSila, mTimeSilaRandom);
    ReadRange(veter, L"MinSila", L"MaxSila", mMinSila, mMaxSila, mSilaRandom);
    ReadFloat(veter, L"ValueReverse", mValueReverse);
    ReadDir(Child(veter, L"Dir"), mWind);
  }
  if (const TiXmlElement* prit = Child(properties, L"SilaPrit")) {
    ReadFloat(prit, L"Value", mAttractionValue);
    ReadDir(Child(prit, L"Dir"), mAttractionDir);
  }
  if (const TiXmlElement* korni = Child(properties, L"Korni")) {
    for (const TiXmlElement* k = korni->IterateChildrenElementUpper(std::wstring_view(L"Koren"), nullptr); k;
         k = korni->IterateChildrenElementUpper(std::wstring_view(L"Koren"), k)) {
      const TiXmlAttribute* nameAttr = Attr(k, L"NameModel");
      if (!nameAttr) {
        KEST_LOG_ERROR(L"No find attribute  NameModel");
        continue;
      }
      const std::wstring name = nameAttr->ValueUtf8();
      qvxcore::SMatrix t;
      if (!render->GetMatrixTransform(t, file, name)) {
        KEST_LOG_ERROR(L"LoadDerevo. Load koren transform file = %s model = %s", file.c_str(), name.c_str());
        continue;
      }
      SRoot root;
      std::memcpy(root.Transform.m, t.data(), sizeof(root.Transform.m));
      const qvxmath::Vec3 pivot(t[12], t[13], t[14]);
      if (LoadSegment(file, root.Segment, k, pivot, flags)) mRoots.push_back(std::move(root));
    }
  }
  // Sorting reads Drawn, so the matrices must come first. Addresses may be taken only now, when
  // push_back can no longer reallocate mRoots.
  UpdateMatrices();
  BuildRenderList();
  return 0;
}

bool CDerevo::LoadSegment(const std::wstring& file, STreeSegment& segment, const TiXmlElement* element,
                          const qvxmath::Vec3& pivot, int flags) {
  qvxcore::CRenderSystem* render = RenderSystem();
  const TiXmlAttribute* nameAttr = Attr(element, L"NameModel");
  if (!nameAttr) {
    KEST_LOG_ERROR(L"No find attribute  NameModel");
    return false;
  }
  const std::wstring name = nameAttr->ValueUtf8();
  if (!render || render->LoadMesh(file, segment.Mesh, name, flags, 0) < 0) {
    KEST_LOG_ERROR(L"LoadDerevo. Load model file = %s model = %s", file.c_str(), name.c_str());
    return false;
  }
  segment.Name = name;
  segment.Mesh.SetName(name);
  ReadFloat(element, L"KoefUprugosti", segment.KoefUprugosti);
  ReadFloat(element, L"SilaUprugosti", segment.SilaUprugosti);
  ReadFloat(element, L"NapravlDir", segment.NapravlDir);
  ReadFloat(element, L"NapravlRight", segment.NapravlRight);
  const qvxcore::SMatrix& t = segment.Mesh.GetTransform();
  const qvxmath::Vec3 own(t[12], t[13], t[14]);
  // Keeps just the offset from the parent's origin. Example: a parent at (2, 5, 0) and a child at
  // (2, 8, 1) give (0, 3, 1).
  segment.Placement = Translation(own - pivot);
  segment.Rotation = Identity();
  segment.Omega = 0.0f;
  segment.D = qvxmath::Vec3(1, 0, 0);
  segment.R = qvxmath::Vec3(0, 0, 1);
  segment.RTurned = qvxmath::Vec3(0, 0, 1);
  float mn[3], mx[3];
  segment.Mesh.GetBounds(mn, mx);
  // Farthest reach from the origin, used later as a lever arm: bounds of -0.4 to 1.2 give 1.2. The
  // 0.01 floor keeps a flat mesh from losing its wind force or damping.
  segment.Ex = std::max(0.01f, std::max(std::fabs(mn[0]), std::fabs(mx[0])));
  segment.Ez = std::max(0.01f, std::max(std::fabs(mn[2]), std::fabs(mx[2])));
  segment.PushStrength = segment.PushRemaining = segment.PushDuration = 0.0f;
  segment.PushDirection = qvxmath::Vec3(0, 0, 0);
  for (const TiXmlElement* c = element->IterateChildrenElementUpper(std::wstring_view(L"Child"), nullptr); c;
       c = element->IterateChildrenElementUpper(std::wstring_view(L"Child"), c)) {
    STreeSegment child;
    if (LoadSegment(file, child, c, own, flags)) segment.Children.push_back(std::move(child));
  }
  return true;
}

void CDerevo::UpdateSegmentMatrix(STreeSegment& segment, const qvxmath::Mat4& parent) {
  // Row vectors make this read left to right: turn about the segment's own origin, shift to its
  // place on the parent, follow the parent. Children receive combined and not Drawn, or
  // GetTempMatrix would be applied twice.
  const qvxmath::Mat4 combined = segment.Rotation * segment.Placement * parent;
  segment.Drawn = combined * GetTempMatrix();
  for (STreeSegment& child : segment.Children) UpdateSegmentMatrix(child, combined);
}

void CDerevo::UpdateMatrices() {
  for (SRoot& root : mRoots) UpdateSegmentMatrix(root.Segment, root.Transform);
}

void CDerevo::BuildRenderList() {
  mRenderList.clear();
  for (SRoot& root : mRoots) AddToRenderList(root.Segment);
}

// Insertion sort with the lowest y first; equal values keep the visiting order, parent before
// child. Update moves the segments but does not sort again.
void CDerevo::AddToRenderList(STreeSegment& segment) {
  const float y = segment.Drawn(3, 1);
  auto at =
      std::find_if(mRenderList.begin(), mRenderList.end(), [y](const STreeSegment* s) { return s->Drawn(3, 1) > y; });
  mRenderList.insert(at, &segment);
  for (STreeSegment& child : segment.Children) AddToRenderList(child);
}

void CDerevo::UpdatePhysics(float dt) {
  float g = 0.0f;
  if (mMaxSila > 0.0f && mMaxDTime > 0.0f && mMaxTimeSila > 0.0f) {
    mGustRemaining -= dt;
    if (mGustRemaining <= 0.0f) {
      mGustStrength = 0.0f;
      g = 0.0f;
    } else {
      // Half a sine wave: strength 4 over 2 seconds, with 1.5 seconds left, gives sin(0.75 pi) *
      // 4, about 2.83. The division is reached only while time remains, so a drawn duration of 0
      // does no harm.
      g = std::sin(3.14159265f * mGustRemaining / mGustDuration) * mGustStrength;
    }
    mSinceGust += dt;
    // The interval runs from start to start, so one shorter than the gust cuts that gust off.
    // After Release it is 0, which starts a gust at the first positive dt. New values act from the
    // next update, since g is already computed.
    if (mSinceGust > mGustInterval) {
      mGustStrength = Draw(mMinSila, mMaxSila, mSilaRandom);
      mGustDuration = mGustRemaining = Draw(mMinTimeSila, mMaxTimeSila, mTimeSilaRandom);
      mGustInterval = Draw(mMinDTime, mMaxDTime, mDTimeRandom);
      if (mValueReverse > 0.0f && RandomUnit() < mValueReverse) mGustStrength = -mGustStrength;
      mSinceGust = 0.0f;
    }
  }
  mLastGust = g;
  for (SRoot& root : mRoots) UpdateSegment(root.Segment, dt, 0.0f, mWind, g);
  UpdateMatrices();
}

// b is the sum of the ancestors' angular speeds. All segments read the Drawn matrices of the
// previous step, because UpdateMatrices runs after the whole tree has been updated.
void CDerevo::UpdateSegment(STreeSegment& s, float dt, float b, const qvxmath::Vec3& wind, float g) {
  const qvxmath::Vec3 dw = TurnBy(s.D, s.Drawn);
  const qvxmath::Vec3 rw = TurnBy(s.R, s.Drawn);
  float fd = 0.0f, fr = 0.0f;
  if (g != 0.0f) {
    fd = -g * s.NapravlDir * Dot(dw, wind) * s.Ez;
    fr = -g * s.NapravlRight * Dot(rw, wind) * s.Ex;
  }
  if (mAttractionValue > 0.0f) fd -= mAttractionValue * s.NapravlDir * Dot(dw, mAttractionDir);
  if (s.PushStrength > 0.0f) {
    s.PushRemaining -= dt;
    if (s.PushRemaining <= 0.0f) {
      s.PushStrength = 0.0f;
    } else {
      // A push builds up instead of fading: strength 6 over 2 seconds, with 1.5 left, gives (1 -
      // 0.75) * 6 = 1.5, nearing 6 just before it stops.
      const float k = (1.0f - s.PushRemaining / s.PushDuration) * s.PushStrength;
      fd -= k * s.NapravlDir * Dot(dw, s.PushDirection) * s.Ez;
      fr -= k * s.NapravlRight * Dot(rw, s.PushDirection) * s.Ex;
    }
  }
  // Dot product of D and RTurned, written for D.x = 1. It is 0 at rest and, in size, the sine of
  // the accumulated turn.
  const float dev = s.RTurned.x + s.D.y * s.RTurned.y + s.D.z * s.RTurned.z;
  const float ku = s.KoefUprugosti;
  // KoefUprugosti reduces the outside force as well as weighting the spring term: at 0.25, a force
  // of 8 leaves 6. The drag acts on the total angular speed, ancestors included.
  const float domega = dt * (fd + fr - ku * (fd + fr) - ku * s.SilaUprugosti * dev - mKoefSopr * s.Ez * (s.Omega + b));
  const float angle = dt * (s.Omega + domega);
  qvxmath::Mat4 q;
  qvxmath::Mat4RotationY(q, -angle);
  // RTurned and Rotation must take the same turn q, or dev would no longer match the segment's
  // pose.
  s.RTurned = TurnBy(s.RTurned, q);
  s.Rotation = s.Rotation * q;
  s.Omega += domega;
  for (STreeSegment& child : s.Children) UpdateSegment(child, dt, b + s.Omega, wind, g);
}

long CDerevo::Update(float dt, qvxgame::CMouseCursor*) {
  UpdatePhysics(dt);
  return 0;
}

long CDerevo::Render() {
  qvxcore::CRenderSystem* render = RenderSystem();
  if (!render) return 0;
  for (const STreeSegment* s : mRenderList) {
    render->SetTransform(qvxcore::TS_WORLD, s->Drawn.m);
    render->RenderMesh(&s->Mesh, 0, 1);
  }
  return 0;
}

int CDerevo::Load(int) {
  if (qvxcore::CRenderSystem* render = RenderSystem())
    for (const STreeSegment* s : mRenderList) render->PreloadMeshTextures(s->Mesh);
  return 1;
}

int CDerevo::UnLoad(int) { return 1; }

// Drawn contains the effect's own matrix, so a change to that matrix has to reach each segment
// here and not wait for the next Update.
void CDerevo::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  UpdateMatrices();
}

void CDerevo::SetSegmentAlpha(STreeSegment& segment, float alpha) {
  segment.Mesh.SetAlphaAll(alpha);
  for (STreeSegment& child : segment.Children) SetSegmentAlpha(child, alpha);
}

void CDerevo::SetAlpha(float alpha) {
  for (SRoot& root : mRoots) SetSegmentAlpha(root.Segment, alpha);
}

void CDerevo::CollectSegmentModelNames(const STreeSegment& segment, std::vector<std::wstring>& names) {
  names.push_back(segment.Mesh.GetName());
  for (const STreeSegment& child : segment.Children) CollectSegmentModelNames(child, names);
}

void CDerevo::GetModelNames(std::vector<std::wstring>& names) {
  for (const SRoot& root : mRoots) CollectSegmentModelNames(root.Segment, names);
}

// Depth-first search below the given segment, which is itself not tested; FindSegment tests the
// roots. With duplicate names the first one met wins.
STreeSegment* CDerevo::FindChildSegment(const std::wstring& name, STreeSegment& segment) {
  for (STreeSegment& child : segment.Children) {
    if (child.Name == name) return &child;
    if (STreeSegment* found = FindChildSegment(name, child)) return found;
  }
  return nullptr;
}

STreeSegment* CDerevo::FindSegment(const std::wstring& name) {
  for (SRoot& root : mRoots) {
    if (root.Segment.Name == name) return &root.Segment;
    if (STreeSegment* found = FindChildSegment(name, root.Segment)) return found;
  }
  return nullptr;
}

qvxmath::Mat4 CDerevo::GetSegmentMatrix(const std::wstring& name) {
  if (STreeSegment* s = FindSegment(name)) return s->Drawn;
  return Identity();
}

// Replaces a push already running on the segment. The direction is not normalised, so its length
// scales the force. The returned pointer is valid only until the tree is released or reloaded.
STreeSegment* CDerevo::PushSegment(const std::wstring& name, const qvxmath::Vec3& direction, float strength,
                                   float duration) {
  STreeSegment* s = FindSegment(name);
  if (!s) return nullptr;
  s->PushDirection = direction;
  s->PushStrength = strength;
  s->PushDuration = duration;
  s->PushRemaining = duration;
  return s;
}
