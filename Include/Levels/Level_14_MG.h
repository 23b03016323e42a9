#pragma once
// A magnet carried with the mouse: a click on it picks it up, a second click
// on it (or a right click anywhere) puts it down. Held over the nail's place
// it pulls the nail up with a spark effect; once the nail hangs on it, the
// puzzle is done. The magnet is drawn only inside the visible screen.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/GrabDrag.h"

namespace ParticleEngine {
class CParticleEffect;
}

class CLevel_14_MG : public CBaseLevel {
 public:
  struct SCatchItem {
    qvxgame::CStaticObject3D* Model = nullptr;  // not owned
    qvxgame::CTriangleObject3D* HitArea = nullptr;
    int Shown = 0;  // the class draws the model
    qvxmath::Vec3 CaughtPoint;
    float T = 0.0f;
    float EffectX = 0.0f, EffectZ = 0.0f;
    int Animating = 0;
    int Caught = 0;
    ParticleEngine::CParticleEffect* Effect = nullptr;

    void Catch(const qvxmath::Vec3& point);
    void Update(float dt, const qvxmath::Vec3& point);
    void Render();
  };

  struct SMagnetGame {
    enum EState : int { NOT_STARTED = 0, PLAYING = 1, SKIP_GLIDE = 2, DONE = 3 };
    qvxgame::CStaticObject3D* Magnet = nullptr;  // not owned
    qvxgame::CTriangleObject3D* MagnetMesh = nullptr;
    SCatchItem Nail;
    int State = NOT_STARTED;
    qvxmath::Vec3 HeldPosition;
    qvxmath::Vec3 GlideFrom, GlideTo;
    float GlideT = 0.0f;
    int DoneReported = 0;
    CGrabDrag Drag;  // holding while dragging; the grab offset in x and z

    void Reset() { *this = SMagnetGame(); }
    bool Holding() const { return Drag.IsDragging(); }
    void StartSkip();
    void PlaceMagnet(const qvxmath::Vec3& p);
    void Update(float dt, qvxgame::CMouseCursor* cursor);
  };

  int Load(int flags) override;
  int UnLoad(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void UpdateLevelObjects(float dt) override;
  virtual void UpdateFixedStep(float dt, int arg);

  qvxgame::CTriangleObject3D* NailTrigger = nullptr;
  SMagnetGame Game;

 private:
  void SetupMagnet();
};
