/*
 * Moves a sprite-like model along a path of points, scaling it by its depth (y) and flipping
 * through frames as it goes. The XML Load reads the settings, builds the frames and path, picks a
 * random place in the cycle and calls Update once. Update counts down the rest between passes,
 * picks the frame, advances the phase within the current segment and places the frame, or an
 * attached object if there is one. Render then draws from that state. Indices and phases are
 * shared by these methods, so a new start must reset them together, as ResetToStart does.
 */
#include "Objects/ROMoveSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Helpers.h"
#include "Objects/EffectKeys.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/PointObject3D.h"
#include "qvxgame/StaticObject3D.h"

using namespace effectkeys;

namespace {

// y is the depth axis here, so headings and segment lengths are measured on the x-z plane alone.
qvxmath::Vec3 Flat(qvxmath::Vec3 v) {
  v.y = 0.0f;
  return v;
}

// A zero vector comes back unchanged, since two path points may coincide on the plane and the
// division would fail.
qvxmath::Vec3 Normalised(qvxmath::Vec3 v) {
  const float l = v.Length();
  return l > 0.0f ? v * (1.0f / l) : v;
}

// Reads a time that divides: only a positive finite value is taken.
void ReadPositiveTime(const TiXmlElement* e, const wchar_t* key, float& out) {
  // v starts as the present value, and out changes only after the test, so a bad entry leaves a
  // usable divisor. NaN and infinity are turned down along with zero and negatives.
  float v = out;
  if (!ReadFloat(e, key, v)) return;
  if (std::isfinite(v) && v > 0.0f) {
    out = v;
    return;
  }
  qvxcore::InitError(L"MOVE_SPLINE: %s must be above 0, %g is kept", key, double(out));
  qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
  qvxcore::AddDebugWarning();
}

}  // namespace

CROMoveSpline::CROMoveSpline(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CROMoveSpline::~CROMoveSpline() { CROMoveSpline::Release(0); }

// The frames are owned raw pointers. They are nulled after deletion because Load calls this first
// and the destructor calls it again. The attached object is only forgotten, never deleted.
void CROMoveSpline::Release(int flags) {
  mAttached = nullptr;
  for (qvxgame::CStaticObject3D*& f : mFrames) {
    delete f;
    f = nullptr;
  }
  for (qvxcore::CTexture& t : mTextures) t.Release();
  mSpline.reset();
  CBaseEffect::Release(flags);
}

int CROMoveSpline::CountPoints() const { return mSpline ? static_cast<int>(mSpline->GetCountPoint()) : 0; }

// The index is clamped to the path, so -1 gives the first point and n the last. An empty path
// gives the origin.
qvxmath::Vec3 CROMoveSpline::P(int i) const {
  const int n = CountPoints();
  if (n == 0) return qvxmath::Vec3(0.0f, 0.0f, 0.0f);
  return mSpline->GetPoint(size_t(std::clamp(i, 0, n - 1)));
}

// A loop closes on itself: with 4 points, going forward from point 3 leads to point 0. An open
// path has nothing past its end, so the target is one heading further on.
qvxmath::Vec3 CROMoveSpline::NextPoint() const {
  const int n = CountPoints();
  const int i = mPoint + mDir;
  if (i >= 0 && i < n) return P(i);
  if (Loop) return i < 0 ? P(n - 1) : P(0);
  return P(mPoint) + mHeading;
}

// Linear between the path's least and greatest y. With depths 0 to 200 and scales 0.5 to 1.5,
// depth 50 gives 0.75. A path of nearly constant depth would divide by almost zero, so it takes
// the mean scale.
float CROMoveSpline::SizeAt(float depth) const {
  if (mDepthMax - mDepthMin <= 0.01f) return (MinScale + MaxScale) * 0.5f;
  const float v = std::clamp((depth - mDepthMin) / (mDepthMax - mDepthMin), 0.0f, 1.0f);
  return MinScale * (1.0f - v) + MaxScale * v;
}

// A stopped mover does not count as resting, so Render still draws it where it halted.
bool CROMoveSpline::IsResting() const { return mMoving != kStopped && !Loop && mPause > mPauseTimer; }

// An odd draw starts at the first point going forward, an even one at the last going back. Index
// and direction must change together, or the first step would leave the path.
void CROMoveSpline::RandomStartEnd() {
  const int n = CountPoints();
  if (qvxcore::Rand() % 2 == 1) {
    mDir = 1;
    mPoint = 0;
  } else {
    mDir = -1;
    mPoint = std::max(0, n - 1);
  }
}

long CROMoveSpline::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (!properties) {
    LogError(__FILE__, __LINE__, L"Null xml element.");
    return kEffectFail;
  }
  if (qvxcore::CRenderSystem* render = RenderOf(GetGameCore()))
    mSetting = render->GetRenderSetingID(L"MT_TEXTURE_ALPHA_CULL_NONE");
  std::wstring modelFile = sceneFile, modelName, splineFile, splineName, texture;
  bool haveSplineFile = false, haveSplineName = false;
  if (const TiXmlElement* m = Child(properties, L"Model")) {
    ReadText(m, L"Model", modelName);
    ReadText(m, L"FileModel", modelFile);
    haveSplineName = ReadText(m, L"Spline", splineName);
    haveSplineFile = ReadText(m, L"FileSpline", splineFile);
    ReadInt(m, L"CountKadr", CountKadr);
    if (Attr(m, L"TimeAnim")) {
      ReadPositiveTime(m, L"TimeAnim", TimeAnim);
      mAnimSpeed = 1.0f / TimeAnim;
    }
    ReadFloat(m, L"Alpha", Alpha);
    ReadInt(m, L"zEnable", zEnable);
    if (ReadText(m, L"Texture", texture)) mTextureMode = 1;
  }
  // CountKadr indexes the fixed frame and texture arrays, so it is cut to their size. The lower
  // bound of 1 below keeps CountKadr - 1 a valid upper limit for the clamp in Update.
  if (CountKadr > kMaxFrames) {
    qvxcore::InitError(L"MOVE_SPLINE %s: %i frames, only %i are kept", modelName.c_str(), CountKadr, kMaxFrames);
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugWarning();
    CountKadr = kMaxFrames;
  }
  CountKadr = std::max(1, CountKadr);
  if (const TiXmlElement* m = Child(properties, L"Move")) {
    // TimeMove is the time for one segment, not for the whole path: the phase runs from 0 to 1
    // between two neighbouring points.
    if (Attr(m, L"TimeMove")) {
      ReadPositiveTime(m, L"TimeMove", TimeMove);
      mMoveSpeed = 1.0f / TimeMove;
    }
    ReadInt(m, L"Loop", Loop);
    ReadInt(m, L"Rand", Rand);
    ReadFloat(m, L"MaxScale", MaxScale);
    ReadFloat(m, L"MinScale", MinScale);
    ReadFloat(m, L"TimeStop1", TimeStop1);
    ReadFloat(m, L"TimeStop2", TimeStop2);
    ReadInt(m, L"SmoothDir", SmoothDir);
    ReadInt(m, L"UpKoef", UpKoef);
    if (ReadInt(m, L"Infinity", Infinity) && Infinity == 0) mMoving = kRunning;
  }
  // Without its own file, the path is sought in the model's file name with the last character
  // replaced by P. This must follow the reading of FileModel.
  if (!haveSplineFile) {
    splineFile = modelFile;
    if (!splineFile.empty()) splineFile.back() = L'P';
  }
  if (!haveSplineName) splineName = modelName;

  // The frames: one model whose texture flips, or a model a frame.
  qvxcore::CRenderSystem* render = RenderOf(GetGameCore());
  // Numbered models count from 01, so "bird" with three frames loads bird01 to bird03, while a
  // single frame keeps the plain name. A frame that fails to load leaves its slot null, which is
  // why users of mFrames test for it.
  const int models = mTextureMode ? 1 : CountKadr;
  for (int i = 1; i <= models; ++i) {
    std::wstring name = modelName;
    if (!mTextureMode && CountKadr > 1) {
      wchar_t number[16];
      std::swprintf(number, 16, L"%.2d", i);
      name += number;
    }
    auto* frame = new qvxgame::CStaticObject3D(GetGameCore());
    if (!frame->LoadModel(modelFile, name, flags | 8, 0)) {
      delete frame;
      continue;
    }
    frame->SetRender2D(false);
    frame->GetMesh()->SetAllSmooth(0);
    frame->GetMesh()->SetAlphaAll(Alpha);
    mFrames[i - 1] = frame;
  }
  if (mTextureMode) {
    mTextureBase = texture;
    for (int i = 0; i < CountKadr && render; ++i) {
      wchar_t number[16];
      std::swprintf(number, 16, L"%d", i + 1);
      render->LoadTexture(mTextureBase + number + L".tga", mTextures[i], (flags & 2) ? 1 : 0, 0);
    }
  }

  // The path; without one (or with fewer than two points) nothing moves.
  mSpline = std::make_unique<qvxgame::CPointObject3D>(GetGameCore());
  // A missing path is not a load failure: 0 is returned and the frames loaded above are kept.
  if (!mSpline->LoadModel(splineFile, splineName, flags | 8 | 1, 0)) {
    mSpline.reset();
    return 0;
  }
  const int n = CountPoints();
  if (n < 2) {
    qvxcore::InitError(L"MOVE_SPLINE %s: the path %s has %i points, two are needed", modelName.c_str(),
                       splineName.c_str(), n);
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugWarning();
    mSpline.reset();
    return 0;
  }
  mDepthMax = mDepthMin = P(0).y;
  for (int i = 1; i < n; ++i) {
    mDepthMax = std::max(mDepthMax, P(i).y);
    mDepthMin = std::min(mDepthMin, P(i).y);
  }

  mFrame = 0;
  mAnimPhase = 0.0f;
  mPoint = 0;
  mSegPhase = 0.0f;
  mDir = 1;
  if (Rand) RandomStartEnd();
  // A looping path has no end to rest at, so both limits are cleared before the pause is drawn
  // from them. Otherwise, limits 1 and 3 with a draw of 0.25 give a pause of 1.5.
  if (Loop) TimeStop1 = TimeStop2 = 0.0f;
  mPause = TimeStop1 + RandomUnit() * (TimeStop2 - TimeStop1);
  mPauseTimer = 0.0f;
  // Somewhere along a pass, or in its rest, so that movers do not start in step.
  const float w = RandomUnit() * (float(n) * TimeMove + mPause);
  if (mPause < w) mPauseTimer = mPause;
  const float at = (w - mPause) / TimeMove;
  // Converting a non-finite float to int is undefined, hence the test first.
  mPoint = std::isfinite(at) ? static_cast<int>(std::clamp(std::trunc(at), 0.0f, float(n - 1))) : 0;
  // The start must have a neighbour in the direction of travel. The earlier check for two points
  // keeps n - 2 from going negative.
  if (mPoint < 1 && mDir == -1) mPoint = 1;
  if (mPoint >= n - 1 && mDir == 1) mPoint = n - 2;
  mPrevLength = mLength = -1.0f;
  Update(0.0f, nullptr);
  return 0;
}

void CROMoveSpline::PlaceFrame(qvxgame::CBaseGeometryObject* o, float size, bool orient) {
  if (!o) return;
  o->SetScale(qvxmath::Vec3(size, 1.0f, size));
  o->SetPosition3D(mPos);
  if (orient) {
    if (SmoothDir) o->SetDirection3D(mHeading);
    o->SetUp3D(qvxmath::Vec3(0.0f, float(UpKoef), 0.0f));
  }
}

// Puts the mover on point 0 heading for point 1, whatever Rand says. The timer is set just past
// the pause so that the pass begins without a rest.
void CROMoveSpline::ResetToStart() {
  mSegPhase = 0.0f;
  mPoint = 0;
  mDir = 1;
  mPos = P(0);
  const qvxmath::Vec3 d = Flat(NextPoint() - P(0));
  mLength = d.Length();
  mHeading = Normalised(d);
  const float s = SizeAt(mPos.y);
  mFrame = 0;
  mAnimPhase = 0.0f;
  if (mFrames[0]) mFrames[0]->SetScale(qvxmath::Vec3(s, 1.0f, s));
  if (qvxgame::CStaticObject3D* f = mFrames[mFrame]) {
    f->SetPosition3D(mPos);
    if (SmoothDir) f->SetDirection3D(mHeading);
    f->SetUp3D(qvxmath::Vec3(0.0f, float(UpKoef), 0.0f));
  }
  PlaceFrame(mAttached, s, true);
  mPauseTimer = mPause + 0.001f;
}

long CROMoveSpline::Update(float dt, qvxgame::CMouseCursor*) {
  if (mMoving == kStopped) return 0;
  const int n = CountPoints();
  // The rest at the end of a pass, hidden.
  if (!Loop && mPause > mPauseTimer) {
    // A one-pass move that meets a rest is finished and does not wait it out. For a running one,
    // the update that completes the rest goes straight on to move.
    mPauseTimer += dt;
    if (mMoving == kOnePass) {
      mMoving = kStopped;
      return 0;
    }
    if (mPauseTimer < mPause) return 0;
  }
  // The flip-book.
  mAnimPhase += dt * mAnimSpeed;
  if (mAnimPhase > 1.0f) mAnimPhase -= std::floor(mAnimPhase);
  // With 4 frames, phase 0.5 gives 1.999 and so frame 1, and phase 1 gives 3.999 and so frame 3.
  // The small subtraction keeps a full phase from reaching index 4.
  mFrame = std::clamp(static_cast<int>(float(CountKadr) * mAnimPhase - 0.001f), 0, CountKadr - 1);
  if (mTextureMode) {
    if (!mTextures[mFrame].IsEmpty()) {
      mTextures[mFrame].Load();
      if (mFrames[0] && !mFrames[0]->GetMesh()->Parts().empty()) {
        wchar_t number[16];
        std::swprintf(number, 16, L"%d", mFrame + 1);
        mFrames[0]->GetMesh()->Parts()[0].texture = mTextureBase + number + L".tga";
      }
    }
    // In texture mode only slot 0 holds a model, so the index goes back to 0 once the texture has
    // been chosen.
    mFrame = 0;
  }
  if (n < 2) return 0;
  // The pace carries over from the last segment and blends into this one's.
  float speed = mMoveSpeed;
  // Phase speed times length is the visible speed, so a change of length would show as a jerk.
  // Going from length 10 to 20, b is half of mMoveSpeed; at phase 0.2 the blend gives 0.75 of it,
  // and from 0.4 on the full value. The cap of twice mMoveSpeed limits the rush into a short
  // segment.
  if (mPrevLength > 0.1f) {
    float b = mMoveSpeed;
    if (mLength > 0.1f) b = std::min(mMoveSpeed * mPrevLength / mLength, 2.0f * mMoveSpeed);
    const float v = std::min(mSegPhase / 0.4f, 1.0f);
    speed = (1.0f - v) * b + v * mMoveSpeed;
  }
  mSegPhase += dt * speed;
  if (mSegPhase > 1.0f) {
    mPrevLength = mLength;
    mPrevHeading = mHeading;
    mPoint += mDir;
    // One call passes at most one point. A very long dt leaves the phase at 1, and the following
    // call takes the next point.
    mSegPhase = std::min(mSegPhase - 1.0f, 1.0f);
    if (!Loop) {
      // An open path ends on reaching either end point. A one-pass move returns before placement
      // and so stays where the last update put it; a running one draws a new start and a new rest.
      if (mPoint <= 0 || mPoint >= n - 1) {
        if (mMoving == kOnePass) {
          mMoving = kStopped;
          mPoint = std::clamp(mPoint, 0, n - 1);
          return 0;
        }
        mPoint = 0;
        // Zero lengths switch off the pace blend, as the new pass does not continue from the old
        // one.
        mPrevLength = mLength = 0.0f;
        mDir = 1;
        if (Rand) RandomStartEnd();
        mPause = TimeStop1 + RandomUnit() * (TimeStop2 - TimeStop1);
        mPauseTimer = 0.0f;
        mPrevHeading = Normalised(NextPoint() - P(mPoint));
      }
    } else if (mPoint > n - 1 && mDir == 1) {
      mPoint = 0;
      if (mMoving == kOnePass) mMoving = kStopped;
    } else if (mPoint < 0 && mDir == -1) {
      mPoint = n - 1;
      if (mMoving == kOnePass) mMoving = kStopped;
    }
  }
  const qvxmath::Vec3 from = P(mPoint), to = NextPoint();
  mPos = from * (1.0f - mSegPhase) + to * mSegPhase;
  const qvxmath::Vec3 d = Flat(to - from);
  const float p = std::min(mSegPhase, 1.0f);
  // Turns gradually from the last segment's heading to this one's across the whole segment, so the
  // corner at a point is not abrupt.
  mHeading = mPrevHeading * (1.0f - p) + Normalised(d) * p;
  mLength = d.Length();
  const float s = SizeAt(mPos.y);
  qvxgame::CStaticObject3D* frame = mFrames[mFrame];
  if (frame) {
    frame->SetScale(qvxmath::Vec3(s, 1.0f, s));
    frame->SetPosition3D(mPos);
    if (SmoothDir) frame->SetDirection3D(mHeading);
    // The up vector is reversed on the way back, when mDir is -1.
    frame->SetUp3D(qvxmath::Vec3(0.0f, float(mDir == -1 ? -UpKoef : UpKoef), 0.0f));
  }
  if (mAttached) {
    mAttached->SetScale(qvxmath::Vec3(s, 1.0f, s));
    mAttached->SetPosition3D(mPos);
  }
  return 0;
}

// An attached object is drawn instead of the frames. Z is switched off after drawing, not put back
// to its former state.
long CROMoveSpline::Render() {
  if (IsResting()) return 0;
  qvxcore::CRenderSystem* render = RenderOf(GetGameCore());
  const bool moving = mMoving != kStopped;
  if (mAttached) {
    if (moving) mAttached->SetPosition3D(mPos);
    if (zEnable && render) render->SetZEnable(1);
    mAttached->Render();
    if (zEnable && render) render->SetZEnable(0);
    return 0;
  }
  qvxgame::CStaticObject3D* frame = mFrames[mFrame];
  if (!frame || !render) return 0;
  if (moving) frame->SetPosition3D(mPos);
  if (zEnable) render->SetZEnable(1);
  render->SetTransform(qvxcore::TS_WORLD, frame->GetTempMatrix());
  if (mSetting >= 0) render->BindRenderSeting(mSetting, 1, 0, 1);
  const qvxcore::CMesh* mesh = frame->GetMesh();
  if (!mesh->Parts().empty()) {
    // The mesh is drawn with the current material: its own, with its alpha.
    qvxcore::SMaterial m = mesh->GetD3DMaterial(0);
    // m is a copy, so the alpha is applied once per draw and does not build up in the mesh.
    m.Diffuse.a *= mesh->Parts()[0].alpha;
    render->SetMaterial(m);
  }
  render->RenderMeshEx(mesh, 0, 1, 1, 1, 1);
  if (zEnable) render->SetZEnable(0);
  return 0;
}

// Mode 2 carries on from the present place; other modes go back to the first point.
void CROMoveSpline::StartMove(int mode) {
  mMoving = kOnePass;
  if (mode != 2) ResetToStart();
}

// The object stays the caller's and must outlive its use here. Passing null brings the frames
// back.
void CROMoveSpline::AttachObject(qvxgame::CBaseGeometryObject* object) {
  mAttached = object;
  if (mAttached) mAttached->SetRender2D(false);
}

void CROMoveSpline::Stop(int mode) {
  if (mode == 1 || Infinity == 0) mMoving = kStopped;
}

// The given alpha scales the loaded one: 0.5 on an Alpha of 0.8 gives 0.4.
void CROMoveSpline::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  for (qvxgame::CStaticObject3D* f : mFrames)
    if (f) f->GetMesh()->SetAlphaAll(alpha * Alpha);
  if (mAttached) mAttached->SetAlpha(alpha * Alpha);
}

// Without flag 2 the flip-book textures are left alone here, and Update loads the one it needs.
int CROMoveSpline::Load(int flags) {
  for (qvxgame::CStaticObject3D* f : mFrames)
    if (f) f->Load(flags);
  if (mTextureMode && (flags & 2))
    for (int i = 0; i < CountKadr; ++i) mTextures[i].Load();
  if (mAttached) mAttached->Load(flags);
  return 1;
}

int CROMoveSpline::UnLoad(int flags) {
  if (mAttached) mAttached->UnLoad(flags);
  if (mTextureMode)
    for (int i = CountKadr - 1; i >= 0; --i) mTextures[i].UnLoad();
  for (int i = kMaxFrames - 1; i >= 0; --i)
    if (mFrames[i]) mFrames[i]->UnLoad(flags);
  return 1;
}

void CROMoveSpline::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  for (qvxgame::CStaticObject3D* f : mFrames)
    if (f) f->SetWorldMatrix3D(mWorld);
  if (mAttached) mAttached->SetWorldMatrix3D(mWorld);
}

void CROMoveSpline::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  if (mAttached) mAttached->LoadTransformForMesh();
}

// Frames that failed to load are skipped, so a position in the list need not be a frame number.
void CROMoveSpline::GetModelNames(std::vector<std::wstring>& names) {
  names.clear();
  for (qvxgame::CStaticObject3D* f : mFrames)
    if (f) names.push_back(f->GetMesh()->GetName());
}
