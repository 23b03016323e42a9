/*
 * Draws a field of glints: copies of one mesh, one per point of a point cloud, that brighten, turn
 * and fade again. The XML Load reads the mesh, the cloud and the ranges, then creates the points.
 * Update runs a separate state machine for each point: choose a wait, wait, begin, hold at the
 * centre, end, and choose again, with new values drawn along the way. Each point keeps its own
 * spin and placement, which BuildWorld joins with the effect's matrix, and Render submits the
 * results.
 */
#include "Objects/Blesk.h"

#include <algorithm>

#include "Helpers.h"
#include "Objects/EffectKeys.h"
#include "qvxcore/MeshPoint.h"
#include "qvxgame/GameCore.h"

using namespace effectkeys;

namespace {

// Reads a Min/Max pair; every value below 0 is 0 and the maximum is raised
// to the minimum. Random when the maximum is larger.
void ReadRange(const TiXmlElement* e, const wchar_t* minKey, const wchar_t* maxKey, CBlesk::SRange& r) {
  ReadFloat(e, minKey, r.min);
  ReadFloat(e, maxKey, r.max);
  r.min = std::max(r.min, 0.0f);
  r.max = std::max(std::max(r.max, 0.0f), r.min);
  r.random = r.max > r.min;
}

// Used after the limits have been corrected one by one. If MinScale is 2 and the maximum stays at
// its default 1, the maximum is raised to 2 and the range becomes fixed.
void FinishRange(CBlesk::SRange& r) {
  r.max = std::max(r.max, r.min);
  r.random = r.max > r.min;
}

}  // namespace

CBlesk::CBlesk(qvxgame::CGameCore* core) : CBaseEffect(core) { ResetSettings(); }

CBlesk::~CBlesk() { CBlesk::Release(0); }

void CBlesk::ResetSettings() {
  mScaleRange = {1, 1, false};
  mDeltaTime = {0, 0, false};
  mAlphaRange = {1, 1, false};
  mBeginTime = mCenterTime = mEndTime = {0, 0, false};
  mBeginScale = 1;
  mEndScale = 0;
  mBeginSpeed = mCenterSpeed = mEndSpeed = {1, 1, false};
  mBaseAlpha = 0;
  mBaseScale = 0.1f;
  mSceneAlpha = 1;
}

void CBlesk::Release(int flags) {
  mMesh.Release();
  ResetSettings();
  mPoints.clear();
  CBaseEffect::Release(flags);
}

// A fixed range returns its minimum without asking for a random number. For 2 to 4, a RandomUnit
// of 0.5 gives 3.
float CBlesk::Draw(const SRange& r) { return r.random ? r.min + (r.max - r.min) * RandomUnit() : r.min; }

long CBlesk::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int flags) {
  Release(0);
  if (RenderOf(GetGameCore()) == nullptr) {
    LogError(__FILE__, __LINE__, L"Null render system");
    return kEffectFail;
  }
  if (properties == nullptr) {
    LogError(__FILE__, __LINE__, L"Null xml element.");
    return kEffectFail;
  }
  std::wstring file = sceneFile, name, pointFile, pointModel;
  ReadText(properties, L"NameFile", file);
  if (!ReadText(properties, L"NameModel", name)) {
    LogError(__FILE__, __LINE__, L"No find attribute  NameModel");
    return kEffectFail;
  }
  // A mesh or cloud that fails to load is logged but still returns 0, leaving an effect without
  // points; missing required attributes and tags return kEffectFail.
  if (!LoadMesh(GetGameCore(), file, name, flags, mMesh)) {
    LogError(__FILE__, __LINE__, L"Load blesk model.");
    return 0;
  }
  if (!ReadText(properties, L"NamePoint", pointFile)) {
    LogError(__FILE__, __LINE__, L"No find attribute  NamePoint");
    return kEffectFail;
  }
  ReadText(properties, L"NameModelPoint", pointModel);
  qvxcore::CMeshPoint cloud;
  if (cloud.Load(pointFile, pointModel, 0xFFFFFFF) < 0) {
    LogError(__FILE__, __LINE__, L"Load blesk point model.");
    return 0;
  }

  const TiXmlElement* point = Child(properties, L"Point");
  const TiXmlElement* begin = Child(properties, L"Begin");
  const TiXmlElement* center = Child(properties, L"Center");
  const TiXmlElement* end = Child(properties, L"End");
  // All four tags are checked before any of them is read, since the reads below pass the pointers
  // on without a test.
  const struct {
    const TiXmlElement* e;
    const wchar_t* message;
  } required[] = {{point, L"No find teg Point"},
                  {begin, L"No find teg Begin"},
                  {center, L"No find teg Center"},
                  {end, L"No find teg End"}};
  for (const auto& r : required)
    if (r.e == nullptr) {
      LogError(__FILE__, __LINE__, r.message);
      return kEffectFail;
    }

  ReadFloat(point, L"BaseScale", mBaseScale);
  if (mBaseScale < 0) mBaseScale = 0.1f;
  // The base scale must be settled first, as it is the floor here: MinScale 0.05 with BaseScale
  // 0.1 gives 0.1. A minimum of 0 or less becomes 1 before that comparison.
  if (ReadFloat(point, L"MinScale", mScaleRange.min)) {
    if (mScaleRange.min <= 0) mScaleRange.min = 1;
    mScaleRange.min = std::max(mScaleRange.min, mBaseScale);
  }
  if (ReadFloat(point, L"MaxScale", mScaleRange.max) && mScaleRange.max <= 0) mScaleRange.max = 1;
  FinishRange(mScaleRange);
  ReadFloat(point, L"BaseAlpha", mBaseAlpha);
  mBaseAlpha = std::clamp(mBaseAlpha, 0.0f, 1.0f);
  if (ReadFloat(point, L"MinAlpha", mAlphaRange.min))
    mAlphaRange.min = std::max(std::clamp(mAlphaRange.min, 0.0f, 1.0f), mBaseAlpha);
  if (ReadFloat(point, L"MaxAlpha", mAlphaRange.max)) mAlphaRange.max = std::max(mAlphaRange.max, 0.0f);
  FinishRange(mAlphaRange);
  if (ReadFloat(point, L"MinDeltaTime", mDeltaTime.min)) mDeltaTime.min = std::max(mDeltaTime.min, 0.0f);
  if (ReadFloat(point, L"MaxDeltaTime", mDeltaTime.max) && mDeltaTime.max < 0) mDeltaTime.max = 1;
  FinishRange(mDeltaTime);

  ReadInt(begin, L"Scale", mBeginScale);
  ReadRange(begin, L"MinTime", L"MaxTime", mBeginTime);
  ReadRange(begin, L"MinSpeed", L"MaxSpeed", mBeginSpeed);
  ReadRange(center, L"MinTime", L"MaxTime", mCenterTime);
  ReadRange(center, L"MinSpeed", L"MaxSpeed", mCenterSpeed);
  ReadInt(end, L"Scale", mEndScale);
  ReadRange(end, L"MinTime", L"MaxTime", mEndTime);
  ReadRange(end, L"MinSpeed", L"MaxSpeed", mEndSpeed);

  // Points take x and z from the cloud but y from the mesh's own translation, so the glints share
  // one plane.
  const float depth = mMesh.GetTransform()[13];
  const auto& list = cloud.GetListPoint();
  const size_t n = list.size();
  for (size_t k = 0; k < n; ++k) {
    SPoint p;
    qvxmath::Mat4Identity(p.placement);
    p.placement(3, 0) = list[k].position.x;
    p.placement(3, 1) = depth;
    p.placement(3, 2) = list[k].position.z;
    qvxmath::Mat4Identity(p.spin);
    p.spin(0, 0) = mBaseScale;
    p.spin(2, 2) = mBaseScale;
    p.scale = mBaseScale;
    p.alpha = mBaseAlpha;
    if (mDeltaTime.random) {
      p.state = kChoose;
    } else {
      // The first glints spread evenly over one wait.
      p.state = kWait;
      // With 4 points and a wait of 2, the durations are 0, 0.5, 1 and 1.5.
      p.duration = static_cast<float>(k) * mDeltaTime.min / static_cast<float>(n);
    }
    mPoints.push_back(p);
  }
  // Gives every point a world matrix now, because Update builds one only for glints that have left
  // the waiting stage.
  UpdateTempMatrix();
  return 0;
}

// Snaps alpha and scale to their targets, since the last step can overshoot the duration and skip
// the final Blend. The caller sets the speed.
void CBlesk::StartCenter(SPoint& p) {
  p.state = kCenter;
  p.alpha = p.alphaTarget;
  p.scale = p.scaleTarget;
  p.duration = AtLeastMinDuration(Draw(mCenterTime));
  p.timer = 0;
}

// Divides by the duration, which is why the begin and end times go through AtLeastMinDuration.
void CBlesk::Blend(SPoint& p) {
  const float u = std::min(1.0f, p.timer / p.duration);
  p.alpha = p.alphaStart + u * (p.alphaTarget - p.alphaStart);
  p.scale = p.scaleStart + u * (p.scaleTarget - p.scaleStart);
}

// Spin comes first, so a glint turns and scales about its own origin before it is moved to its
// point and then by the effect.
void CBlesk::BuildWorld(SPoint& p) { p.world = p.spin * p.placement * GetTempMatrix(); }

long CBlesk::Update(float dt, qvxgame::CMouseCursor*) {
  for (SPoint& p : mPoints) {
    // The state at the start of the step decides below whether the glint turns: one that finishes
    // now still gets a last matrix, and one that begins now turns from the next step.
    const int before = p.state;
    switch (p.state) {
      case kChoose:
        p.duration = Wait();
        p.state = kWait;
        p.timer = 0;
        break;
      case kWait:
        p.timer += dt;
        if (p.timer >= p.duration) {
          p.state = kBegin;
          p.alphaStart = mBaseAlpha;
          p.alphaTarget = PeakAlpha();
          p.alpha = mBaseAlpha;
          p.speed = Draw(mBeginSpeed);
          p.scaleStart = p.scaleTarget = mBaseScale;
          // A positive setting goes from the base scale to a random one, a negative one from
          // random to base, and 0 holds the base scale.
          if (mBeginScale > 0) p.scaleTarget = RandomScale();
          if (mBeginScale < 0) p.scaleStart = RandomScale();
          p.scale = p.scaleStart;
          p.duration = AtLeastMinDuration(Draw(mBeginTime));
          p.timer = 0;
          p.angle = 0;
          qvxmath::Mat4Identity(p.spin);
          p.spin(0, 0) = p.scale;
          p.spin(2, 2) = p.scale;
        }
        break;
      case kBegin:
        p.timer += dt;
        if (p.timer >= p.duration) {
          p.speed = Draw(mCenterSpeed);
          StartCenter(p);
        } else {
          // In the last tenth the speed moves towards the centre speed. With duration 2, v is 0 at
          // 1.8, 0.5 at 1.9 and nears 1 at 2. A step that jumps over this tenth takes the branch
          // above, which draws the centre speed directly.
          if (p.timer >= 0.9f * p.duration) {
            p.state = kBeginEnd;
            p.speedStart = p.speed;
            p.speedTarget = Draw(mCenterSpeed);
            const float v = 1.0f - (p.duration - p.timer) / (0.1f * p.duration);
            p.speed = p.speedStart + v * (p.speedTarget - p.speedStart);
          }
          Blend(p);
        }
        break;
      case kBeginEnd:
        p.timer += dt;
        if (p.timer >= p.duration) {
          p.speed = p.speedTarget;
          StartCenter(p);
        } else {
          Blend(p);
          const float v = 1.0f - (p.duration - p.timer) / (0.1f * p.duration);
          p.speed = p.speedStart + v * (p.speedTarget - p.speedStart);
        }
        break;
      case kCenter:
        p.timer += dt;
        if (p.timer >= p.duration) {
          p.state = kEndStart;
          p.speedStart = p.speed;
          p.speedTarget = Draw(mEndSpeed);
          p.alphaStart = p.alpha;
          p.alphaTarget = mBaseAlpha;
          p.scaleStart = p.scaleTarget = p.scale;
          // A positive setting goes to a new random scale, a negative one returns to the base
          // scale, and 0 keeps the current one.
          if (mEndScale > 0) p.scaleTarget = RandomScale();
          if (mEndScale < 0) p.scaleTarget = mBaseScale;
          p.duration = AtLeastMinDuration(Draw(mEndTime));
          p.timer = 0;
        }
        break;
      case kEndStart:
      case kEnd:
        p.timer += dt;
        if (p.timer >= p.duration) {
          p.state = kChoose;
          p.alpha = mBaseAlpha;
          p.scale = p.scaleTarget;
        } else {
          if (p.state == kEndStart) {
            // The first tenth eases into the end speed: with duration 2, half the change is made
            // at 0.1 and all of it from 0.2 on.
            if (p.timer >= 0.1f * p.duration) {
              p.state = kEnd;
              p.speed = p.speedTarget;
            } else {
              const float v = p.timer / (0.1f * p.duration);
              p.speed = p.speedStart + v * (p.speedTarget - p.speedStart);
            }
          }
          Blend(p);
        }
        break;
      default:
        break;
    }
    if (before >= kBegin) {
      p.angle += dt * p.speed;
      // The rotation overwrites spin, so the scale has to be applied again each step. Rows 0 and 2
      // take it; the Y axis, about which the glint turns, keeps its size.
      qvxmath::Mat4RotationY(p.spin, p.angle);
      for (int c = 0; c < 4; ++c) {
        p.spin(0, c) *= p.scale;
        p.spin(2, c) *= p.scale;
      }
      BuildWorld(p);
    }
  }
  return 0;
}

long CBlesk::Render() {
  if (RenderOf(GetGameCore()) == nullptr || mMesh.IsEmpty()) return 0;
  for (const SPoint& p : mPoints) {
    // A finished glint is back at the base alpha, so with a base of 0 it is left out until its
    // next wait is chosen.
    if (p.state == kChoose && mBaseAlpha == 0.0f) continue;
    SubmitMesh(this, mMesh, p.world, DrawnAlpha(p) * mSceneAlpha, false);
  }
  return 0;
}

void CBlesk::UpdateTempMatrix() {
  CBaseEffect::UpdateTempMatrix();
  // Update does not rebuild waiting glints, so when the effect moves all of them must follow here.
  for (SPoint& p : mPoints) BuildWorld(p);
}

// Both calls leave the mesh as it is and return 1 whatever the flags.
int CBlesk::Load(int) { return 1; }
int CBlesk::UnLoad(int) { return 1; }
