#pragma once
// The lightning scene: once the scripts start it, three bolts flicker over
// the scene at random, the background flashing whenever one of them is lit.
// The flicker is drawn at the anchor "A_PuhLetaet_03" in the scene's order.
// No puzzle of its own: the skip runs the scene's final action.
#include <string>

#include "Levels/BaseLevel.h"

namespace qvxgame {
class CBaseGeometryObject;
class CStaticObject3D;
}  // namespace qvxgame

class CLevel_4_MG2 : public CBaseLevel {
 public:
  // The flicker of the three bolts.
  struct SMolniyaFlicker {
    float timers[3] = {};  // > 0 lit, < 0 dark, 0 a new period is due
    qvxgame::CStaticObject3D* bolts[3] = {};
    qvxgame::CBaseGeometryObject* glows[3] = {};
    qvxgame::CStaticObject3D* flash = nullptr;
    bool flashing = false;
    bool active = false;

    void Reset();
    void Update(float dt);
    void Render();
  };

  CLevel_4_MG2() { Flicker.Reset(); }

  int Load(int flags) override;
  int UnLoad(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void UpdateLevelObjects(float dt) override;
  virtual void UpdateFixedStep(float dt, int arg);

  SMolniyaFlicker Flicker;
};
