#pragma once
// A shelf of twelve books in the wrong places. A click lifts a book, a click
// on a second one swaps the two along curved paths; a book that lands in its
// own place locks and glows. With all twelve home the puzzle is solved.
#include <string>

#include "Levels/BaseLevel.h"

class CLevel_28_MG1 : public CBaseLevel {
 public:
  struct SSwapBook {
    int Loose = 1;  // 0 once home and locked
    int Lifting = 0, Growing = 0, Moving = 0, Shrinking = 0, Lowering = 0;
    int Selected = 0;
    qvxgame::CStaticObject3D* Model = nullptr;  // not owned
    qvxgame::CStaticObject3D* Shadow = nullptr;
    qvxgame::CStaticObject3D* Overlay = nullptr;
    qvxgame::CTriangleObject3D* Area = nullptr;
    qvxmath::Vec3 MoveStart, MoveTarget, Home, ShadowOffset;
    float Glow = 0.0f;
    float OverlayAlpha = 0.0f;
    float Lift = 0.0f;
    float PhaseTimer = 0.0f, ScaleTimer = 0.0f, MoveTimer = 0.0f;
    float Scale = 1.0f;
    SSwapBook* Partner = nullptr;

    bool IsBusy() const { return Moving || Growing || Shrinking || Lifting; }
    qvxmath::Vec3 Position() const;
    void Place(const qvxmath::Vec3& p);
    void SetScale(float s);
    void Render();
  };

  static constexpr float kMoveTime = 0.5f;
  static constexpr float kLiftTime = 0.25f;
  static constexpr float kLargest = 1.05f;

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  int Running = 0;
  int Selection = -1;
  SSwapBook Books[12];
  static int sSkipMode;  // shared by the class

 private:
  void SetUp();
  bool ClickTest(SSwapBook& book, qvxgame::CMouseCursor* cursor);
  void UpdateBook(SSwapBook& book, float dt);
};
