/*
 * Runs a sliding puzzle: eight figures stand on nine linked places, and a click sends a figure
 * into an empty neighbouring place. The enter action reads each model's scene position as its
 * home, builds the links between places and then deals the figures out of order. While the state
 * is playing, OnUpdate steps the places; a figure that reaches or leaves its home changes
 * HomeCount and records a door event. That event is turned into a scene action after the places
 * have been stepped, and eight figures at home end the puzzle.
 */
#include "Levels/Level_50_MG1.h"

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/UserInfo.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

struct SFigureRow {
  const wchar_t* model;
  const wchar_t* area;
  const wchar_t* highlight;
  int id;
};
// The id, not the row index, picks the door action. The two differ by more than an offset: row 6
// has id 8 and row 7 has id 7.
const SFigureRow kFigures[8] = {{L"S_Orel", L"T_Orel", L"S_SelOrel", 1},
                                {L"S_Medved", L"T_Medved", L"S_SelMedved", 2},
                                {L"S_Slon", L"T_Slon", L"S_SelSlon", 3},
                                {L"S_Kenguru", L"T_Kenguru", L"S_SleKenguru", 4},
                                {L"S_Kit", L"T_Kit", L"S_SelKit", 5},
                                {L"S_Pingvin", L"T_Pingvin", L"S_SelPingvin", 6},
                                {L"S_Verblyud", L"T_Verblyud", L"S_SelVerblyud", 8},
                                {L"S_Krokodil", L"T_Krokodil", L"S_SelKrokodil", 7}};
// Links are listed in both directions, so a figure can slide back the way it came. A change to one
// row needs its partner changed too: 1 lists 6 and 6 lists 1.
const std::vector<int> kNeighbours[9] = {{1, 7}, {0, 2, 6}, {1, 3}, {2, 4},   {3, 5, 6},
                                         {4, 8}, {1, 4, 8}, {0, 8}, {5, 6, 7}};
const qvxmath::Vec3 kFreePlace(-92.0f, 0.0f, -67.0f);
// No figure is dealt to its own place, so HomeCount can start at 0 without checking the layout.
const int kStart[8] = {6, 2, 4, 1, 0, 3, 7, 5};  // the figure on each of places 0..7
const wchar_t kAnchor[] = L"S_Orel";

}  // namespace

qvxmath::Vec3 CLevel_50_MG1::SSlideFigure::Position() const { return Model ? Model->GetPosition3D() : Home; }

void CLevel_50_MG1::SSlideFigure::MoveToPosition(const qvxmath::Vec3& p) {
  if (Model) Model->SetPosition3D(p);
  if (Area) Area->SetPosition3D(p);
  if (Highlight) Highlight->SetPosition3D(p);
}

// The exact comparison works because places 0..7 take their positions from the homes, and a
// finished slide writes the place position itself instead of an interpolated one.
bool CLevel_50_MG1::SSlideFigure::AtHome() const {
  const qvxmath::Vec3 p = Position();
  return p.x == Home.x && p.y == Home.y && p.z == Home.z;
}

// Must run before Scramble and while the models stand at their scene positions, since the homes
// and the first eight place positions are read from them. Neighbours holds pointers into Places,
// so its elements must stay where they are.
void CLevel_50_MG1::Build() {
  for (int i = 0; i < 8; ++i) {
    SSlideFigure& f = Figures[i];
    f = SSlideFigure();
    f.Model = GetStaticObject(kFigures[i].model);
    f.Area = GetTriangleObject(kFigures[i].area);
    f.Highlight = GetStaticObject(kFigures[i].highlight);
    f.Id = kFigures[i].id;
    f.Home = f.Model ? f.Model->GetPosition3D() : qvxmath::Vec3();
  }
  for (int i = 0; i < 9; ++i) {
    SSlidePlace& p = Places[i];
    p.Occupant = p.Reserved = nullptr;
    p.Neighbours.clear();
    if (i < 8) {
      p.Occupant = &Figures[i];
      p.Position = Figures[i].Position();
    }
  }
  Places[8].Position = kFreePlace;
  for (int i = 0; i < 9; ++i)
    for (int n : kNeighbours[i]) Places[i].Neighbours.push_back(&Places[n]);
}

void CLevel_50_MG1::Scramble() {
  for (int p = 0; p < 8; ++p) {
    Places[p].Occupant = &Figures[kStart[p]];
    Figures[kStart[p]].MoveToPosition(Places[p].Position);
  }
  Places[8].Occupant = nullptr;
}

int CLevel_50_MG1::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    State = STATE_INACTIVE;
    HomeCount = DoorFigure = DoorOpens = 0;
    Build();
    Scramble();
    if (StoryFlag(L"find", L"B50MGActiveNow") == SADANIE_OPEN) State = STATE_PLAYING;
    SetObjectCustomRender(kAnchor, 1);
  } else if (IsActionName(name, L"a_start_b50mg")) {
    State = STATE_PLAYING;
  } else if (IsActionName(name, L"a_skip")) {
    State = STATE_SKIPPED;
  }
  return 1;
}

void CLevel_50_MG1::UpdatePlace(SSlidePlace& place, float dt, qvxgame::CMouseCursor* cursor) {
  // A sliding figure stays the occupant of its start place until it arrives, and its target is
  // only reserved. That keeps one figure stepped by one place and stops a second figure from being
  // sent to the same target.
  if (SSlideFigure* f = place.Occupant; f && f->Move.IsMoving() && f->From && f->To) {
    if (f->Move.Advance(dt)) {
      f->MoveToPosition(f->To->Position);
      f->From->Occupant = nullptr;
      f->To->Occupant = f;
      f->To->Reserved = nullptr;
      if (f->AtHome()) {
        ++HomeCount;
        DoorOpens = 1;
        DoorFigure = f->Id;
        // Zero means no pulse, so a tiny positive value starts one.
        f->Pulse = 0.0001f;
      }
    } else {
      f->MoveToPosition(f->Move.Position());
    }
  }
  SSlideFigure* f = place.Occupant;
  if (!f) return;
  SSlidePlace* free = nullptr;
  for (SSlidePlace* n : place.Neighbours)
    if (n->IsFree()) {
      free = n;
      break;
    }
  if (!free) return;
  const bool hovered = cursor && !f->Move.IsMoving() && IsHit(f->Area, cursor->GetPosition3D(1));
  f->Lit = hovered;
  if (!hovered) return;
  ShowClickCursor(cursor);
  if (!MouseReleased(0)) return;
  const bool wasHome = f->AtHome();
  f->From = &place;
  f->To = free;
  free->Reserved = f;
  f->Move.Start(place.Position, free->Position, 3.0f, 0.0001f);
  if (wasHome) {
    --HomeCount;
    DoorOpens = 0;
    DoorFigure = f->Id;
  }
  PlaySceneSound(L"50_Peremeschaetsya_figurka");
}

void CLevel_50_MG1::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (State == STATE_PLAYING) {
    for (SSlideFigure& f : Figures)
      if (f.Pulse > 0.0f) {
        f.Pulse += 2.0f * dt;
        if (f.Pulse >= 1.0f) f.Pulse = 0.0f;
      }
    for (SSlidePlace& p : Places) UpdatePlace(p, dt, cursor);
    // The event is cleared once handled, so a door action runs once per arrival or departure. The
    // figure with id 6 coming home gives a_open_door_b50mg_06.
    if (DoorFigure >= 1 && DoorFigure <= 8) {
      if (DoorOpens) PlaySceneSound(L"50_Figurka_podsvetilas");
      RunSceneAction(*this, SeriesName(DoorOpens ? L"a_open_door_b50mg_%.2d" : L"a_close_door_b50mg_%.2d", DoorFigure));
      DoorFigure = 0;
    }
    if (HomeCount == 8) {
      RunSceneAction(*this, L"a_Back_50_MG1_complete");
      State = STATE_INACTIVE;
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_50_MG1::RenderObject(SBackObject& entry) {
  CBaseLevel::RenderObject(entry);
  if (!IsEntryNamed(entry, kAnchor)) return;
  for (SSlideFigure& f : Figures) {
    if (f.Highlight && f.Lit) f.Highlight->Render();
    // The strength 4p(1-p) climbs from 0 to 1 at p = 0.5 and falls back to 0. Pulse grows by 2 per
    // second, so the flash takes about half a second.
    if (f.Model && f.Pulse > 0.0f) f.Model->RenderAsOverlay(4.0f * f.Pulse * (1.0f - f.Pulse));
  }
}
