/*
 * Runs a puzzle of six symbol pieces on six points, where each of four buttons turns a ring of
 * three points. Board records which piece belongs on which point, while each piece slides there
 * with its own Move and Current position. Every frame the pieces are stepped first, then the
 * buttons are read, and a turn is accepted only when nothing is moving. When all pieces rest on
 * their goals, the completion action runs once. Skipping puts the pieces on their goals and lets
 * that same check finish the puzzle.
 */
#include "Levels/Level_55_MG7.h"

#include <algorithm>

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionKeywords.h"
#include "Logic/UserInfo.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"

namespace {

const qvxmath::Vec3 kPoints[6] = {{0, 0, -141}, {356, 0, -141}, {182, 0, 40},
                                  {0, 0, 230},  {-181, 0, 42},  {-353, 0, -140}};

// Piece, its model, goal point and start point (points 1..6).
struct SPieceRow {
  const wchar_t* model;
  int goal, start;
};
// Goals and starts each use the points 1..6 exactly once, and no piece starts on its goal, so the
// puzzle cannot count as solved right after SetUp.
const SPieceRow kPieceRows[6] = {{L"S_Oblako", 4, 6}, {L"S_Ship", 1, 4},  {L"S_Delfin", 6, 3},
                                 {L"S_Lodka", 2, 5},  {L"S_Palma", 3, 1}, {L"S_Chayka", 5, 2}};

// Ring, its button (01..04) and its points P1, P2, P3 (1..6).
struct SRingRow {
  int button;
  int p1, p2, p3;
};
const SRingRow kRingRows[4] = {{2, 6, 5, 1}, {1, 5, 4, 3}, {3, 5, 3, 1}, {4, 1, 3, 2}};

const wchar_t kBoard[] = L"WS_MG7Back55";
constexpr float kNear = 0.1f;

// Height is ignored because the pieces are moved only in x and z.
float FlatDistance(const qvxmath::Vec3& a, const qvxmath::Vec3& b) {
  const qvxmath::Vec3 d(a.x - b.x, 0.0f, a.z - b.z);
  return d.Length();
}

std::wstring Numbered(const wchar_t* prefix, int n) {
  wchar_t buf[64];
  swprintf(buf, 64, L"%ls%.2d", prefix, n);
  return buf;
}

}  // namespace

// The tables count from 1 and the arrays from 0, hence the subtractions. The first ring, for
// example, gets button index 1 and points 5, 4 and 0.
CLevel_55_MG7::CLevel_55_MG7() {
  for (int i = 0; i < 6; ++i) Pieces[i].Goal = kPoints[kPieceRows[i].goal - 1];
  for (int r = 0; r < 4; ++r) {
    Rings[r].Button = kRingRows[r].button - 1;
    Rings[r].Points[0] = kRingRows[r].p1 - 1;
    Rings[r].Points[1] = kRingRows[r].p2 - 1;
    Rings[r].Points[2] = kRingRows[r].p3 - 1;
  }
  Board.Reset(6);
}

int CLevel_55_MG7::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetUp();
  } else if (IsActionName(name, L"a_b55_mg7_start_mg")) {
    Started = 1;
  } else if (IsActionName(name, L"a_b55_mg7_stop_render_symbols")) {
    SymbolsHidden = 1;
  } else if (IsActionName(name, L"a_skip") && !Skipped) {
    // Only Current is changed here. The next OnUpdate writes it to the models, finds all pieces on
    // their goals and runs the completion action. Board keeps the old layout, which does no harm
    // as the rings ignore input from now on.
    Skipped = 1;
    for (SSymbolPiece& p : Pieces) {
      p.Move.Stop();
      p.Glow = 0.0f;
      p.Current = p.Goal;
    }
  }
  return 1;
}

void CLevel_55_MG7::SetUp() {
  SetObjectCustomRender(kBoard, 1);
  for (int i = 0; i < 6; ++i)
    Pieces[i].Model = dynamic_cast<qvxgame::CStaticObject3D*>(GetObjectByName(kPieceRows[i].model));
  for (int n = 1; n <= 4; ++n) {
    SSymbolButton& b = Buttons[n - 1];
    b.Down = dynamic_cast<qvxgame::CStaticObject3D*>(GetObjectByName(Numbered(L"S_KnopkaDown_", n)));
    b.Up = dynamic_cast<qvxgame::CStaticObject3D*>(GetObjectByName(Numbered(L"S_Knopka_", n)));
    b.Highlight = dynamic_cast<qvxgame::CStaticObject3D*>(GetObjectByName(Numbered(L"S_KnopkaSel_", n)));
    const SBackObject* e = GetEntry(GetTriangleIndex(L"TM_B55Knopka" + std::to_wstring(n)));
    b.Area = e ? e->Triangle : nullptr;
    b.Hover = 0;
    // Both frames count as up, so the first update does not play the release sound.
    b.PrevUp = b.IsUp = 1;
  }
  // Every piece to its start point, standing still.
  Board.Reset(6);
  for (int i = 0; i < 6; ++i) {
    SSymbolPiece& piece = Pieces[i];
    const int point = kPieceRows[i].start - 1;
    piece.Current = kPoints[point];
    piece.Move.Stop();
    piece.Glow = 0.0f;
    Board.Put(point, i);
    // A zero time step places the model without changing the glow.
    UpdatePiece(piece, 0.0f);
  }
  Started = Solved = Skipped = SymbolsHidden = 0;
  AllIdle = 1;
  if (StoryFlag(L"push", L"B55Knopka") == SADANIE_DELETED) Started = 1;
}

void CLevel_55_MG7::UpdateButton(SSymbolButton& b, float dt, qvxgame::CMouseCursor* cursor) {
  // The previous state is kept before the new one is worked out, so a press or release shows up as
  // a difference between the two. The button is up unless this frame proves otherwise, so moving
  // the cursor off a held button also releases it.
  b.PrevUp = b.IsUp;
  b.IsUp = 1;
  b.Hover = 0;
  if (Started && (cursor && IsHit(b.Area, cursor->GetPosition3D(1)))) {
    b.Hover = 1;
    cursor->SetCursor(L"cur_click", 0);
    // Dragging onto the button with the mouse already held pushes it down too, but the press sound
    // belongs to the click alone.
    if (MousePressed(0) || MouseHeld(0)) {
      b.IsUp = 0;
      if (MousePressed(0)) PlaySceneSound(L"55_Nazhimaem_na_knopku");
    }
  }
  b.Glow = std::clamp(b.Glow + (b.Hover ? dt * 6.0f : -dt * 6.0f), 0.0f, 1.0f);
  if (b.PrevUp == 0 && b.IsUp == 1) PlaySceneSound(L"55_Otpuskaem_nazhatuyu_knopku");
}

void CLevel_55_MG7::UpdatePiece(SSymbolPiece& piece, float dt) {
  if (piece.Move.IsMoving()) {
    piece.Move.Advance(dt);
    piece.Current = piece.Move.Position();
  }
  if (piece.Model) {
    piece.Model->SetPositionX3D(piece.Current.x);
    piece.Model->SetPositionZ3D(piece.Current.z);
  }
  // The piece glows within 0.1 of its goal, even when it is only passing over it. Once the puzzle
  // is solved the glow fades out, taking a quarter of a second from full strength.
  const bool home = FlatDistance(piece.Current, piece.Goal) < kNear && !Solved;
  piece.Glow = std::clamp(piece.Glow + (home ? dt * 4.0f : -dt * 4.0f), 0.0f, 1.0f);
}

// The piece on P1 goes to P3, the one on P2 to P1, the one on P3 to P2.
void CLevel_55_MG7::TurnRing(const SSymbolRing& ring) {
  // Board must turn first: the loop then asks which piece now belongs on each point and slides it
  // there from where it stands.
  Board.TurnBack(ring.Points);
  for (int point : ring.Points) {
    SSymbolPiece& piece = Pieces[Board.PieceAt(point)];
    piece.Move.Start(piece.Current, kPoints[point], 2.0f, 0.001f);
  }
}

bool CLevel_55_MG7::AllOnGoals() const {
  return std::all_of(std::begin(Pieces), std::end(Pieces), [](const SSymbolPiece& p) {
    return !p.Move.IsMoving() && FlatDistance(p.Current, p.Goal) < kNear;
  });
}

void CLevel_55_MG7::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  // AllIdle is rebuilt from the pieces before the buttons are read, so a turn becomes possible in
  // the same frame in which the last slide ends.
  AllIdle = 1;
  for (SSymbolPiece& p : Pieces) {
    UpdatePiece(p, dt);
    if (p.Move.IsMoving()) AllIdle = 0;
  }
  for (const SSymbolRing& ring : Rings) {
    if (Solved || Skipped) break;
    SSymbolButton& b = Buttons[ring.Button];
    UpdateButton(b, dt, cursor);
    // A press while a symbol still moves does nothing, so no two turns overlap.
    if (b.WasPressed() && AllIdle) {
      TurnRing(ring);
      AllIdle = 0;
    }
  }
  if (!Solved && AllOnGoals()) {
    Solved = 1;
    RunSceneAction(*this, L"a_Back_55_MG7_complete");
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_55_MG7::RenderObject(SBackObject& entry) {
  if (!IsEntryNamed(entry, kBoard)) {
    CBaseLevel::RenderObject(entry);
    return;
  }
  CBaseLevel::RenderObject(entry);
  for (int i = 0; i < 4; ++i) {
    // The third button is not drawn until the puzzle has started.
    if (i == 2 && !Started) continue;
    SSymbolButton& b = Buttons[i];
    if (b.IsUp) {
      if (b.Up) b.Up->Render();
      if (b.Highlight) {
        b.Highlight->SetAlpha(b.Glow);
        b.Highlight->Render();
      } else if (b.Up) {
        b.Up->RenderAsOverlay(b.Glow * 0.5f);
      }
    } else if (b.Down) {
      b.Down->Render();
    }
  }
  if (SymbolsHidden) return;
  for (SSymbolPiece& p : Pieces) {
    if (!p.Model) continue;
    p.Model->Render();
    if (p.Glow > 0.0f) p.Model->RenderAsOverlay(p.Glow * 0.7f);
  }
}
