#pragma once
// A scene with a fire: one of three keys floats over it, with a particle
// effect and a shadow that follow the key, drawn before the fire's video.
#include <string>

#include "Levels/BaseLevel.h"

namespace qvxgame {
class CBaseGeometryObject;
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace qvxgame

class CLevel_6 : public CBaseLevel {
 public:
  static constexpr unsigned char kNoKey = 255;

  struct SFloatingKey {
    qvxgame::CStaticObject3D* Shadow = nullptr;
    unsigned char Shown = kNoKey;  // 0..2, or kNoKey
    qvxgame::CTriangleObject3D* ClickArea[3] = {};
    qvxgame::CBaseGeometryObject* FindObject[3] = {};
    qvxgame::CBaseGeometryObject* Particle[3] = {};  // the same effect for every key

    // Places the shown key's click area, particle effect and shadow at its
    // floating place, and moves the effect on.
    void Update(float dt);
  };

  CLevel_6() = default;

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void UpdateLevelObjects(float dt) override;
  virtual void UpdateFixedStep(float dt, int arg);

  SFloatingKey Key;

 private:
  void ShowKey(int key);
};
