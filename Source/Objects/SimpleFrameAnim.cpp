/*
 * Plays a flip-book of static models: Update moves one phase between 0 and 1 and turns it into a
 * frame index, and Render draws just that frame. Frames come from the effect's XML properties or
 * from a separate animation file, which can also bring hit shapes picked by the same index. The
 * play and stop calls mostly set mode and phase, so the visible frame follows at the next Update.
 * The object owns its models through raw pointers and keeps a parallel list of base scales, so
 * mirrored frames stay mirrored when scaled. Position, direction and alpha go to every frame, so a
 * frame change does not make the picture jump.
 */
#include "Objects/SimpleFrameAnim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// Keys of the Properties element compare without regard to case.
const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}
// Names inside a "Frames" element and an animation file are exact.
const TiXmlAttribute* Exact(const TiXmlElement* e, const char* name) {
  return e->GetAttributeSet().Find(std::string_view(name));
}

// GetPosition3D and GetScale return references, so the values for an animation without frames must
// outlive the call.
const qvxmath::Vec3 kNoPosition(0.0f, 0.0f, 0.0f);
const qvxmath::Vec3 kNoScale(1.0f, 1.0f, 1.0f);

}  // namespace

CSimpleFrameAnim::CSimpleFrameAnim(qvxgame::CGameCore* core) : CBaseEffect(core) {}

CSimpleFrameAnim::~CSimpleFrameAnim() { ClearFrames(); }

// One table for all animations, built on first use. Load and UnLoad walk the whole table, so a
// call on one animation also reaches textures that another one asked for.
std::map<std::wstring, qvxcore::CTexture>& CSimpleFrameAnim::SharedTextures() {
  static std::map<std::wstring, qvxcore::CTexture> textures;
  return textures;
}

void CSimpleFrameAnim::Release(int flags) {
  ClearFrames();
  mPlayMode = kStopped;
  mStartMode = -1;
  mOverlay = 0.0f;
  mPhase = 0.0f;
  mSpeed = 0.66f;
  mFrameIndex = 0;
  mUp = 1;
  CBaseEffect::Release(flags);
}

// The frames and hit shapes are owned here and deleted once. All three lists are emptied together,
// since mFrameScales is read with the indices of mFrames.
void CSimpleFrameAnim::ClearFrames() {
  for (qvxgame::CStaticObject3D* f : mFrames) delete f;
  for (qvxgame::CTriangleObject3D* h : mHitFrames) delete h;
  mFrames.clear();
  mHitFrames.clear();
  mFrameScales.clear();
}

// Loads one model and hands its ownership to mFrames. A model that fails to load is deleted and
// leaves no gap, so later frames move up one index.
bool CSimpleFrameAnim::AddFrame(const std::wstring& file, const std::wstring& name, bool flipX) {
  auto* frame = new qvxgame::CStaticObject3D(GetGameCore());
  if (!frame->LoadModel(file, name, 9, 0)) {
    delete frame;
    return false;
  }
  // The base scale remembers the mirror sign. The scale setters multiply by it, so a later scale
  // of 2 gives a flipped frame x = -2 and not 2.
  qvxmath::Vec3 scale(1.0f, 1.0f, 1.0f);
  if (flipX) {
    frame->SetScaleX(-1.0f);
    scale.x = -1.0f;
  }
  mFrames.push_back(frame);
  mFrameScales.push_back(scale);
  return true;
}

// Adds the children of a "Frames" element in file order, which is the playing order. Returns how
// many models loaded; a null element or one without FileName gives 0. Frames already in the list
// are kept, so callers clear first.
int CSimpleFrameAnim::LoadFrames(const TiXmlElement* frames) {
  if (frames == nullptr) return 0;
  const TiXmlAttribute* file = Exact(frames, "FileName");
  if (file == nullptr) return 0;
  int loaded = 0;
  for (const auto& child : frames->ChildElements()) {
    const TiXmlAttribute* name = Exact(child.get(), "ModelName");
    // A child without a model name is skipped, not treated as an error.
    if (name == nullptr) continue;
    // FlipX counts by its presence alone; its value is not read.
    loaded += AddFrame(file->ValueUtf8(), name->ValueUtf8(), Exact(child.get(), "FlipX") != nullptr) ? 1 : 0;
  }
  // Smooth also counts by presence, and it applies to every frame in the list.
  if (Exact(frames, "Smooth"))
    for (qvxgame::CStaticObject3D* f : mFrames) f->SetRender2D(false);
  return loaded;
}

// Builds the animation from an effect's properties. Only a null element returns kEffectFail;
// models that do not load just make the list shorter, down to an empty one that draws nothing.
long CSimpleFrameAnim::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  // Must come before any attribute is read, because it resets the speed, overlay and start mode
  // set below.
  Release(0);
  if (properties == nullptr) {
    qvxcore::InitError(L"Null xml element.");
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return kEffectFail;
  }
  // A "Frames" element wins over the template name, even when none of its models load.
  if (const TiXmlElement* frames = properties->FirstChildElement(std::string_view("Frames"))) {
    LoadFrames(frames);
  } else if (const TiXmlAttribute* base = Attr(properties, L"TemplateModelName")) {
    int count = 0;
    if (const TiXmlAttribute* n = Attr(properties, L"NumOfFrames")) count = n->IntValue();
    for (int i = 1; i <= count; ++i) {
      wchar_t number[16];
      // Numbers start at 1 and have at least two digits: a base name "leaf" with i = 3 asks for
      // "leaf03", and i = 12 for "leaf12".
      std::swprintf(number, 16, L"%.2d", i);
      AddFrame(sceneFile, base->ValueUtf8() + number, false);
    }
  }
  // OnStart hides Infinity: when both are present, Infinity is not read, even if the OnStart word
  // is unknown. The mode is also kept in mStartMode so that Stop can return to it.
  if (const TiXmlAttribute* onStart = Attr(properties, L"OnStart")) {
    // The operation's own name, case included.
    const std::string& what = onStart->Value();
    if (what == "Play") {
      Play();
      mStartMode = kForwardOnce;
    } else if (what == "PlayBack") {
      PlayBack();
      mStartMode = kBackwardOnce;
    } else if (what == "PlayLoop") {
      PlayLoop();
      mStartMode = kLoop;
    } else if (what == "PlayLoopUpDown") {
      PlayLoopUpDown();
      mStartMode = kUpDown;
    }
  } else if (const TiXmlAttribute* infinity = Attr(properties, L"Infinity")) {
    if (infinity->IntValue() == 1) {
      PlayLoop();
      mStartMode = kLoop;
    } else if (infinity->IntValue() == 2) {
      PlayLoopUpDown();
      mStartMode = kUpDown;
    }
  }
  if (const TiXmlAttribute* a = Attr(properties, L"SetFactorSpeed")) SetFactorSpeed(a->FloatValue());
  if (Attr(properties, L"Smooth"))
    for (qvxgame::CStaticObject3D* f : mFrames) f->SetRender2D(false);
  // Clamped to 0..1. Zero means normal drawing, since Render takes the overlay path only for
  // values above 0.
  if (const TiXmlAttribute* a = Attr(properties, L"Overlay")) mOverlay = std::clamp(a->FloatValue(), 0.0f, 1.0f);
  for (qvxgame::CStaticObject3D* f : mFrames) f->Load(flags | 8);
  return 0;
}

// Replaces the frames with those of an animation file and leaves playback stopped at the start.
// Speed, overlay and start mode are not touched. Returns 1 when the root element is right, even if
// no model loads, and 0 otherwise; the old frames are gone in both cases.
int CSimpleFrameAnim::LoadAnimationFile(const std::wstring& path) {
  ClearFrames();
  TiXmlDocument doc(path);
  // A document that fails to load and one without a root both end as null, so one error branch
  // serves them and a wrong root name.
  const TiXmlElement* root = doc.LoadFile() ? doc.RootElement() : nullptr;
  int ok = 0;
  if (root == nullptr || root->Value() != "Animation") {
    qvxcore::InitError(L"Load %s", path.c_str());
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
  } else {
    ok = 1;
    LoadFrames(root->FirstChildElement(std::string_view("Frames")));
    // Hit shapes pair with picture frames by position in their lists, so the file must name them
    // in the same order.
    if (const TiXmlElement* hits = root->FirstChildElement(std::string_view("hitFrames"))) {
      if (const TiXmlAttribute* file = Exact(hits, "FileName")) {
        for (const auto& child : hits->ChildElements()) {
          const TiXmlAttribute* name = Exact(child.get(), "ModelName");
          if (name == nullptr) continue;
          auto* hit = new qvxgame::CTriangleObject3D(GetGameCore());
          if (!hit->LoadModel(file->ValueUtf8(), name->ValueUtf8(), 9, 0)) {
            delete hit;
            continue;
          }
          if (Exact(child.get(), "FlipX")) hit->SetScaleX(-1.0f);
          mHitFrames.push_back(hit);
        }
      }
    }
  }
  // The old index may lie past the end of the new list, so phase, mode, index and direction all
  // start over.
  mPhase = 0.0f;
  mPlayMode = kStopped;
  mFrameIndex = 0;
  mUp = 1;
  return ok;
}

int CSimpleFrameAnim::Load(int flags) {
  for (qvxgame::CStaticObject3D* f : mFrames) f->Load(flags);
  for (auto& [name, texture] : SharedTextures()) texture.Load();
  return 1;
}

int CSimpleFrameAnim::UnLoad(int flags) {
  for (qvxgame::CStaticObject3D* f : mFrames) f->UnLoad(flags);
  for (auto& [name, texture] : SharedTextures()) texture.UnLoad();
  return 1;
}

// Moves the phase by mode, then derives the frame index from it. Stopped animations run through
// the last two steps as well, which is how a phase set by StopAtEnd becomes visible.
long CSimpleFrameAnim::Update(float dt, qvxgame::CMouseCursor*) {
  // The speed is a share of the whole run per unit of dt, whatever the frame count: 0.66 with dt
  // 0.1 moves the phase by 0.066.
  const float step = mSpeed * dt;
  switch (mPlayMode) {
    case kForwardOnce:
      mPhase += step;
      // The phase is held at exactly 1 so that the last frame stays on show after the run.
      if (mPhase > 1.0f) {
        mPhase = 1.0f;
        mPlayMode = kStopped;
      }
      break;
    case kBackwardOnce:
      mPhase -= step;
      if (mPhase < 0.0f) {
        mPhase = 0.0f;
        mPlayMode = kStopped;
      }
      break;
    case kLoop:
      mPhase += step;
      if (mPhase > 1.0f) mPhase = 1.0f - mPhase;  // clamped to 0 below: the loop starts again
      break;
    case kUpDown:
      // Overshoot is reflected, not cut off: going up from 0.95 by 0.1 gives 1.05, which becomes
      // 0.95 with the direction turned down.
      mPhase += mUp ? step : -step;
      if (mPhase > 1.0f) {
        mUp = 0;
        mPhase = 2.0f - mPhase;
      } else if (mPhase < 0.0f) {
        mUp = 1;
        mPhase = -mPhase;
      }
      break;
    default:
      break;
  }
  // Keeps the index in range even after a step larger than a whole run. With five frames, phase
  // 0.6 gives 0.6 * 4 + 0.5 = 2.9, so frame 2; the first and last frames get half the phase range
  // of the others.
  mPhase = std::clamp(mPhase, 0.0f, 1.0f);
  // Halves round up; with one frame the index stays 0, with none there is no frame.
  mFrameIndex = static_cast<int>(std::floor(mPhase * float(GetFrameCount() - 1) + 0.5f));
  return 0;
}

// An empty animation has no current frame, and drawing it is a harmless no-op that returns 0.
long CSimpleFrameAnim::Render() {
  qvxgame::CStaticObject3D* frame = GetFrame(mFrameIndex);
  if (frame == nullptr) return 0;
  if (mOverlay > 0.0f) return frame->RenderAsOverlay(mOverlay);
  return frame->Render();
}

// Goes back to the mode chosen at load when there was one, so an animation that loops from the
// start goes on looping. Without one it stays stopped.
void CSimpleFrameAnim::Stop(int) {
  mPhase = 0.0f;
  mPlayMode = mStartMode > 0 ? mStartMode : kStopped;
  // A zero step moves no time but recomputes the frame index, so the change shows without waiting
  // for the next frame.
  Update(0.0f, nullptr);
}

int CSimpleFrameAnim::GetPlayMode() { return mPlayMode; }

// Keeps the phase, unlike Play: an animation frozen at 0.4 runs on from 0.4 to the end.
void CSimpleFrameAnim::ContinuePlay() { mPlayMode = kForwardOnce; }

// The phase is kept, so a loop can take over in the middle of a run.
void CSimpleFrameAnim::PlayLoop() { mPlayMode = kLoop; }

// A second call during a forward run does nothing, so callers may repeat it each frame without
// restarting the animation.
void CSimpleFrameAnim::Play() {
  if (mPlayMode == kForwardOnce) return;
  mPlayMode = kForwardOnce;
  mPhase = 0.0f;
}

// Mirrors Play: starts from phase 1 and ignores a repeat while already running backward.
void CSimpleFrameAnim::PlayBack() {
  if (mPlayMode == kBackwardOnce) return;
  mPlayMode = kBackwardOnce;
  mPhase = 1.0f;
}

void CSimpleFrameAnim::PlayLoopUpDown() { mPlayMode = kUpDown; }

// 1 jumps to the end, 2 to the start, and other values freeze the current phase.
void CSimpleFrameAnim::StopAnim(int how) {
  if (how == 1)
    StopAtEnd();
  else if (how == 2)
    StopAtStart();
  else
    mPlayMode = kStopped;
}

void CSimpleFrameAnim::StopAtStart() {
  mPlayMode = kStopped;
  mPhase = 0.0f;
}

void CSimpleFrameAnim::StopAtEnd() {
  mPlayMode = kStopped;
  mPhase = 1.0f;
}

// Maps a number to a play call. 2 and 5 both loop; an unknown number changes nothing and returns
// false.
bool CSimpleFrameAnim::RunByParameter(int parameter) {
  switch (parameter) {
    case 0:
      Play();
      return true;
    case 1:
      PlayBack();
      return true;
    case 2:
    case 5:
      PlayLoop();
      return true;
    case 3:
      PlayLoopUpDown();
      return true;
    case 4:
      ContinuePlay();
      return true;
    default:
      return false;
  }
}

// Only x and z are scaled, each times the frame's own base scale, so calls replace one another and
// do not add up.
void CSimpleFrameAnim::SetScaleFactor(float factor) {
  for (size_t i = 0; i < mFrames.size(); ++i) {
    mFrames[i]->SetScaleX(factor * mFrameScales[i].x);
    mFrames[i]->SetScaleZ(factor * mFrameScales[i].z);
  }
}

void CSimpleFrameAnim::SetFactorSpeed(float speed) { mSpeed = speed; }

// Tests the hit shape at the current frame index. A frame without a shape, as when only "Frames"
// was loaded, counts as missed. The height from the pick is not used.
int CSimpleFrameAnim::HitTestCurrentFrame(const qvxmath::Vec3& point) {
  qvxgame::CTriangleObject3D* hit = GetHitFrame(mFrameIndex);
  if (hit == nullptr) return 0;
  float height = 0.0f;
  return hit->PickOrthoPointY(point, height) ? 1 : 0;
}

void CSimpleFrameAnim::GetModelNames(std::vector<std::wstring>& names) {
  names.clear();
  for (qvxgame::CStaticObject3D* f : mFrames) names.push_back(f->GetMesh()->GetName());
}

// Draws the current frame with another picture on the first part of its mesh. The name is written
// into the mesh and not put back, so later plain renders of that mesh use it too.
void CSimpleFrameAnim::RenderFrameWithTexture(const std::wstring& name) {
  qvxgame::CStaticObject3D* frame = GetFrame(mFrameIndex);
  if (frame == nullptr) return;
  auto& textures = SharedTextures();
  auto found = textures.find(name);
  if (found == textures.end()) {
    // The entry is added before loading, so each name goes through this branch once and later
    // calls reuse it.
    found = textures.emplace(name, qvxcore::CTexture()).first;
    if (qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active())
      render->LoadTexture(name, found->second, 1, 0);
  }
  // Meshes name their pictures; the render system shares one copy per name.
  auto& parts = frame->GetMesh()->Parts();
  if (!parts.empty()) parts[0].texture = name;
  frame->Render();
}

// Turns any index outside the list into null, so callers check for null and not the range.
qvxgame::CStaticObject3D* CSimpleFrameAnim::GetFrame(int i) const {
  return i >= 0 && i < GetFrameCount() ? mFrames[size_t(i)] : nullptr;
}

qvxgame::CTriangleObject3D* CSimpleFrameAnim::GetHitFrame(int i) const {
  return i >= 0 && i < static_cast<int>(mHitFrames.size()) ? mHitFrames[size_t(i)] : nullptr;
}

// ---- placement ---------------------------------------------------------------

void CSimpleFrameAnim::SetPosition3D(const qvxmath::Vec3& p) {
  CBaseEffect::SetPosition3D(p);
  for (qvxgame::CStaticObject3D* f : mFrames) f->SetPosition3D(p);
  for (qvxgame::CTriangleObject3D* h : mHitFrames) h->SetPosition3D(p);
}

void CSimpleFrameAnim::SetPositionX3D(float v) {
  CBaseEffect::SetPositionX3D(v);
  for (qvxgame::CStaticObject3D* f : mFrames) f->SetPositionX3D(v);
  for (qvxgame::CTriangleObject3D* h : mHitFrames) h->SetPositionX3D(v);
}

void CSimpleFrameAnim::SetDirection3D(const qvxmath::Vec3& direction) {
  CBaseEffect::SetDirection3D(direction);
  for (qvxgame::CStaticObject3D* f : mFrames) f->SetDirection3D(direction);
}

void CSimpleFrameAnim::SetDirection3D(const qvxmath::Vec3& direction, const qvxmath::Vec3& up) {
  CBaseEffect::SetDirection3D(direction, up);
  for (qvxgame::CStaticObject3D* f : mFrames) f->SetDirection3D(direction, up);
}

void CSimpleFrameAnim::SetUp3D(const qvxmath::Vec3& up) {
  CBaseEffect::SetUp3D(up);
  for (qvxgame::CStaticObject3D* f : mFrames) f->SetUp3D(up);
}

// Like SetScaleFactor but with separate x and z; the y part is ignored.
void CSimpleFrameAnim::SetScale(const qvxmath::Vec3& s) {
  for (size_t i = 0; i < mFrames.size(); ++i) {
    mFrames[i]->SetScaleX(s.x * mFrameScales[i].x);
    mFrames[i]->SetScaleZ(s.z * mFrameScales[i].z);
  }
}

// All frames share one position, so the first one answers for the whole animation.
const qvxmath::Vec3& CSimpleFrameAnim::GetPosition3D() const {
  return mFrames.empty() ? kNoPosition : mFrames.front()->GetPosition3D();
}

const qvxmath::Vec3& CSimpleFrameAnim::GetScale() const {
  return mFrames.empty() ? kNoScale : mFrames.front()->GetScale();
}

void CSimpleFrameAnim::SetAlpha(float alpha) {
  CBaseEffect::SetAlpha(alpha);
  for (qvxgame::CStaticObject3D* f : mFrames) f->SetAlpha(alpha);
}

// The base class must refresh mWorld first, as the frames are given that matrix.
void CSimpleFrameAnim::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  for (qvxgame::CStaticObject3D* f : mFrames) f->SetWorldMatrix3D(mWorld);
}
