/*
 * Runs a game of finding differences between a left and a right field, with a second cursor
 * mirrored into the other field. A press on an unfound pair goes through HitPair to MarkFound,
 * which flags the pair and sends a mark to the next free progress slot; other presses inside the
 * fields show a wrong mark. The skip makes the same finds on a timer. Once the last slot is taken,
 * the next OnUpdate runs the final action.
 */
#include "Levels/Level_39_MG.h"

#include "Levels/SceneScript.h"
#include "Objects/SimpleFrameAnim.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {
const wchar_t kCursor[] = L"S_Kyrsor";
}  // namespace

int CLevel_39_MG::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(kCursor, 1);
    FinalDone = 0;
    // BuildGame appends to Pairs and Slots, so they have to be emptied first. The reset also sets
    // the playing state, which is why the story flags that switch the game off are read
    // afterwards.
    ResetGame();
    BuildGame();
    if (StoryFlag(L"push", L"B39Kartina") == 1) {
      Game.State = GAME_INACTIVE;
      SetObjectCustomRender(kCursor, 0);
    }
    if (StoryFlag(L"find", L"B40Mish5") == 1) Game.State = GAME_INACTIVE;
  } else if (IsActionName(name, L"a_start_b39mg")) {
    Game.State = GAME_PLAYING;
    SetObjectCustomRender(kCursor, 1);
  } else if (IsActionName(name, L"a_skip")) {
    // The action runs once for each unfound pair, the same pairs that GAME_AUTO then marks one at
    // a time.
    for (const SDifferenceItem& pair : Game.Pairs)
      if (!pair.Flag1) RunSceneAction(*this, L"b39_mg_skip_pause");
    Game.State = GAME_AUTO;
    Game.AutoTimer = 0.0f;
  }
  return 1;
}

void CLevel_39_MG::ResetGame() {
  Game.Found = SMarkFlight();
  Game.Wrong = SMarkFlight();
  Game.State = GAME_PLAYING;
  Game.Pairs.clear();
  Game.Slots.clear();
  Game.Cursor = SMirrorCursor();
}

void CLevel_39_MG::BuildGame() {
  Game.Cursor.Model = GetStaticObject(kCursor);
  for (int n = 1; n <= kDifferences; ++n) {
    SDifferenceItem pair;
    pair.A = GetStaticObject(SeriesName(L"S_SelL_%.2d", n));
    pair.B = GetStaticObject(SeriesName(L"S_SelR_%.2d", n));
    pair.AreaA = GetTriangleObject(SeriesName(L"T_PredmL%.2d", n));
    pair.AreaB = GetTriangleObject(SeriesName(L"T_PredR_%.2d", n));
    Game.Pairs.push_back(pair);
    SDifferenceItem slot;
    slot.A = GetStaticObject(SeriesName(L"S_Progress1_%.2d", n));
    slot.B = GetStaticObject(SeriesName(L"S_Progress2_%.2d", n));
    Game.Slots.push_back(slot);
  }
  SMirrorCursor& c = Game.Cursor;
  c.Left = GetTriangleObject(L"T_PoleLeft");
  c.Right = GetTriangleObject(L"T_PoleRight");
  // Left to right along x, so the offset is added over the left field and subtracted over the
  // right one.
  if (c.Left && c.Right) c.Distance = c.Right->GetPosition3D().x - c.Left->GetPosition3D().x;
  Game.Found.Model = GetObjectByName(L"S_Yes");
  Game.Wrong.Model = GetObjectByName(L"S_Net");
}

// Returns the first unfound pair with either half under the point, or -1. A pair lacking one of
// its areas cannot be hit.
int CLevel_39_MG::HitPair(const qvxmath::Vec3& p) const {
  for (int i = 0; i < static_cast<int>(Game.Pairs.size()); ++i) {
    const SDifferenceItem& pair = Game.Pairs[static_cast<size_t>(i)];
    if (pair.Flag1 || !pair.AreaA || !pair.AreaB) continue;
    if (IsHit(pair.AreaA, p) || IsHit(pair.AreaB, p)) return i;
  }
  return -1;
}

qvxgame::CStaticObject3D* CLevel_39_MG::OnSide(const SDifferenceItem& item) const {
  return Game.Cursor.Side == 0 ? item.A : item.B;
}

// With fields at x -200 and 200 the distance is 400, so a pointer at -150 puts the mirrored cursor
// at 250. Outside both fields Offset and Side keep their last values, which StartFlight and OnSide
// go on using.
void CLevel_39_MG::UpdateMirror(const qvxmath::Vec3& p) {
  SMirrorCursor& c = Game.Cursor;
  if (IsHit(c.Left, p)) {
    c.Offset = c.Distance;
    c.Side = 0;
    c.Over = 1;
  } else if (IsHit(c.Right, p)) {
    c.Offset = -c.Distance;
    c.Side = 1;
    c.Over = 1;
  } else {
    c.Over = 0;
  }
  if (c.Over && c.Model) c.Model->SetPosition3D(qvxmath::Vec3(p.x + c.Offset, p.y, p.z));
}

void CLevel_39_MG::StartFlight(SMarkFlight& flight, const qvxmath::Vec3& p) {
  flight.Start = flight.Current = p;
  // Saved at the start, so the second copy of the mark stays put when the pointer crosses to the
  // other field.
  flight.Mirror = Game.Cursor.Offset;
  flight.Active = 1;
  // A value above zero is what sets the timer going, as UpdateFlight leaves a timer of 0 alone.
  flight.Timer = 0.0001f;
  if (flight.Model) flight.Model->SetPosition3D(p);
  if (auto* anim = dynamic_cast<CSimpleFrameAnim*>(flight.Model)) {
    anim->StopAtStart();
    anim->Play();
  }
}

void CLevel_39_MG::MarkFound(int pair, const qvxmath::Vec3& p) {
  PlaySceneSound(L"39_Otmecheny_elementy");
  Game.Pairs[static_cast<size_t>(pair)].Flag1 = 1;
  SMarkFlight& flight = Game.Found;
  StartFlight(flight, p);
  // Only one kind of mark shows at a time; MarkWrong hides the found mark in the same way.
  Game.Wrong.Active = 0;
  for (size_t s = 0; s < Game.Slots.size(); ++s) {
    SDifferenceItem& slot = Game.Slots[s];
    // Flag1 means the slot is lit, Flag2 that a mark is already heading for it. Without Flag2 two
    // quick finds would aim at the same slot.
    if (slot.Flag1 || slot.Flag2 || !OnSide(slot)) continue;
    flight.Target = OnSide(slot)->GetPosition3D();
    flight.T = 0.0f;
    flight.Moving = 1;
    // A mark still on its way lands at once.
    if (flight.ArrivalSlot >= 0) Game.Slots[static_cast<size_t>(flight.ArrivalSlot)].Flag1 = 1;
    // A flight remembers a single slot, so the previous one has to be lit before its number is
    // replaced.
    flight.ArrivalSlot = static_cast<int>(s);
    slot.Flag2 = 1;
    // Slots are taken in order, so reserving the last one ends the game, without waiting for the
    // mark to land.
    if (s + 1 == Game.Slots.size()) Game.State = GAME_SOLVED;
    return;
  }
}

void CLevel_39_MG::MarkWrong(const qvxmath::Vec3& p) {
  StartFlight(Game.Wrong, p);
  Game.Found.Active = 0;
  PlaySceneSound(L"39_Nepravilnyi_klik");
}

// Timer and T run one after the other. The mark first stands for 2/3 of a second while Timer
// climbs to 1; a moving mark then takes another 2/3 of a second for T to go from 0 to 1, and
// lights its slot on arrival.
void CLevel_39_MG::UpdateFlight(SMarkFlight& flight, float dt) {
  if (flight.Model) flight.Model->Update(dt, nullptr);
  if (flight.Timer > 0.0f) flight.Timer += 1.5f * dt;
  if (flight.Active && !flight.Moving && flight.Timer > 1.0f) {
    flight.Active = 0;  // a mark shows for 2/3 of a second
    flight.Timer = 0.0f;
  }
  if (flight.Moving && flight.Timer > 1.0f) {
    flight.T += 1.5f * dt;
    if (flight.T > 1.0f) {
      flight.T = 1.0f;
      flight.Moving = 0;
      flight.Active = 0;
      if (flight.ArrivalSlot >= 0) Game.Slots[static_cast<size_t>(flight.ArrivalSlot)].Flag1 = 1;
      flight.ArrivalSlot = -1;
    }
  }
  // A straight blend: T 0 gives Start, 0.5 the midpoint and 1 the slot.
  flight.Current = flight.Start * (1.0f - flight.T) + flight.Target * flight.T;
}

void CLevel_39_MG::UpdateGame(float dt, qvxgame::CMouseCursor* cursor) {
  if (Game.State == GAME_INACTIVE || Game.State == GAME_SOLVED || !cursor) return;
  if (Game.State == GAME_AUTO) {
    // The timer passes 1 after half a second, so five remaining pairs take about 2.5 seconds.
    Game.AutoTimer += 2.0f * dt;
    if (Game.AutoTimer > 1.0f) {
      Game.AutoTimer = 0.0f;
      for (size_t i = 0; i < Game.Pairs.size(); ++i) {
        if (Game.Pairs[i].Flag1) continue;
        const qvxgame::CStaticObject3D* model = OnSide(Game.Pairs[i]);
        // There is no click position here, so the mark starts from the pair's model on the current
        // side.
        MarkFound(static_cast<int>(i), model ? model->GetPosition3D() : qvxmath::Vec3());
        break;
      }
    }
    UpdateFlight(Game.Found, dt);
    return;
  }
  const qvxmath::Vec3 p = cursor->GetPosition3D(1);
  UpdateMirror(p);
  // A press outside both fields counts neither as a find nor as a mistake.
  if (MousePressed(0) && (IsHit(Game.Cursor.Left, p) || IsHit(Game.Cursor.Right, p))) {
    const int pair = HitPair(p);
    if (pair >= 0) {
      MarkFound(pair, p);
      UpdateFlight(Game.Found, dt);
      return;
    }
    MarkWrong(p);
  }
  UpdateFlight(Game.Found, dt);
  UpdateFlight(Game.Wrong, dt);
}

void CLevel_39_MG::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Game.State == GAME_SOLVED && !FinalDone) {
    // Set before the action so that it runs once; it also ends the custom drawing in RenderObject.
    FinalDone = 1;
    RunSceneAction(*this, L"b39_mg_finalEffect");
    return;
  }
  UpdateGame(dt, cursor);
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_39_MG::RenderObject(SBackObject& entry) {
  if (IsEntryNamed(entry, kCursor) && !FinalDone) {
    auto draw = [](qvxgame::CStaticObject3D* m) {
      if (m) m->Render();
    };
    for (const SDifferenceItem& pair : Game.Pairs)
      if (pair.Flag1) {
        draw(pair.A);
        draw(pair.B);
      }
    for (const SDifferenceItem& slot : Game.Slots)
      if (slot.Flag1) {
        draw(slot.A);
        draw(slot.B);
      }
    if (Game.Cursor.Over) draw(Game.Cursor.Model);
    // Each mark is drawn in both fields with one model. The model is left at the mirrored place,
    // so Current, not the model, holds the mark's position.
    for (SMarkFlight* flight : {&Game.Found, &Game.Wrong}) {
      if (!flight->Active || !flight->Model) continue;
      flight->Model->SetPosition3D(flight->Current);
      flight->Model->Render();
      flight->Model->SetPosition3D(
          qvxmath::Vec3(flight->Current.x + flight->Mirror, flight->Current.y, flight->Current.z));
      flight->Model->Render();
    }
  }
  CBaseLevel::RenderObject(entry);
}
