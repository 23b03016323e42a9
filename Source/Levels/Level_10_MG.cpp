/*
 * Runs a puzzle in which the player lights a path of neighbouring cells around a fixed centre,
 * with marks that must come in the order 0, 1, 2, 3 and round again. Board holds the puzzle's
 * state: the start action resets it and sets it up, and script actions make it playing, stopped or
 * automatic. OnUpdate advances the board, whose Update fades cells and arrows, notices when all
 * cells are lit and handles clicks; a wrong click puts the path out. RenderObject draws the board
 * along with S_Shablon, and a solved board runs the final action.
 */
#include "Levels/Level_10_MG.h"

#include <algorithm>
#include <cstdlib>

#include "Levels/SceneScript.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"

namespace {
// The cells' numbers, row 0 first; 0 is the centre. Cell n carries mark
// (n - 1) mod 4 and the numbers 01..24 in order are the solution.
const int kNumbers[CLevel_10_MG::kSize][CLevel_10_MG::kSize] = {
    {23, 22, 7, 6, 5}, {24, 21, 8, 9, 4}, {19, 20, 0, 10, 3}, {18, 15, 14, 11, 2}, {17, 16, 13, 12, 1}};
// Slots 0 to 3 are the direction arrows in the order DirectionOf uses; slots 4 to 7 stand for the
// next mark, 0 to 3. Mark 0 has no picture, hence the null.
const wchar_t* const kArrowNames[8] = {
    L"S_StrelkaUp", L"S_StrelkaRight",      L"S_StrelkaDown",       L"S_StrelkaLeft",
    nullptr,        L"S_StrelkaProgres_01", L"S_StrelkaProgres_02", L"S_StrelkaProgres_03"};
const wchar_t kPutOut[] = L"10_Snimaetsya_podsvetka";
const wchar_t kClick[] = L"10_Klikaem_po_fishke";

qvxmath::Vec3 DirectionOf(int direction) {
  switch (direction) {
    case 0:
      return {0, 0, 1};
    case 1:
      return {1, 0, 0};
    case 2:
      return {0, 0, -1};
    case 3:
      return {-1, 0, 0};
    default:
      return {};
  }
}
}  // namespace

int CLevel_10_MG::CellNumber(int row, int column) {
  if (row < 0 || row >= kSize || column < 0 || column >= kSize) return -1;
  return kNumbers[row][column];
}

// Outside the board and at the centre the answer is -1, which NextMark never equals. Number 23 at
// row 0, column 0 gives 22 mod 4 = 2.
int CLevel_10_MG::CellMark(int row, int column) {
  const int n = CellNumber(row, column);
  return n > 0 ? (n - 1) % 4 : -1;
}

// The reverse of CellNumber, by search: 5 gives row 0, column 4.
std::pair<int, int> CLevel_10_MG::TemplateCell(int n) {
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c)
      if (kNumbers[r][c] == n) return {r, c};
  return {-1, -1};
}

int CLevel_10_MG::Load(int flags) { return LevelLoadForwarder(*this, flags); }
int CLevel_10_MG::UnLoad(int flags) { return LevelUnLoadForwarder(*this, flags); }
int CLevel_10_MG::InitBack(CBaseEpisod* episode, CBaseBack* parent) {
  return LevelInitForwarder(*this, episode, parent);
}
void CLevel_10_MG::UpdateLevelObjects(float dt) { LevelObjectsUpdateForwarder(*this, dt); }
void CLevel_10_MG::UpdateFixedStep(float dt, int) {
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}

int CLevel_10_MG::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(L"S_Shablon", 1);
    // Reset wipes the object pointers of cells and arrows, so Setup has to follow it and fetch
    // them again.
    Board.Reset();
    Board.Setup(*this);
  } else if (IsActionName(name, L"Level_10_MG_Start")) {
    Board.State = BOARD_PLAYING;
  } else if (IsActionName(name, L"Level_10_MG_Stop_Render")) {
    Board.Hidden = 1;
  } else if (IsActionName(name, L"Level_10_MG_Stop")) {
    Board.State = BOARD_STOPPED;
  } else if (IsActionName(name, L"a_skip")) {
    Board.State = BOARD_AUTO;
    // The automatic solution starts from a dark board, so the player's own path is dropped.
    Board.PutOut();
  }
  return 1;
}

void CLevel_10_MG::RenderObject(SBackObject& entry) {
  CBaseLevel::RenderObject(entry);
  if (IsEntryNamed(entry, L"S_Shablon") && !Board.Hidden) Board.Render();
}

void CLevel_10_MG::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (!cursor) return;
  if (Board.State != BOARD_STOPPED && Board.State != BOARD_SOLVED) Board.Update(dt, cursor);
  // This comes after the board's Update, so a board solved in this frame gets its final action at
  // once; FinalDone keeps it from running again.
  if (Board.State == BOARD_SOLVED && !Board.FinalDone) {
    Board.FinalDone = 1;
    RunSceneAction(*this, L"Level_10_MG_Final_Effect");
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

// ---- the board ------------------------------------------------------------------------

void CLevel_10_MG::SPazArrow::Show() {
  Shown = 1;
  Offset = 0.0f;
  Alpha = 0.0f;
  if (Object) Object->SetAlpha(0.0f);
}

void CLevel_10_MG::SPazArrow::Update(float dt) {
  // Fading in takes a seventh of a second. Only then does the arrow slide, 5 units in half a
  // second, before it jumps back to Base.
  Alpha += 7.0f * dt;
  if (Alpha < 1.0f) {
    if (Object) Object->SetAlpha(Alpha);
    return;
  }
  Alpha = 1.0f;
  Offset += 10.0f * dt;
  if (Offset > 5.0f) Offset = 0.0f;
  if (Object) {
    Object->SetAlpha(Alpha);
    Object->SetPosition3D(Base + DirectionOf(Direction) * Offset);
  }
}

void CLevel_10_MG::SPazBoard::Reset() {
  State = BOARD_STOPPED;
  FinalDone = 0;
  Hidden = 0;
  for (SPazCell& c : Cells) c = SPazCell();
  for (SPazArrow& a : Arrows) a = SPazArrow();
  LastRow = LastColumn = -1;
  Path.clear();
  NextMark = 0;
  Arrows[ARROW_NONE].Show();
}

void CLevel_10_MG::SPazBoard::Setup(CBaseBack& scene) {
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      SPazCell& cell = Cell(r, c);
      const int n = CellNumber(r, c);
      // The centre gets no overlay or click area, and its mark of -1 is never due. Fixed makes
      // PutOut leave it lit.
      if (n == 0) {
        cell.Mark = -1;
        cell.Lit = 1;
        cell.Alpha = 0.0f;
        cell.Fixed = 1;
        continue;
      }
      cell.Overlay = scene.GetStaticObject(SeriesName(L"A_Paz_%.2d", n));
      cell.Area = scene.GetTriangleObject(SeriesName(L"T_Paz_%.2d", n));
      cell.Mark = CellMark(r, c);
      if (cell.Overlay) cell.Overlay->SetAlpha(cell.Alpha);
    }
  for (int i = 0; i < 8; ++i) {
    if (!kArrowNames[i]) continue;
    SPazArrow& a = Arrows[i];
    a.Object = scene.GetStaticObject(kArrowNames[i]);
    if (a.Object) {
      // Base is the place Update slides the arrow from. For the four direction arrows ShowArrows
      // later replaces it with the position of the clicked cell.
      a.Base = a.Object->GetPosition3D();
      a.Object->SetRender2D(false);
    }
    a.Direction = i < 4 ? i : ARROW_RIGHT;
  }
}

void CLevel_10_MG::SPazBoard::PutOut() {
  PlaySceneSound(kPutOut);
  // With LastRow at -1 a new path may begin anywhere on the board, but NextMark 0 means its first
  // cell must carry mark 0.
  LastRow = LastColumn = -1;
  Path.clear();
  for (int i = 0; i < 4; ++i) Arrows[i].Shown = 0;
  for (SPazCell& c : Cells)
    if (!c.Fixed) c.Lit = 0;
  NextMark = 0;
  for (int i = 4; i < 8; ++i) Arrows[i].Shown = 0;
  Arrows[ARROW_NONE].Show();
}

void CLevel_10_MG::SPazBoard::ShowArrows(int row, int column) {
  const SPazCell& at = Cell(row, column);
  const qvxmath::Vec3 base = at.Overlay ? at.Overlay->GetPosition3D() : qvxmath::Vec3();
  // Row 0 is the top of the board and column 0 its left side: the arrow
  // toward each neighbour points that way on the picture.
  const struct {
    int arrow, row, column;
  } neighbours[4] = {{ARROW_DOWN, row + 1, column},
                     {ARROW_UP, row - 1, column},
                     {ARROW_RIGHT, row, column + 1},
                     {ARROW_LEFT, row, column - 1}};
  for (const auto& n : neighbours) {
    SPazArrow& a = Arrows[n.arrow];
    a.Base = base;
    const bool onBoard = n.row >= 0 && n.row < kSize && n.column >= 0 && n.column < kSize;
    if (onBoard && !Cell(n.row, n.column).FullyLit())
      a.Show();
    else
      a.Shown = 0;
  }
}

void CLevel_10_MG::SPazBoard::NextMarkDue() {
  bool dark = false;
  for (const SPazCell& c : Cells) dark = dark || !c.Lit;
  // Once no cell is dark there is no next mark to announce, so the current one stays.
  if (!dark) return;
  NextMark = (NextMark + 1) % 4;
  for (int i = 4; i < 8; ++i) Arrows[i].Shown = 0;
  Arrows[4 + NextMark].Show();
}

void CLevel_10_MG::SPazBoard::Update(float dt, qvxgame::CMouseCursor* cursor) {
  for (SPazCell& c : Cells) {
    // A lit cell goes from dark to full in a third of a second; a cell put out fades from full in
    // a fifth.
    c.Alpha = c.Lit ? std::min(1.0f, c.Alpha + 3.0f * dt) : std::max(0.0f, c.Alpha - 5.0f * dt);
    if (c.Overlay) c.Overlay->SetAlpha(c.Alpha);
  }
  for (SPazArrow& a : Arrows) a.Update(dt);

  bool allLit = true;
  for (const SPazCell& c : Cells) allLit = allLit && c.FullyLit();
  if (allLit) {
    State = BOARD_SOLVED;
  } else if (State == BOARD_AUTO) {
    // The next template cell lights up quicker than a clicked one; its sound
    // repeats until it is fully lit.
    for (int n = 1; n < kCells; ++n) {
      const auto [r, c] = TemplateCell(n);
      SPazCell& cell = Cell(r, c);
      if (cell.FullyLit()) continue;
      cell.Lit = 1;
      PlaySceneSound(kClick);
      // This adds to the 3 per second from the fade above, so from its second frame on the cell
      // gains 8.1 per second and is full after about an eighth of a second.
      cell.Alpha = std::min(1.0f, cell.Alpha + 3.0f * 1.7f * dt);
      if (cell.Overlay) cell.Overlay->SetAlpha(cell.Alpha);
      break;
    }
    // Leaving here keeps clicks from disturbing the automatic solution.
    return;
  }

  const bool released = MouseReleased(0);
  const qvxmath::Vec3 p = cursor->GetPosition3D(1);
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      SPazCell& cell = Cell(r, c);
      if (!IsHit(cell.Area, p)) continue;
      cursor->SetCursor(2, 0);
      if (!released) continue;
      // Only a straight step of one cell passes; a diagonal adds up to 2. From number 1 at row 4,
      // column 4 to number 2 at row 3, column 4 the sum is 1 + 0 = 1.
      const bool nextToLast = LastRow < 0 || (std::abs(r - LastRow) + std::abs(c - LastColumn) == 1);
      if (cell.Mark != NextMark || !nextToLast) {
        // The wrong click lights nothing itself, even on a cell with mark 0: the new path needs
        // another click.
        PutOut();
      } else {
        LastRow = r;
        LastColumn = c;
        cell.Lit = 1;
        Path.emplace_back(r, c);
        ShowArrows(r, c);
        NextMarkDue();
      }
      PlaySceneSound(kClick);
    }
}

void CLevel_10_MG::SPazBoard::Render() {
  for (SPazCell& c : Cells)
    if (c.Overlay) c.Overlay->Render();
  // Slot 4 is left out because Setup gives it no object.
  for (int i : {0, 1, 2, 3, 5, 6, 7})
    if (Arrows[i].Shown && Arrows[i].Object) Arrows[i].Object->Render();
}
