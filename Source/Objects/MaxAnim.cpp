/*
 * Plays a keyframe animation on a target, which is either the model loaded here or an object
 * attached from outside. Load reads the model and the frames, from a binary cache if one is usable
 * and from XML otherwise. The play methods set mState and pose the target at once, and Update then
 * advances mTime and blends two neighbouring frames into position, direction, scale, alpha,
 * texture offset and vertices. Render draws the target with the values last stored.
 */
#include "Objects/MaxAnim.h"

#include <algorithm>
#include <cmath>

#include "Objects/EffectKeys.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxmath/Mat4.h"

using namespace effectkeys;

namespace {

constexpr int kTextureTransformFlags = 24;
constexpr uint32_t kCount2 = 2;

// This form gives exactly a at f = 0 and exactly b at f = 1 for finite values.
float Lerp(float a, float b, float f) { return (1.0f - f) * a + f * b; }
qvxmath::Vec3 Lerp3(const float* a, const float* b, float f) {
  return qvxmath::Vec3(Lerp(a[0], b[0], f), Lerp(a[1], b[1], f), Lerp(a[2], b[2], f));
}

void LogWarning(const char* file, int line, const wchar_t* format, const std::wstring& arg) {
  qvxcore::InitError(format, arg.c_str());
  qvxcore::ErrorAddFileAndLine(file, line);
  qvxcore::AddDebugWarning();
}

}  // namespace

CMaxAnim::CMaxAnim(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CMaxAnim::~CMaxAnim() { CMaxAnim::Release(0); }

void CMaxAnim::Release(int flags) {
  mModel.reset();
  // mTarget is not owned and may point into mModel, so it must not outlive it. An attached object
  // is merely let go.
  mTarget = nullptr;
  mData.Clear();
  mFromCache = false;
  CBaseEffect::Release(flags);
}

long CMaxAnim::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (!properties) {
    LogError(__FILE__, __LINE__, L"Null xml element.");
    return kEffectFail;
  }
  std::wstring name, file = sceneFile;
  ReadText(properties, L"FileModel", file);
  if (ReadText(properties, L"NameModel", name)) {
    mModel = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
    if (!mModel->LoadModel(file, name, flags | 9, 0)) {
      mModel.reset();  // nothing moves or draws; the animation still loads
    } else {
      mModel->SetRender2D(false);
      mTarget = mModel.get();
    }
  }
  const TiXmlElement* anim = Child(properties, L"Anim");
  // A model without an Anim element is a valid load with no frames.
  if (!anim) return 0;
  std::wstring fileAnim, nameAnim;
  ReadText(anim, L"FileAnim", fileAnim);
  ReadText(anim, L"NameAnim", nameAnim);
  ReadFloat(anim, L"Speed", Speed);
  ReadInt(anim, L"Rotate", Rotate);
  ReadInt(anim, L"AlwaysVisible", AlwaysVisible);
  ReadFloat(anim, L"OverlayAlpha", OverlayAlpha);
  ReadInt(anim, L"OverlayWithNormal", OverlayWithNormal);
  return LoadAnimation(fileAnim, nameAnim) ? 0 : kEffectFail;
}

// A missing cache is an ordinary case and stays silent; one that exists but cannot be read is
// logged. Either way false sends the caller to the XML.
bool CMaxAnim::LoadCache(const std::wstring& name) {
  if (!qvxfile::DataFileExists(name, qvxfile::FT_ANIMATION)) return false;
  std::vector<uint8_t> bytes;
  if (!qvxfile::ReadDataFile(name, bytes, qvxfile::FT_ANIMATION) ||
      !CMaxAnimReader::ReadCache(bytes.data(), bytes.size(), mData)) {
    LogWarning(__FILE__, __LINE__, L"Animation cache %s is short or damaged; its XML is read", name);
    // A failed read may have filled part of mData, and the XML reader must start from empty data.
    mData.Clear();
    return false;
  }
  return true;
}

bool CMaxAnim::LoadAnimation(const std::wstring& file, const std::wstring& node) {
  mData.Clear();
  mFromCache = false;
  const std::wstring cache = CMaxAnimReader::CacheName(file, node);
  // A cache path that cannot be normalised is not opened, and loading goes on with the XML.
  if (!qvxfile::NormalizeDataPath(cache)) {
    LogWarning(__FILE__, __LINE__, L"Animation cache %s is outside the data folder and is not read", cache);
  } else if (LoadCache(cache)) {
    mFromCache = true;
  }
  // The model's vertex positions as loaded, gathered before any frame moves them. The XML reader
  // takes them as input, and the vertex count check below uses their number. Without a model the
  // list is empty.
  std::vector<SMaxAnimVertex> rest;
  const qvxcore::SSubMesh* part =
      mModel && !mModel->GetMesh()->Parts().empty() ? &mModel->GetMesh()->Parts()[0] : nullptr;
  if (part)
    for (const qvxcore::SVertex& v : part->vertices) rest.push_back({v.x, v.y, v.z});
  if (!mFromCache) {
    std::vector<uint8_t> bytes;
    if (!qvxfile::ReadDataFile(file, bytes, qvxfile::FT_ANIMATION)) {
      LogWarning(__FILE__, __LINE__, L"Animation file %s is missing", file);
      return false;
    }
    const std::string text(bytes.begin(), bytes.end());
    if (!CMaxAnimReader::ReadXmlText(text, node, rest, mData)) {
      LogWarning(__FILE__, __LINE__, L"Animation file %s is no MaxAnimation XML", file);
      return false;
    }
    // An export without the node (or a file of another kind) still loads,
    // as an animation that does not move; it is named so it is not silent.
    if (mData.FrameCount() == 0)
      LogWarning(__FILE__, __LINE__, L"Animation file %s holds no frames of its node; the model stays still",
                 file + L" (" + node + L")");
  }
  if (mData.HasVertices) {
    size_t most = 0;
    for (const auto& v : mData.Vertices) most = std::max(most, v.size());
    // Only the vertices the model has are moved.
    if (most > rest.size())
      LogWarning(__FILE__, __LINE__, L"Animation %s moves more vertices than its model has", node);
  }
  mDuration = mData.Duration;
  mTime = 0.0f;
  return true;
}

// A type outside 0 to 3 leaves the current playback untouched.
void CMaxAnim::PlayAnim(int type) {
  switch (type) {
    case 0:
      PlayOnce();
      break;
    case 1:
      PlayLoop();
      break;
    case 2:
      PlayOnceAndHold();
      break;
    case 3:
      JumpToEnd();
      break;
    default:
      break;
  }
}

// The Update with zero time shows the first frame now instead of leaving the old pose up until the
// next tick. At the end, Update stops and returns to the first frame.
void CMaxAnim::PlayOnce() {
  mTime = 0.0f;
  mState = kPlayOnce;
  Update(0.0f, nullptr);
}

// Differs from PlayOnce only at the end, where Update hands over to JumpToEnd and the last frame
// stays.
void CMaxAnim::PlayOnceAndHold() {
  mTime = 0.0f;
  mState = kPlayHold;
  Update(0.0f, nullptr);
}

void CMaxAnim::PlayLoop() {
  mTime = 0.0f;
  mState = kLoop;
  Update(0.0f, nullptr);
}

void CMaxAnim::JumpToEnd() {
  mTime = 0.0f;
  // Update does nothing in this state, so the last frame has to be applied here.
  mState = kShowLast;
  ApplyLastFrame();
}

void CMaxAnim::ApplyLastFrame() {
  if (mData.Frames.empty()) return;
  const SMaxAnimFrame& f = mData.Frames.back();
  mPosition = qvxmath::Vec3(f.Position[0], f.Position[1], f.Position[2]);
  // Kept apart from the scene alpha so that SetAlpha can combine the two again later, while no
  // Update is running.
  mFrameAlpha = f.Alpha;
  if (!mTarget) return;
  mTarget->SetPosition3D(mPosition);
  mTarget->SetDirection3D(qvxmath::Vec3(f.Direction[0], f.Direction[1], f.Direction[2]),
                          qvxmath::Vec3(f.Up[0], f.Up[1], f.Up[2]));
  mTarget->SetScale(qvxmath::Vec3(f.Scale[0], f.Scale[1], f.Scale[2]));
  mTarget->SetAlpha(mSceneAlpha * f.Alpha);
}

void CMaxAnim::StopAnim() {
  mState = kStopped;
  if (AlwaysVisible) {
    // Update ignores a stopped animation, so the state is switched to kPlayOnce just long enough
    // to pose the target at the first frame.
    mTime = 0.0f;
    mState = kPlayOnce;
    Update(0.0f, nullptr);
    mState = kStopped;
  }
}

// The caller keeps ownership and must detach, by passing null, before the object is destroyed. A
// model loaded earlier stays in mModel but is no longer the one moved.
void CMaxAnim::AttachObject(qvxgame::CBaseGeometryObject* object) {
  mTarget = object;
  if (mTarget) mTarget->SetRender2D(false);
}

long CMaxAnim::Update(float dt, qvxgame::CMouseCursor*) {
  if (mState == kStopped || mState == kShowLast) return 0;
  mTime += Speed * dt;
  if (!std::isfinite(mTime)) mTime = 0.0f;
  if (mTime >= mDuration) {
    if (mState == kPlayOnce) {
      // No return here: the code below still runs with mTime at 0 and puts the target back to the
      // first frame.
      mState = kStopped;
      mTime = 0.0f;
    } else if (mState == kPlayHold) {
      JumpToEnd();
      return 0;
    } else if (mState == kLoop) {
      // The remainder, so that a long frame time or a damaged duration can
      // never keep subtracting.
      mTime = mDuration > 0.0f ? std::fmod(mTime, mDuration) : 0.0f;
    }
  }
  const int count = mData.FrameCount();
  // Blending needs two frames; with fewer the target keeps its pose.
  if (count < 2) return 0;
  const float at = float(mData.FrameRate) * mTime;
  // At 30 frames per second, time 0.05 gives at = 1.5, so i = 1 and f = 0.5. The small offset
  // makes a whole number end the earlier pair: at = 1 gives i = 0 and f = 1. The limit of count -
  // 2 keeps i + 1 a valid frame, and clamping before the cast keeps a huge value from overflowing
  // the int.
  int i = std::isfinite(at) ? static_cast<int>(std::clamp(at - 0.001f, 0.0f, float(count - 2))) : 0;
  i = std::clamp(i, 0, count - 2);
  float f = at - float(i);
  f = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
  const SMaxAnimFrame& a = mData.Frames[size_t(i)];
  const SMaxAnimFrame& b = mData.Frames[size_t(i) + 1];
  mPosition = Lerp3(a.Position, b.Position, f);
  const qvxmath::Vec3 direction = Lerp3(a.Direction, b.Direction, f);
  const qvxmath::Vec3 up = Lerp3(a.Up, b.Up, f);
  const qvxmath::Vec3 scale = Lerp3(a.Scale, b.Scale, f);
  const float alpha = Lerp(a.Alpha, b.Alpha, f);
  mU = Lerp(a.U, b.U, f);
  mV = Lerp(a.V, b.V, f);
  if (mTarget) {
    mTarget->SetPosition3D(mPosition);
    if (Rotate) mTarget->SetDirection3D(direction, up);
    mTarget->SetScale(scale);
    mTarget->SetAlpha(mSceneAlpha * alpha);
    mFrameAlpha = alpha;
  }
  // Vertices must have one entry per frame, empty where a frame has no vertex data, since it is
  // indexed just like Frames.
  const std::vector<SMaxAnimVertex>& va = mData.Vertices[size_t(i)];
  if (!va.empty() && mModel && !mModel->GetMesh()->Parts().empty()) {
    // If the next frame has no vertices, the current ones are held instead of blended.
    const std::vector<SMaxAnimVertex>& vb = mData.Vertices[size_t(i) + 1].empty() ? va : mData.Vertices[size_t(i) + 1];
    std::vector<qvxcore::SVertex>& out = mModel->GetMesh()->Parts()[0].vertices;
    const size_t n = std::min({out.size(), va.size(), vb.size()});
    for (size_t k = 0; k < n; ++k) {
      out[k].x = Lerp(va[k][0], vb[k][0], f);
      out[k].y = Lerp(va[k][1], vb[k][1], f);
      out[k].z = Lerp(va[k][2], vb[k][2], f);
    }
  }
  SetRender2D(false);
  return 0;
}

long CMaxAnim::Render() {
  if (mState == kStopped && AlwaysVisible == 0) return 0;
  if (!mTarget) return 0;
  // Also serves as the flag for undoing the texture transform after drawing: it is null when the
  // animation has no UV data.
  qvxcore::CRenderSystem* render = mData.HasUV ? RenderOf(GetGameCore()) : nullptr;
  if (render) {
    qvxmath::Mat4 m;
    qvxmath::Mat4Identity(m);
    // Two-component texture coordinates enter the transform with 1 as their third component, so
    // row 2 acts as the offset.
    m(2, 0) = mU;
    m(2, 1) = mV;
    render->SetTransform(qvxcore::TS_TEXTURE0, m);
    render->SetTextureStageState(0, kTextureTransformFlags, kCount2);
  }
  // Above the threshold the overlay replaces the normal drawing unless OverlayWithNormal asks for
  // both. Its strength is a product: frame alpha 0.5, scene alpha 0.8 and OverlayAlpha 0.5 give
  // 0.2.
  if (OverlayAlpha > 0.01f) {
    if (OverlayWithNormal) mTarget->Render();
    if (mModel) mModel->RenderAsOverlay(mFrameAlpha * mSceneAlpha * OverlayAlpha);
  } else {
    mTarget->Render();
  }
  // Without this, whatever is drawn next on stage 0 would inherit the offset.
  if (render) {
    qvxmath::Mat4 identity;
    render->SetTransform(qvxcore::TS_TEXTURE0, qvxmath::Mat4Identity(identity));
    render->SetTextureStageState(0, kTextureTransformFlags, 0);
  }
  return 0;
}

// Uses the loaded model only, so an attached object is not drawn here and the result is 0 without
// a model.
long CMaxAnim::RenderTruncated() {
  if (mState == kStopped && AlwaysVisible == 0) return 0;
  return mModel ? mModel->RenderTruncateTexture() : 0;
}

void CMaxAnim::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  mSceneAlpha = alpha;
  if (mTarget) mTarget->SetAlpha(alpha * mFrameAlpha);
}

// The target answers for its own resources; with none there is nothing to do, and the result is 1.
int CMaxAnim::Load(int flags) { return mTarget ? mTarget->Load(flags) : 1; }

int CMaxAnim::UnLoad(int flags) { return mTarget ? mTarget->UnLoad(flags) : 1; }

void CMaxAnim::SetRender2D(bool on) {
  CBaseEffect::SetRender2D(on);
  if (mTarget) mTarget->SetRender2D(on);
}

void CMaxAnim::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  if (mTarget) mTarget->LoadTransformForMesh();
}

// The target is what gets drawn, so it needs the matrix the base has just computed.
void CMaxAnim::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  if (mTarget) mTarget->SetWorldMatrix3D(mTemp);
}
