#pragma once
// The rope order puzzle: five ropes must be pulled in one fixed order. A
// rope pulled in turn stays down; one pulled out of turn goes down, then
// every rope rises back and the order starts again at its first rope. The
// fifth correct pull, once its rope is down, wins.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/OrderedInput.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace qvxgame

class CLevel_5 : public CBaseLevel {
 public:
  struct SVerevka {
    qvxgame::CStaticObject3D* model = nullptr;        // "O_Verevka1_%.2d"
    qvxgame::CTriangleObject3D* clickMesh = nullptr;  // "TM_Verevka_%.2d"
    int pulled = 0;
    int moving = 0;
    float hover = 0.0f;
    qvxmath::Vec3 rest;
    qvxmath::Vec3 down;  // the rest place 49 units lower

    void Reset() { pulled = moving = 0, hover = 0.0f; }
    bool HasBothObjects() const { return model && clickMesh; }
    void PlaceAt(const qvxmath::Vec3& p);
  };

  CLevel_5();

  int Load(int flags) override;
  int UnLoad(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void UpdateLevelObjects(float dt) override;
  virtual void UpdateFixedStep(float dt, int arg);

  static qvxmath::Vec3 LerpPosition(const qvxmath::Vec3& a, const qvxmath::Vec3& b, float t);

  int active = 0;
  int skipping = 0;
  // The required order of rope indexes (0 to 4 for the ropes 01 to 05) and
  // the position in it of the last accepted pull (-1 before the first).
  COrderedInput order;
  int inOrder = 0;
  int lastPulled = -1;
  int raising = 0;
  float t = 0.0f;  // shared by the pull, the rise and the skip slide
  int pulling = 0;
  int pullSoundPending = 0;
  int raiseSoundPending = 0;
  SVerevka ropes[5];

 private:
  void ResetPuzzle();
  void UpdateSkip(float dt);
  void UpdatePull(float dt);
  void UpdateInput(float dt, qvxgame::CMouseCursor* cursor, const qvxmath::Vec3& p);
  void UpdateRise(float dt);
};
