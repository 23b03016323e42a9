#pragma once
// Spot the difference: two pictures side by side, fifteen differences in
// each. A click on a difference in either picture marks it in both and
// sends a mark flying to the next free progress slot; a click elsewhere on
// a picture shows a wrong-click mark. A cursor mark mirrors the mouse on
// the other picture. The last slot taken runs the final action.
#include <string>
#include <vector>

#include "Levels/BaseLevel.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CBaseGeometryObject;
}

class CLevel_39_MG : public CBaseLevel {
 public:
  static constexpr int kDifferences = 15;
  enum EState : int { GAME_SOLVED = 0, GAME_AUTO = 1, GAME_INACTIVE = 2, GAME_PLAYING = 3 };

  // A pair: A the left picture's, B the right's; Flag1 found. A slot: A the
  // left-side slot model, B the right-side one; Flag1 filled (the mark
  // arrived), Flag2 claimed (a mark is on its way).
  struct SDifferenceItem {
    qvxgame::CStaticObject3D* A = nullptr;  // not owned
    qvxgame::CStaticObject3D* B = nullptr;
    qvxgame::CTriangleObject3D* AreaA = nullptr;
    qvxgame::CTriangleObject3D* AreaB = nullptr;
    int Flag1 = 0;
    int Flag2 = 0;
  };
  struct SMirrorCursor {
    qvxgame::CTriangleObject3D* Left = nullptr;  // "T_PoleLeft"
    qvxgame::CTriangleObject3D* Right = nullptr;
    qvxgame::CStaticObject3D* Model = nullptr;  // "S_Kyrsor"
    float Distance = 0.0f;                      // right field's x minus the left one's
    float Offset = 0.0f;                        // to the mouse's place on the other picture
    int Over = 0;
    int Side = 2;  // 0 left, 1 right, 2 none yet
  };
  struct SMarkFlight {
    qvxgame::CBaseGeometryObject* Model = nullptr;  // not owned
    qvxmath::Vec3 Start, Target, Current;
    float T = 0.0f;
    int Moving = 0;
    int ArrivalSlot = -1;  // the slot that is filled when the flight lands
    float Timer = 0.0f;
    int Active = 0;
    float Mirror = 0.0f;
  };
  struct SDifferenceGame {
    std::vector<SDifferenceItem> Pairs;
    std::vector<SDifferenceItem> Slots;
    SMirrorCursor Cursor;
    SMarkFlight Found;
    SMarkFlight Wrong;
    int State = GAME_PLAYING;
    float AutoTimer = 0.0f;
  };

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  SDifferenceGame Game;
  int FinalDone = 0;

 private:
  void ResetGame();
  void BuildGame();
  void UpdateGame(float dt, qvxgame::CMouseCursor* cursor);
  void UpdateMirror(const qvxmath::Vec3& p);
  void MarkFound(int pair, const qvxmath::Vec3& p);
  void MarkWrong(const qvxmath::Vec3& p);
  void StartFlight(SMarkFlight& flight, const qvxmath::Vec3& p);
  void UpdateFlight(SMarkFlight& flight, float dt);
  int HitPair(const qvxmath::Vec3& p) const;
  qvxgame::CStaticObject3D* OnSide(const SDifferenceItem& item) const;
};
