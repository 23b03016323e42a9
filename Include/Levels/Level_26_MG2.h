#pragma once
// A light ray enters the board from a fixed mount and grows in a straight
// line; mirrors reflect it when its tip touches them, each turning it by
// the angle of its current state, and a click (on release) turns a mirror
// to its previous state. Solved when a ray reaches the crystal. The
// mirrors, their state models and angles and the mount come from the
// puzzle's own file (SMirrorsInfo). Rays grow and test in steps of 0.01 s.
#include <memory>
#include <string>
#include <vector>

#include "Levels/BaseLevel.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CStaticObject3D;
}
struct SMirrorsInfo;

class CLevel_26_MG2 : public CBaseLevel {
 public:
  static constexpr float kStep = 0.01f;
  static constexpr float kMaxLength = 1000.0f;
  // A ray grows this long before it tests its tip (so it leaves its own mirror).
  static constexpr float kFreeLength = 100.0f;
  // A turn of this or more: the ray is off.
  static constexpr float kOff = 99.0f;
  static constexpr float kMountY = 200.0f;
  // The ray model's length at scale 1.
  static constexpr float kRayModelLength = 280.0f;

  class CRay {
   public:
    explicit CRay(CLevel_26_MG2* owner = nullptr) : mOwner(owner) {}
    virtual ~CRay() = default;
    virtual void SetOrigin(float x, float y, float z);
    virtual void SetBaseAngle(float a) { BaseAngle = a; }
    virtual void SetTurnAngle(float a) { TurnAngle = a; }
    virtual void ResetLength() { Length = 0.0f; }
    virtual void Step(float dt, qvxgame::CMouseCursor* cursor);
    virtual void Render();

    float Angle() const { return BaseAngle + TurnAngle; }
    qvxmath::Vec3 Tip() const;
    void SetOwner(CLevel_26_MG2* owner) { mOwner = owner; }

    float OriginX = 0, OriginY = 0, OriginZ = 0;
    float BaseAngle = 0;
    float TurnAngle = 0;
    float Length = 0;

   private:
    CLevel_26_MG2* mOwner;
  };

  class CPicObj {
   public:
    virtual ~CPicObj() = default;
    virtual void SetHitModel(qvxgame::CTriangleObject3D* area) { HitArea = area; }
    virtual void SetLit() { Lit = 1; }
    virtual int IsLit() const { return Lit; }
    virtual bool HitTest(const qvxmath::Vec3& point) const;
    virtual void ClearLit() { Lit = 0; }
    virtual qvxmath::Vec3 GetPosition() const = 0;
    virtual void Reset() = 0;
    virtual void Update(float dt, qvxgame::CMouseCursor* cursor) = 0;
    virtual void Render() = 0;

    qvxgame::CTriangleObject3D* HitArea = nullptr;  // not owned
    int WasLit = 0;
    int Lit = 0;
  };

  class CMirror : public CPicObj {
   public:
    explicit CMirror(CLevel_26_MG2* owner);
    qvxmath::Vec3 GetPosition() const override;
    void Reset() override;
    void Update(float dt, qvxgame::CMouseCursor* cursor) override;
    void Render() override;
    virtual void SetModels(qvxgame::CStaticObject3D* m0, qvxgame::CStaticObject3D* m1, qvxgame::CStaticObject3D* m2,
                           qvxgame::CStaticObject3D* m3);
    virtual void SetAngles(float a0, float a1, float a2, float a3);
    virtual void ReceiveRay(float angle) { Ray.SetBaseAngle(angle); }
    virtual void ApplyWinState() { SetState(WinState); }
    virtual void SetState(int s);
    virtual void PrevState();
    virtual void UpdateLit(float dt, qvxgame::CMouseCursor* cursor);
    virtual void StepRay(float dt, qvxgame::CMouseCursor* cursor);
    void PlaceRayAtHitModel();

    int WinState = 0;
    int State = 0;
    int Hover = 0;
    float Glow = 0.0f;
    qvxgame::CStaticObject3D* Models[4] = {};  // not owned
    float Angles[4] = {};
    CRay Ray;
    qvxgame::CStaticObject3D* LitModels[4] = {};  // not owned

   private:
    CLevel_26_MG2* mOwner;
  };

  class CCrystal : public CPicObj {
   public:
    qvxmath::Vec3 GetPosition() const override { return qvxmath::Vec3(); }
    void Reset() override { ClearLit(); }
    void Update(float, qvxgame::CMouseCursor*) override {}
    void Render() override {}
    qvxmath::Vec3 Place;  // stays empty
  };

  CLevel_26_MG2();
  ~CLevel_26_MG2() override;

  int UnLoad(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  virtual void ApplyWinStatesOnce();
  virtual void BuildPuzzle();
  virtual void ShowSolved();
  virtual void LoadMirrorsInfo();
  void SetRayModel(qvxgame::CBaseGeometryObject* object);
  // The mirrors from a read file: their models and click areas looked up
  // in the scene.
  void BuildMirrors(const SMirrorsInfo& info);

  int mActive = 0;
  float mStepTime = 0.0f;
  CRay mRay;
  std::vector<std::unique_ptr<CMirror>> mMirrors;
  CCrystal mCrystal;
  std::vector<CPicObj*> mHitList;
  qvxgame::CStaticObject3D* mRayModel = nullptr;  // not owned: "A_Luch_04"
  int mSolved = 0;
  int mWinStatesApplied = 0;
  float mSolvedDelay = 0.0f;
  float mRayFade = 0.0f;
  // The file's root values; one read from the file stays for the rest of the run.
  float mIncomingRayAng = 1.6f;
  float mRaySpeed = 50.0f;
  float mMountX = 800.0f;
  float mMountZ = -300.0f;
};
