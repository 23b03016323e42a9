#pragma once
// Sixteen buttons joined by 32 segments, four at every button. The player
// picks a first button and walks from button to button along segments not
// yet drawn; each step draws its segment, and the walk that draws all 32
// solves the puzzle. A reset button clears the drawing; the skip lets the
// scripts draw a fixed circuit step by step.
#include <memory>
#include <string>
#include <vector>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/ButtonArm.h"

class CLevel_17_MG : public CBaseLevel {
 public:
  static constexpr int kButtons = 16;
  static constexpr int kSegments = 32;
  static constexpr int kSolutionLength = 33;
  // The segments by their two end buttons (1..16), and the circuit the skip
  // draws.
  static const int kSegmentEnds[kSegments][2];
  static const int kNeighbours[kButtons][4];
  static const int kSolution[kSolutionLength];

  // Objects whose alpha follows a target at a fixed speed.
  struct SFaderList {
    std::vector<qvxgame::CStaticObject3D*> Objects;  // not owned
    std::vector<float> Alpha;
    std::vector<float> Target;
    float Speed = 4.0f;
    std::vector<qvxgame::CTriangleObject3D*> Areas;  // the button list's click meshes
    int Current = -1;                                // the current button, 1-based; -1 none
    float Timer = 0.0f;                              // the segment list's final effect

    explicit SFaderList(int count) : Objects(count), Alpha(count), Target(count), Areas(count) {}
    int Count() const { return static_cast<int>(Objects.size()); }
    // Rising targets are reached at speed x target a second, falling ones at
    // speed; item keep - 1 does not fall (0 keeps none).
    void Update(float dt, int keep);
    void Render();
    void SetTargets(float value);
  };
  // The segment joining buttons a and b (0-based) in either order; -1 when a
  // is no button, -2 when b is none, -3 when no segment joins them.
  static int FindSegment(int a, int b);

  CLevel_17_MG();

  int Load(int flags) override;
  int UnLoad(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void UpdateLevelObjects(float dt) override;
  void UpdateFixedStep(float dt, int arg);

  // Button i (0-based) clicked: a first pick, a step along an undrawn
  // segment, or a refusal that changes nothing.
  void ClickButton(int i);
  int DrawnSegments() const;
  int CurrentButton() const { return Buttons ? Buttons->Current : -1; }

  int FirstClickSound = 1;
  int AutoStep = 0;
  CButtonArm Arm;
  int Active = 0;
  int Locked = 0;
  int FinalEffect = 0;
  float Lit = 1.0f;
  float Hint = 0.2f;
  std::unique_ptr<SFaderList> ResetList;
  std::unique_ptr<SFaderList> Buttons;
  std::unique_ptr<SFaderList> Segments;

 private:
  void Start();
  void SelectButton(int i);
  void ClearDrawing();
  void UpdateInput(qvxgame::CMouseCursor* cursor);
  void UpdateFinalEffect(float dt);
  void Win();
  void AutoSolveStep();
};
