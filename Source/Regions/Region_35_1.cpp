/*
 * Runs a sliding puzzle of three figures on a ring of four slots, joined by curved tracks. Load
 * fetches the tracks, and the start action calls Build, which links the slots into the ring and
 * puts the figures in their starting order. OnUpdate then passes each slot to UpdateSlot, where a
 * released click on a figure beside the free slot starts a move and Walk carries it along the
 * track. When nothing moves and the order is right, the final action runs.
 */
#include "Regions/Region_35_1.h"

#include "Globals.h"
#include "Levels/SceneScript.h"
#include "Logic/ActionStep.h"
#include "Logic/UserInfo.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/PointObject3D.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

const wchar_t kTrackFile[] = L"Back_35_reg_1.QVXP";
const wchar_t kAnchor[] = L"S_Kusok_01";
// A figure can only enter the free slot, so the order around the ring never changes. Read from
// slot 0, the start is 2, 3, 1 and the goal 1, 2, 3, which is the same cycle turned by one figure.
// New values must keep that match or the goal cannot be reached.
const int kStartFigure[4] = {2, 0, 3, 1};   // the figure in each slot at start (0 none)
const int kSolvedFigure[4] = {1, 0, 2, 3};  // and when solved (slot 1 stays free)
// Indexed by figure, not by slot: figure 1 begins in slot 3, so the first entry is slot 3's place.
// Change it together with kStartFigure.
const qvxmath::Vec3 kStartPositions[3] = {{58, 0, -12}, {-172, 0, -8}, {-61, 0, -13}};

void StopSceneSound(const wchar_t* name) {
  qvxgame::CGameSoundSystem* sound = mGameCore ? mGameCore->GetSound() : mSoundSys;
  if (sound) sound->StopSound(name, 0.0f);
}

}  // namespace

// The pick area moves with the models, so the figure can be clicked where it is seen.
void CRegion_35_1::CCustomButton::MoveTo(const qvxmath::Vec3& p) {
  for (qvxgame::CStaticObject3D* m : {mNormal, mHover, mPressed})
    if (m) m->SetPosition3D(p);
  if (mPickArea) mPickArea->SetPosition3D(p);
}

CRegion_35_1::CRegion_35_1() = default;
CRegion_35_1::~CRegion_35_1() = default;

int CRegion_35_1::Load(int flags) {
  for (int k = 1; k <= 4; ++k) {
    auto track = std::make_unique<qvxgame::CPointObject3D>(::mGameCore);
    // A track that fails to load is kept as null, and Walk checks for that.
    if (!track->LoadModel(kTrackFile, SeriesName(L"P_B35R1spline%d", k), 9, 0)) track.reset();
    Tracks[k - 1] = std::move(track);
  }
  return CBaseBack::Load(flags);
}

int CRegion_35_1::FigureIn(int s) const {
  if (s < 0 || s >= 4 || !Slots[s].Figure) return 0;
  // Slots point into the Figures array, so the distance from its start gives the index:
  // &Figures[2] becomes figure 3. That leaves 0 free to mean an empty slot or a bad index.
  return static_cast<int>(Slots[s].Figure - Figures) + 1;
}

bool CRegion_35_1::IsSolved() const {
  for (int s = 0; s < 4; ++s)
    if (kSolvedFigure[s] && FigureIn(s) != kSolvedFigure[s]) return false;
  return true;
}

void CRegion_35_1::Build() {
  for (int n = 1; n <= 3; ++n) {
    CCustomButton& f = Figures[n - 1];
    f.SetNormalModel(GetStaticObject(SeriesName(L"S_Zmey_%.2d", n)));
    f.SetHoverModel(GetStaticObject(SeriesName(L"S_SelZmey_%.2d", n)));
    f.SetPickArea(GetTriangleObject(SeriesName(L"T_Zmey_%.2d", n)));
    f.ResetState();
  }
  for (int s = 0; s < 4; ++s) {
    SSplineSlot& slot = Slots[s];
    slot = SSplineSlot();
    slot.Previous = &Slots[(s + 3) % 4];
    slot.Next = &Slots[(s + 1) % 4];
    // Track k runs from slot k - 1 to slot k.
    slot.ForwardTrack = Tracks[s].get();
    // Going back uses the previous slot's forward track, read from its far end. Slot 2 goes back
    // over Tracks[1], the one that leads from slot 1 to slot 2. The slots only borrow these
    // pointers, so Build has to follow Load.
    slot.BackwardTrack = Tracks[(s + 3) % 4].get();
    if (kStartFigure[s]) slot.Figure = &Figures[kStartFigure[s] - 1];
  }
  for (int n = 0; n < 3; ++n) Figures[n].MoveTo(kStartPositions[n]);
}

int CRegion_35_1::OnAction(const std::wstring& name, int mode) {
  if (mode == ARM_TEST) return 1;
  if (IsActionName(name, L"a_back_start")) {
    CButton::SetGameCore(::mGameCore);
    Running = 1;
    Moving = 0;
    Build();
    SetObjectCustomRender(kAnchor, 1);
    if (StoryFlag(L"find", L"B35R1CompleteMG") == SADANIE_OPEN) {
      SetObjectCustomRender(kAnchor, 0);
      Running = 0;
    }
  } else if (IsActionName(name, L"a_skip") || IsActionName(name, L"a_final_b35r1_mg")) {
    Running = 0;
  }
  return 1;
}

void CRegion_35_1::StartMove(SSplineSlot& slot, int direction) {
  PlaySceneSound(L"35_Figurka_peremeschaetsya");
  slot.Direction = direction;
  slot.T = 0.0f;
  slot.FromPoint = 0;
  slot.ToPoint = 1;
}

// One frame of a figure on its track: segment by segment, at Speed segments
// a second; at the track's last point it stands in the slot it went to.
void CRegion_35_1::Walk(SSplineSlot& slot, float dt, qvxgame::CPointObject3D* track, bool backward) {
  if (!track || track->GetCountPoint() < 2) return;
  const int n = static_cast<int>(track->GetCountPoint());
  // Backward walks count points from the end: with 5 points, step 0 reads point 4 and step 4 reads
  // point 0.
  auto point = [&](int i) { return track->GetPoint(static_cast<size_t>(backward ? n - 1 - i : i)); };
  const qvxmath::Vec3 a = point(slot.FromPoint), b = point(slot.ToPoint);
  slot.T += dt * slot.Speed;
  if (slot.T < 1.0f) {
    slot.Figure->MoveTo(a + (b - a) * slot.T);
    return;
  }
  // What T has beyond 1 is dropped, so a long frame finishes one segment at most and cannot skip a
  // point.
  slot.T = 0.0f;
  slot.Figure->MoveTo(b);
  if (slot.ToPoint + 1 < n) {
    ++slot.FromPoint;
    ++slot.ToPoint;
    return;
  }
  SSplineSlot* to = backward ? slot.Previous : slot.Next;
  // Until this moment the figure is still booked in the slot it left and the target counts as
  // free. That is why the blocked test in UpdateSlot does not stop a move halfway.
  to->Figure = slot.Figure;
  slot.Figure = nullptr;
  slot.Direction = SSplineSlot::STILL;
  PlaySceneSound(L"35_Figurka_stop");
  StopSceneSound(L"35_Figurka_peremeschaetsya");
}

void CRegion_35_1::UpdateSlot(SSplineSlot& slot, float dt, qvxgame::CMouseCursor* cursor) {
  // A figure between two others can go nowhere and does not even light up.
  if (slot.Previous && slot.Previous->Figure && slot.Next && slot.Next->Figure) return;
  if (!slot.Figure) return;
  switch (slot.Direction) {
    case SSplineSlot::STILL:
      slot.Figure->Update(dt, cursor);
      if (slot.Figure->IsPressed()) PlaySceneSound(L"35_Klikaem_po_figurke");
      if (slot.Figure->IsReleased()) {
        // Three figures on four slots leave one gap, so at most one neighbour is free and the
        // order of these tests does not matter.
        if (slot.Next && !slot.Next->Figure)
          StartMove(slot, SSplineSlot::FORWARD);
        else if (slot.Previous && !slot.Previous->Figure)
          StartMove(slot, SSplineSlot::BACKWARD);
      }
      break;
    case SSplineSlot::FORWARD:
      Walk(slot, dt, slot.ForwardTrack, false);
      break;
    case SSplineSlot::BACKWARD:
      Walk(slot, dt, slot.BackwardTrack, true);
      break;
  }
}

void CRegion_35_1::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Running) {
    CButton::ResetHoverClaim();
    // The mouse is ignored while anything moves, so only one figure moves.
    qvxgame::CMouseCursor* input = Moving ? nullptr : cursor;
    bool anyMoving = false;
    for (SSplineSlot& slot : Slots) {
      UpdateSlot(slot, dt, input);
      anyMoving = anyMoving || slot.Direction != SSplineSlot::STILL;
    }
    Moving = anyMoving ? 1 : 0;
    if (!Moving && IsSolved()) {
      // Cleared before the action runs, so the puzzle is not reported solved again on the next
      // frame.
      Running = 0;
      RunSceneAction(*this, L"a_final_b35r1_mg");
    }
  }
  CBaseRegion::OnUpdate(dt, cursor);
}

void CRegion_35_1::RenderObject(SBackObject& entry) {
  // The anchor's turn in the draw order is used to draw all three figures.
  if (Running && IsEntryNamed(entry, kAnchor))
    for (CCustomButton& f : Figures) f.Render();
  CBaseRegion::RenderObject(entry);
}
