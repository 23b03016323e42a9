/*
 * Holds the start parameters of a particle emitter as a plain value, with two ready-made presets.
 * Reset returns the settings to their defaults but keeps what describes the picture and the
 * emitting region.
 */
#include "qvxgame/BaseParamInitEmiter.h"

#include <utility>

namespace qvxgame {

// The kept members are taken out first because the assignment from a fresh object overwrites them
// all. Moving the file name and region spares a copy.
void CBaseParamInitEmiter::Reset() {
  std::wstring textureFile = std::move(mTextureFile);
  qvxcore::CTexture texture = mTexture;
  CGeometryRegion3D region = std::move(mRegion);
  const qvxmath::Rect2 area = mArea;

  *this = CBaseParamInitEmiter();
  // Leaves the type empty whatever a fresh object starts with.
  mType.clear();
  mTextureFile = std::move(textureFile);
  mTexture = texture;
  mRegion = std::move(region);
  mArea = area;
}

void CBaseParamInitEmiter::AddPosition(const qvxmath::Vec3& position) { mPositions.push_back(position); }

void CBaseParamInitEmiter::AddPoint(const qvxmath::Vec3& point) { mPoints.push_back(point); }

void CBaseParamInitEmiter::ClearPositions() { mPositions.clear(); }

void CBaseParamInitEmiter::ClearPoints() { mPoints.clear(); }

// Returned by value; members not set here keep their defaults, and the texture is given only by
// file name.
CBaseParamInitEmiter CBaseParamInitEmiter::ClickAreaGlint(const qvxmath::Vec3& position,
                                                          const CGeometryRegion3D& region) {
  CBaseParamInitEmiter p;
  p.mName = L"part_find_sel";
  p.mTextureFile = L"A_ZonaBlesk.tga";
  p.mRenderSetting = L"MT_PARTICLE_GAME";
  // A 32 by 32 square centred on the origin.
  p.mArea = qvxmath::Rect2(-16.0f, -16.0f, 16.0f, 16.0f);
  p.mParam2 = 8;
  p.mParam3 = 5;
  p.mParam7 = 1;
  p.mPosition = position;
  p.mRegion = region;
  return p;
}

CBaseParamInitEmiter CBaseParamInitEmiter::TakeSparkle(const qvxmath::Vec3& position, const qvxmath::Rect2& area) {
  CBaseParamInitEmiter p;
  p.mName = L"pm_fv_part1";
  p.mTextureFile = L"E_part_01.tga";
  p.mRenderSetting = L"MT_PARTICLE_OVERLAY";
  // Here the caller gives the area, and the region stays at its default.
  p.mArea.Assign(area);
  p.mParam3 = 1;
  p.mParam7 = 2;
  p.mPosition = position;
  return p;
}

}  // namespace qvxgame
