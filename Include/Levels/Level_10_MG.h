#pragma once
// A 5 x 5 board over a template picture. The centre cell is lit from the
// start; each other cell carries one of four marks. The player lights cells
// one by one, each orthogonally next to the last one and carrying the next
// mark of the cycle 0, 1, 2, 3, 0, ...; a wrong cell puts every lit cell
// out. Arrows show from the last lit cell toward its dark neighbours, and
// progress arrows show the mark that is due. All 25 lit run the final
// effect.
#include <string>
#include <utility>
#include <vector>

#include "Levels/BaseLevel.h"
#include "qvxmath/Vec3.h"

class CLevel_10_MG : public CBaseLevel {
 public:
  static constexpr int kSize = 5;
  static constexpr int kCells = kSize * kSize;
  enum EArrow : int { ARROW_UP = 0, ARROW_RIGHT = 1, ARROW_DOWN = 2, ARROW_LEFT = 3, ARROW_NONE = 4 };
  enum EState : int { BOARD_STOPPED = 0, BOARD_PLAYING = 1, BOARD_AUTO = 3, BOARD_SOLVED = 4 };

  struct SPazCell {
    qvxgame::CStaticObject3D* Overlay = nullptr;  // not owned
    qvxgame::CTriangleObject3D* Area = nullptr;
    int Mark = -1;
    int Lit = 0;
    float Alpha = 0.0f;
    int Fixed = 0;
    bool FullyLit() const { return Lit && Alpha >= 0.99f; }
  };
  struct SPazArrow {
    qvxgame::CStaticObject3D* Object = nullptr;  // not owned
    qvxmath::Vec3 Base;
    int Shown = 0;
    int Direction = -1;  // 0 +z, 1 +x, 2 -z, 3 -x
    float Offset = 0.0f;
    float Alpha = 0.0f;
    void Show();
    void Update(float dt);
  };
  struct SPazBoard {
    int State = BOARD_STOPPED;
    int FinalDone = 0;
    SPazCell Cells[kCells];  // row-major
    // 0..3 the direction arrows, 4 none, 5..7 the progress arrows.
    SPazArrow Arrows[8];
    int LastRow = -1, LastColumn = -1;
    std::vector<std::pair<int, int>> Path;
    int NextMark = 0;
    int Hidden = 0;

    void Reset();
    void Setup(CBaseBack& scene);
    void PutOut();
    void Update(float dt, qvxgame::CMouseCursor* cursor);
    void Render();
    void ShowArrows(int row, int column);
    void NextMarkDue();
    SPazCell& Cell(int row, int column) { return Cells[row * kSize + column]; }
  };

  int Load(int flags) override;
  int UnLoad(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void UpdateLevelObjects(float dt) override;
  virtual void UpdateFixedStep(float dt, int arg);

  // The number of the overlay and click mesh of a cell ("A_Paz_%.2d"), 0 for
  // the centre, and its mark (-1 for the centre).
  static int CellNumber(int row, int column);
  static int CellMark(int row, int column);
  // The cell (row, column) of number n (1..24) along the solution.
  static std::pair<int, int> TemplateCell(int n);

  SPazBoard Board;
};
