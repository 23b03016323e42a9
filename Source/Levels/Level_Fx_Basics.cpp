/*
 * Feeds a stream of sparks from the brazier into the room. The particle system is built on the
 * first update rather than in the constructor, then fed, stepped and drawn until UnLoad drops it.
 * The three small functions turn a spark's age t, 0 at birth and 1 at its end, into size, colour
 * and atlas frame.
 */
#include "Levels/Level_Fx_Basics.h"

#include <cwchar>

#include "Helpers.h"
#include "Objects/PointsSystem.h"

namespace {

constexpr float kSparksPerSecond = 40.0f;

float SparkSize(float t) { return 14.0f * (1.0f - 0.6f * t); }

// Yellow-white at birth, through orange to a dark red that fades out.
uint32_t SparkColor(float t) {
  const float k = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  const auto a = static_cast<uint32_t>(255.0f * (1.0f - k));
  const auto g = static_cast<uint32_t>(230.0f * (1.0f - k) + 40.0f * k);
  const auto b = static_cast<uint32_t>(160.0f * (1.0f - k) * (1.0f - k));
  return (a << 24) | (0xFFu << 16) | (g << 8) | b;
}

// The round glow while young, the star once it cools.
int32_t SparkFrame(float t) { return t < 0.5f ? 0 : 1; }

}  // namespace

CLevel_Fx_Basics::CLevel_Fx_Basics() = default;

CLevel_Fx_Basics::~CLevel_Fx_Basics() = default;

int CLevel_Fx_Basics::UnLoad(int flags) {
  mSparks.reset();
  // Clearing the flag lets the next load try again; within one load a failed Init is final, so
  // OnUpdate does not retry it every frame.
  mSparksFailed = false;
  mEmitDebt = 0.0f;
  return CBaseLevel::UnLoad(flags);
}

void CLevel_Fx_Basics::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (!mSparks && !mSparksFailed) {
    PointsSystemDesc desc;
    std::wcsncpy(desc.texture, L"Data\\Textures\\fx_spark.png", PointsSystemDesc::kTextureChars);
    desc.count = 120;
    desc.lifetime = 1.2f;
    desc.forceZ = 40.0f;
    desc.drag = 0.004f;
    desc.atlasFrames = 2;
    desc.size = SparkSize;
    desc.color = SparkColor;
    desc.frame = SparkFrame;
    mSparks = std::make_unique<PointsSystem>();
    // Without its texture the room goes on without sparks.
    if (!mSparks->Init(desc)) {
      mSparks.reset();
      mSparksFailed = true;
    }
  }
  if (mSparks) {
    qvxmath::Vec3 at(330.0f, 6.0f, -175.0f);
    if (qvxgame::CBaseGeometryObject* brazier = GetObjectByName(L"S_Brazier")) at = brazier->GetPosition3D();
    // Fractions of a spark carry over, so the rate does not depend on the frame rate: a dt of
    // 0.016 adds 0.64 and emits nothing, the next frame reaches 1.28, emits one and keeps 0.28.
    mEmitDebt += dt * kSparksPerSecond;
    for (; mEmitDebt >= 1.0f; mEmitDebt -= 1.0f) {
      const float vx = (RandomUnit() - 0.5f) * 70.0f;
      const float vz = 50.0f + RandomUnit() * 60.0f;
      mSparks->Emit(at.x + (RandomUnit() - 0.5f) * 50.0f, at.y + 10.0f, at.z + 15.0f, vx, 0.0f, vz, RandomUnit() * 0.2f,
                    (RandomUnit() - 0.5f) * 6.0f);
    }
    mSparks->SetWorldMatrix3D(SceneMatrix);
    mSparks->Update(dt, nullptr);
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_Fx_Basics::RenderObjects(bool top) {
  CBaseLevel::RenderObjects(top);
  if (!top && mSparks) mSparks->Render();
}
