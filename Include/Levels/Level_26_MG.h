#pragma once
// Five little planes on vertical tracks, chained: dragging one plane up or
// down moves every plane before it in the chain by as much. Each plane has
// a lower and an upper stop with a bell that flashes when it is hit; a drag
// that would take a moved plane past its stop moves nothing. A plane within
// 5 units of its height in the scene file lights its crystal; all five lit
// solve the puzzle.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/GrabDrag.h"

class CLevel_26_MG : public CBaseLevel {
 public:
  static constexpr int kPlanes = 5;
  enum EState : int { IDLE = 0, PLAYING = 1, SKIP_SLIDE = 2 };

  struct SBybenchik {
    qvxgame::CStaticObject3D* Bell = nullptr;  // not owned
    qvxgame::CStaticObject3D* Flash = nullptr;
    float Timer = 0.0f;  // 0 idle

    void Start();
    void Update(float dt);
    void Render() const;
  };

  struct SSamolet {
    qvxgame::CStaticObject3D* Model = nullptr;  // not owned
    qvxgame::CStaticObject3D* Crystal = nullptr;
    qvxgame::CTriangleObject3D* HitArea = nullptr;
    SBybenchik* UpperBell = nullptr;
    SBybenchik* LowerBell = nullptr;
    float Target = 0.0f;
    float UpperStop = 0.0f, LowerStop = 0.0f;
    float SkipStart = 0.0f;

    float Height() const;
    void SetHeight(float z);
    bool IsNear() const;
    // Whether z lies between the stops; past one it flashes that stop's bell.
    bool CheckStops(float z);
    void UpdateCrystal(float dt, bool playing);
  };

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  int Held() const { return Drag.Index(); }

  int State = IDLE;
  CGrabDrag Drag;  // the held plane's chain index and its grab offset
  qvxmath::Vec3 LastCursor;
  SSamolet Planes[kPlanes];       // in chain order
  SBybenchik Bells[2 * kPlanes];  // upper bells of planes 1..5, then lower bells
  float SkipT = 0.0f;

 private:
  void SetupPlanes();
  void UpdateDrag(qvxgame::CMouseCursor* cursor);
  void Win();
};
