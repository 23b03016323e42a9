#pragma once
// The parameter block that starts a particle emitter. Scene code fills one on
// the stack and hands it to the particle system, which copies what it needs.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "qvxcore/Texture.h"
#include "qvxgame/GeometryRegion3D.h"
#include "qvxmath/Rect2.h"
#include "qvxmath/Vec3.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CBaseParamInitEmiter {
 public:
  CBaseParamInitEmiter() = default;
  CBaseParamInitEmiter(const CBaseParamInitEmiter&) = default;
  CBaseParamInitEmiter& operator=(const CBaseParamInitEmiter&) = default;
  virtual ~CBaseParamInitEmiter() = default;

  // Back to the values after construction, except that the type text becomes
  // empty and the texture file name, the texture, the region and the area are
  // kept (an emitter of the same look is usually set up again); both lists
  // are emptied.
  virtual void Reset();
  virtual void AddPosition(const qvxmath::Vec3& position);
  virtual void AddPoint(const qvxmath::Vec3& point);
  virtual void ClearPositions();
  virtual void ClearPoints();

  // The glint that sparkles now and then over a click area, to show that an
  // object can be used. The caller passes the place it wants the glint at.
  static CBaseParamInitEmiter ClickAreaGlint(const qvxmath::Vec3& position, const CGeometryRegion3D& region);
  // The one-off sparkle when a hidden-object piece is taken; area is the
  // particle rectangle the caller derives from the object's box.
  static CBaseParamInitEmiter TakeSparkle(const qvxmath::Vec3& position, const qvxmath::Rect2& area);

  std::vector<qvxmath::Vec3> mPositions;
  std::vector<qvxmath::Vec3> mPoints;
  CGeometryRegion3D mRegion;
  std::wstring mRenderSetting;
  std::array<std::wstring, 8> mExtraNames;
  std::wstring mTextureFile;
  std::int32_t mParam1 = -1;
  qvxcore::CTexture mTexture;
  std::int32_t mParam2 = 0;
  std::wstring mType = L"TBaseEmiter";
  std::wstring mName;
  qvxmath::Vec3 mPosition;
  float mFloat1 = 0.0f;
  float mFloat2 = 0.0f;
  float mFloat3 = 1.0f;
  float mFloat4 = 0.0f;
  float mFloat5 = 1.0f;
  float mFloat6 = 0.0f;
  qvxmath::Rect2 mArea;
  std::int32_t mParam3 = 0;
  std::int32_t mParam4 = -1;
  std::int32_t mParam5 = 0;
  std::int32_t mParam6 = 0;
  std::int32_t mParam7 = 1;
  std::int32_t mParam8 = 0;
};

}  // namespace qvxgame

#pragma GCC visibility pop
