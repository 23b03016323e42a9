/*
 * Runs a puzzle in which chips slide along crossing tracks until every target area has a chip on
 * it. Pulling a chip picks one track, and all chips on that track move with it by the same share
 * of a segment. On release, or when the row reaches a track end, the chips step back to their
 * previous positions and glide to the nearest track points. STrackBoard owns the tracks, chips and
 * drag state, with parallel arrays indexed by chip; SSpline supplies the geometry. The level
 * starts and stops the board through actions and runs the final effect once when the board reports
 * state 4.
 */
#include "Levels/Level_9_MG.h"

#include <cmath>

#include "Levels/Pieces/SceneMath.h"
#include "Levels/SceneScript.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

using qvxmath::Vec3;

namespace {
const wchar_t kAnchor[] = L"S_Fishka_01";
const wchar_t kFinal[] = L"Level_9_MG_Final_Effect";
const wchar_t kReleaseSound[] = L"09_Otpuskaem_shar";

struct SPoint2 {
  float x, z;
};
// Points must be listed in order along a track, because neighbours in the list form its segments
// and chips come to rest on them. Tracks that cross have their own point at the crossing, and
// these differ slightly: at the centre tracks 0, 1 and 2 have (5,60), (4,54) and (5,54).
const std::vector<SPoint2> kTrackPoints[CLevel_9_MG::kTracks] = {
    {{5, 345}, {5, 260}, {5, 160}, {5, 60}, {5, -40}, {5, -135}, {5, -225}},
    {{254, 186}, {183, 151}, {101, 105}, {4, 54}, {-91, 10}, {-176, -34}, {-253, -76}},
    {{254, -72}, {186, -33}, {101, 10}, {5, 54}, {-94, 110}, {-179, 145}, {-258, 180}},
    {{5, 264}, {184, 152}, {187, -34}, {5, -142}, {-177, -35}, {-179, 144}},
    {{5, 165}, {102, 106}, {102, 11}, {6, -49}, {-91, 10}, {-94, 110}},
};
const bool kTrackClosed[CLevel_9_MG::kTracks] = {false, false, false, true, true};

struct SJunction {
  const wchar_t* area;
  std::vector<int> tracks;
};
// Each area is paired with the tracks that pass through it. A chip standing in the area can be
// taken along by any of those tracks.
const SJunction kJunctionTable[CLevel_9_MG::kJunctions] = {
    {L"T_Prod_05", {0, 1, 2}}, {L"T_Prod_07", {0, 4}}, {L"T_Prod_08", {1, 4}}, {L"T_Prod_11", {2, 4}},
    {L"T_Prod_09", {0, 4}},    {L"T_Prod_12", {1, 4}}, {L"T_Prod_10", {2, 4}}, {L"T_Prod_03", {0, 3}},
    {L"T_Prod_14", {1, 3}},    {L"T_Prod_17", {2, 3}}, {L"T_Prod_16", {0, 3}}, {L"T_Prod_19", {1, 3}},
    {L"T_Prod_02", {2, 3}},
};
const wchar_t* const kTargetTable[CLevel_9_MG::kTargets] = {L"T_Prod_05", L"T_Prod_03", L"T_Prod_14", L"T_Prod_17",
                                                            L"T_Prod_16", L"T_Prod_19", L"T_Prod_02"};
// Each chip's start: its track and the point on it.
const int kStart[CLevel_9_MG::kChips][2] = {{0, 1}, {1, 1}, {2, 0}, {0, 6}, {0, 4}, {1, 5}, {2, 5}};

float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
}  // namespace

// ---- the track ---------------------------------------------------------------------------

void CLevel_9_MG::SSpline::Clear() {
  Points.clear();
  Closed = false;
}
void CLevel_9_MG::SSpline::AddPoint(const Vec3& p) { Points.push_back(p); }
int CLevel_9_MG::SSpline::GetCount() const { return static_cast<int>(Points.size()); }

// A closed track wraps in both directions, so with six points -1 gives point 5 and 6 gives point
// 0. An open track repeats its end point instead, and callers that need to notice the overrun use
// IsValidIndex.
Vec3 CLevel_9_MG::SSpline::GetPoint(int i) const {
  const int n = GetCount();
  if (n == 0) return Vec3();
  if (Closed) return Points[static_cast<size_t>(((i % n) + n) % n)];
  if (i < 0) return Points.front();
  if (i >= n) return Points.back();
  return Points[static_cast<size_t>(i)];
}

bool CLevel_9_MG::SSpline::IsValidIndex(int i) const { return Closed || (i >= 0 && i < GetCount()); }

int CLevel_9_MG::SSpline::NextIndex(int i) const {
  const int n = GetCount();
  return n == 0 ? 0 : (i + 1) % n;
}
int CLevel_9_MG::SSpline::PrevIndex(int i) const {
  const int n = GetCount();
  return n == 0 ? 0 : ((i - 1) % n + n) % n;
}
void CLevel_9_MG::SSpline::SetClosed(bool closed) { Closed = closed; }

// Returns -1 for an empty track. On a tie the lower index wins.
int CLevel_9_MG::SSpline::FindNearestPoint(const Vec3& p) const {
  int best = -1;
  float bestDistance = 10000000.0f;
  for (int i = 0; i < GetCount(); ++i) {
    const float d = Distance(Points[static_cast<size_t>(i)], p);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Returns the index of the segment's first point, or -1 with fewer than two points. The segment
// lies between the nearest point and whichever of its neighbours is closer. On track 0 a position
// at z = 230 is nearest to point 1 (z = 260), and point 2 is closer than point 0, so the result is
// 1.
int CLevel_9_MG::SSpline::FindSegment(const Vec3& p) const {
  const int n = FindNearestPoint(p);
  if (n < 0 || GetCount() < 2) return -1;
  if (!Closed) {
    if (n == GetCount() - 1) return PrevIndex(n);
    // The first point of an open track has no segment before it.
    if (n == 0) return 0;
  }
  return Distance(GetPoint(n - 1), p) < Distance(GetPoint(n + 1), p) ? PrevIndex(n) : n;
}

Vec3 CLevel_9_MG::SSpline::PointOnSegment(const Vec3& p, float t) const {
  const int s = FindSegment(p);
  if (s < 0) return GetPoint(0);
  return LerpVec3(GetPoint(s), GetPoint(s + 1), t);
}

// Drops p onto the line of its segment and keeps the result between the segment's ends.
// Overrunning an open track is recognised by distance from the scene origin, so this relies on
// track ends lying farther out than the points next to them. On track 0 a pull to z = 400 projects
// to (5,400), which is farther out than both (5,345) and (5,260), so it is set to (5,345) and
// reported as clamped.
Vec3 CLevel_9_MG::SSpline::Project(const Vec3& p, bool& clamped) const {
  clamped = false;
  const int s = FindSegment(p);
  if (s < 0) return GetPoint(0);
  const Vec3 a = GetPoint(s), b = GetPoint(s + 1);
  const Vec3 ab = b - a;
  const float len2 = ab.LengthSquared();
  Vec3 q = a;
  // Two points at the same spot would give a zero length, so the division is skipped and q stays
  // at a.
  if (len2 > 0.0f) q = a + ab * (qvxmath::Vec3Dot(p - a, ab) / len2);
  const bool endSegment = !Closed && (s == 0 || s == GetCount() - 2);
  if (endSegment && q.Length() > a.Length() && q.Length() > b.Length()) {
    q = a.Length() > b.Length() ? a : b;
    clamped = true;
  }
  const float segment = Distance(a, b);
  // A result farther from one end than the segment is long lies beyond the other end.
  if (segment < Distance(q, a))
    q = b;
  else if (segment < Distance(q, b))
    q = a;
  return q;
}

// Unlike the test in Project, this one uses >=, so a point exactly on the end of an open track
// also counts as clamped. That makes a chip arriving at the end stop the drag. Closed tracks have
// no end and return false.
bool CLevel_9_MG::SSpline::ClampToEnd(Vec3& p) const {
  if (Closed) return false;
  const int s = FindSegment(p);
  if (s < 0 || (s != 0 && s != GetCount() - 2)) return false;
  const Vec3 a = GetPoint(s), b = GetPoint(s + 1);
  if (p.Length() >= a.Length() && p.Length() >= b.Length()) {
    p = a.Length() > b.Length() ? a : b;
    return true;
  }
  return false;
}

// The share of the segment between its first point and p: on track 0, z = 230 gives 30 / 100 =
// 0.3. It can exceed 1 for a point off the segment, so Update caps it.
float CLevel_9_MG::SSpline::SegmentFraction(const Vec3& p) const {
  const int s = FindSegment(p);
  if (s < 0) return 0.0f;
  const float segment = Distance(GetPoint(s), GetPoint(s + 1));
  return segment > 0.0f ? Distance(GetPoint(s), p) / segment : 0.0f;
}

// Measures how far a pull leads along this track. With a chip at the centre (5,60) pulled to
// (5,90), track 0 gives 30, while tracks 1 and 2, which run at a slant, give about 18. The largest
// value shows the track the player is pulling along.
float CLevel_9_MG::SSpline::DistanceFromNearest(const Vec3& p) const {
  bool clamped = false;
  const Vec3 q = Project(p, clamped);
  const int n = FindNearestPoint(q);
  return n < 0 ? 0.0f : Distance(q, GetPoint(n));
}

// ---- the chip ----------------------------------------------------------------------------

void CLevel_9_MG::SFishka::Init() {
  Highlighted = Flash = false;
  FlashTime = 0.0f;
  OverlayAlpha = 0.5f;
  HoverEnabled = false;
}

// A flash overrides hovering. In the frame when it runs out the chip is still highlighted, and the
// hover test takes over on the next update.
void CLevel_9_MG::SFishka::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (Flash) {
    FlashTime -= dt;
    Highlighted = true;
    if (FlashTime <= 0.0f) {
      FlashTime = 0.0f;
      Flash = false;
    }
  } else if (HoverEnabled) {
    Highlighted = cursor && HitTest(cursor->GetPosition3D(1));
  }
}

void CLevel_9_MG::SFishka::SetObjects(qvxgame::CStaticObject3D* model, qvxgame::CStaticObject3D* highlight,
                                      qvxgame::CTriangleObject3D* area) {
  Model = model;
  Highlight = highlight;
  HitArea = area;
}

void CLevel_9_MG::SFishka::Render() {
  if (!Model) return;
  Model->Render();
  if (!Highlighted) return;
  if (Highlight)
    Highlight->RenderAlways();
  else
    Model->RenderAsOverlay(OverlayAlpha);
}

bool CLevel_9_MG::SFishka::HitTest(const Vec3& point) const { return HitArea && IsHit(HitArea, point); }

void CLevel_9_MG::SFishka::SetPosition(const Vec3& p) {
  if (Model) Model->SetPosition3D(p);
  if (Highlight) Highlight->SetPosition3D(p);
  if (HitArea) HitArea->SetPosition3D(p);
}

void CLevel_9_MG::SFishka::SetAlpha(float alpha) {
  if (Model) Model->SetAlpha(alpha);
  if (Highlight) Highlight->SetAlpha(alpha);
  if (HitArea) HitArea->SetAlpha(alpha);
}
float CLevel_9_MG::SFishka::GetAlpha() const { return Model ? Model->GetAlpha() : 0.0f; }

void CLevel_9_MG::SFishka::SetAngle(float a) {
  const Vec3 d(std::cos(a), 0.0f, std::sin(a));
  if (Model) Model->SetDirection3D(d);
  if (Highlight) Highlight->SetDirection3D(d);
  if (HitArea) HitArea->SetDirection3D(d);
}
void CLevel_9_MG::SFishka::SetHighlighted(bool on) { Highlighted = on; }
float CLevel_9_MG::SFishka::GetAngle() const {
  if (!Model) return 0.0f;
  const Vec3& d = Model->GetDirection3D();
  return std::atan2(d.z, d.x);
}
Vec3 CLevel_9_MG::SFishka::GetPosition() const { return Model ? Model->GetPosition3D() : Vec3(); }
void CLevel_9_MG::SFishka::StartFlash(float seconds) {
  Flash = true;
  FlashTime = seconds;
}
void CLevel_9_MG::SFishka::SetHoverEnabled(bool on) { HoverEnabled = on; }

// ---- the board ---------------------------------------------------------------------------

void CLevel_9_MG::STrackBoard::Reset() { *this = STrackBoard(); }

void CLevel_9_MG::STrackBoard::Setup(CBaseBack& scene) {
  Tracks.resize(kTracks);
  for (int t = 0; t < kTracks; ++t) {
    Tracks[t].Clear();
    for (const SPoint2& p : kTrackPoints[t]) Tracks[t].AddPoint(Vec3(p.x, 0.0f, p.z));
    Tracks[t].SetClosed(kTrackClosed[t]);
  }
  Junctions.clear();
  for (const SJunction& j : kJunctionTable) Junctions.push_back({scene.GetTriangleObject(j.area), j.tracks});
  Targets.clear();
  for (const wchar_t* t : kTargetTable) Targets.push_back(scene.GetTriangleObject(t));
  Chips.assign(kChips, SFishka());
  for (int i = 0; i < kChips; ++i) {
    SFishka& c = Chips[static_cast<size_t>(i)];
    // Init switches hovering off, so it has to come before SetHoverEnabled.
    c.Init();
    c.SetObjects(scene.GetStaticObject(SeriesName(L"S_Fishka_%.2d", i + 1)),
                 scene.GetStaticObject(SeriesName(L"A_Podsvetka_%.2d", i + 1)),
                 scene.GetTriangleObject(SeriesName(L"T_Podsvetka_%.2d", i + 1)));
    c.SetHoverEnabled(true);
  }
  ChipTrack.assign(kChips, 0);
  SnapFrom.assign(kChips, Vec3());
  SnapTo.assign(kChips, Vec3());
  LastPositions.assign(kChips, Vec3());
  PointOffset.assign(kChips, 0);
}

void CLevel_9_MG::STrackBoard::PlaceOnStart() {
  for (int i = 0; i < kChips && i < static_cast<int>(Chips.size()); ++i) {
    ChipTrack[static_cast<size_t>(i)] = kStart[i][0];
    Chips[static_cast<size_t>(i)].SetPosition(Tracks[static_cast<size_t>(kStart[i][0])].GetPoint(kStart[i][1]));
  }
}

void CLevel_9_MG::STrackBoard::PlaceOnTargets() {
  for (size_t i = 0; i < Chips.size() && i < Targets.size(); ++i)
    if (Targets[i]) Chips[i].SetPosition(Targets[i]->GetPosition3D());
}

// Chips are interchangeable: any chip may cover any target. A target whose area was not found can
// never be covered, and an empty list does not count as solved.
bool CLevel_9_MG::STrackBoard::AllTargetsCovered() const {
  if (Targets.empty()) return false;
  for (const qvxgame::CTriangleObject3D* target : Targets) {
    bool covered = false;
    for (const SFishka& c : Chips) covered = covered || (target && IsHit(target, c.GetPosition()));
    if (!covered) return false;
  }
  return true;
}

// Moves every chip standing on a junction of this track over to it, and sets it on the track's own
// nearest point, since the crossing tracks' points do not quite coincide. Chips away from its
// junctions keep the track they had. Each chip belongs to one track at a time, so this must run
// before a drag moves the row.
void CLevel_9_MG::STrackBoard::JoinTrack(int track) {
  if (track < 0 || track >= static_cast<int>(Tracks.size())) return;
  const SSpline& spline = Tracks[static_cast<size_t>(track)];
  for (size_t c = 0; c < Chips.size(); ++c) {
    for (const STrackNode& j : Junctions) {
      bool crosses = false;
      for (int t : j.Tracks) crosses = crosses || t == track;
      if (!crosses || !j.Area || !IsHit(j.Area, Chips[c].GetPosition())) continue;
      ChipTrack[c] = track;
      Chips[c].SetPosition(spline.GetPoint(spline.FindNearestPoint(Chips[c].GetPosition())));
      break;
    }
  }
  if (Held < 0) return;
  const SSpline& heldTrack = Tracks[static_cast<size_t>(ChipTrack[static_cast<size_t>(Held)])];
  const int heldPoint = heldTrack.FindNearestPoint(Chips[static_cast<size_t>(Held)].GetPosition());
  // Offsets count track points relative to the held chip, so one segment index is enough to place
  // the whole row. With the held chip at point 1 and another at point 4, the offset is 3.
  for (size_t c = 0; c < Chips.size(); ++c)
    PointOffset[c] = heldTrack.FindNearestPoint(Chips[c].GetPosition()) - heldPoint;
}

// Needs at least one drag step behind it, because that step fills LastPositions for the chips on
// the held track. Going back one step undoes the move that ran into an end; from there each chip
// gets its own glide to the nearest point. On track 0 a chip let go at z = 230 returns to 260,
// while one at z = 200 goes on to 160.
void CLevel_9_MG::STrackBoard::Release() {
  PlaySceneSound(kReleaseSound);
  SnapT = 0.0f;
  DragState = 3;
  GrabOffset = Vec3();
  if (Held < 0) return;
  const int track = ChipTrack[static_cast<size_t>(Held)];
  const SSpline& spline = Tracks[static_cast<size_t>(track)];
  for (size_t c = 0; c < Chips.size(); ++c) {
    if (ChipTrack[c] != track) continue;
    Chips[c].SetPosition(LastPositions[c]);
    SnapFrom[c] = Chips[c].GetPosition();
    SnapTo[c] = spline.GetPoint(spline.FindNearestPoint(SnapFrom[c]));
  }
}

// DragState is 0 when idle, 2 while a chip is held and 3 during the glide. The glide returns
// early, so presses are ignored until it ends. Held keeps its value afterwards, because the glide
// needs it to know which track is moving.
void CLevel_9_MG::STrackBoard::Update(float dt, qvxgame::CMouseCursor* cursor) {
  for (SFishka& c : Chips) c.Update(dt, cursor);

  if (DragState == 3) {
    SnapT += kSnapRate * dt;
    if (SnapT >= 1.0f) {
      SnapT = 1.0f;
      DragState = 0;
    }
    if (Held >= 0) {
      const int track = ChipTrack[static_cast<size_t>(Held)];
      for (size_t c = 0; c < Chips.size(); ++c)
        if (ChipTrack[c] == track) Chips[c].SetPosition(LerpVec3(SnapFrom[c], SnapTo[c], SnapT));
    }
    return;
  }

  // Checked only at rest, so chips merely passing over the targets do not finish the puzzle. After
  // a glide the check happens on the following update.
  if (DragState == 0 && AllTargetsCovered()) {
    State = 4;
    for (SFishka& c : Chips) c.SetHighlighted(false);
    return;
  }

  if (!cursor) return;
  const Vec3 p = cursor->GetPosition3D(1);
  const bool pressed = MousePressed(0);
  const bool released = MouseReleased(0);
  for (const SFishka& c : Chips)
    if (c.HitTest(p)) {
      ShowClickCursor(cursor);
      break;
    }
  if (pressed) {
    for (size_t c = 0; c < Chips.size(); ++c) {
      // The loop runs on after a hit, so where chips overlap the one with the highest index is
      // picked up.
      if (!Chips[c].HitTest(p)) continue;
      Held = static_cast<int>(c);
      DragState = 2;
      Moved = 0;
      GrabPoint = p;
      // Keeps the distance between cursor and chip centre, so the chip does not jump to the cursor
      // when the drag begins.
      GrabOffset = p - Chips[c].GetPosition();
    }
  }
  if (DragState != 2 || Held < 0) return;

  const size_t held = static_cast<size_t>(Held);
  // Until the cursor has moved more than kPullDistance, nothing is assigned to a track, so a plain
  // click leaves the board unchanged.
  if (!Moved) {
    if (released) {
      DragState = 0;
      return;
    }
    if (Distance(p, GrabPoint) <= kPullDistance) return;
    Moved = 1;
    // On a junction the chip leaves along the crossing track it is pulled on.
    int chosen = ChipTrack[held];
    // Away from a junction no candidate is tried, and the chip stays on the track it already has.
    float best = 0.0f;
    for (const STrackNode& j : Junctions) {
      if (!j.Area || !IsHit(j.Area, GrabPoint)) continue;
      for (int t : j.Tracks) {
        const float d = Tracks[static_cast<size_t>(t)].DistanceFromNearest(p - GrabOffset);
        if (d > best) {
          best = d;
          chosen = t;
        }
      }
    }
    // Must be set before JoinTrack, which measures the offsets along the held chip's track.
    ChipTrack[held] = chosen;
    JoinTrack(chosen);
  }

  // Moved was set in a frame without a release, and that frame went on to the drag step below, so
  // LastPositions is already filled here.
  if (released) {
    Release();
    return;
  }
  const int track = ChipTrack[held];
  const SSpline& spline = Tracks[static_cast<size_t>(track)];
  bool clamped = false;
  Vec3 q = spline.Project(p - GrabOffset, clamped);
  bool blocked = spline.ClampToEnd(q) || clamped;
  const float f = std::fmin(spline.SegmentFraction(q), 1.0f);
  const int s = spline.FindSegment(q);
  for (size_t c = 0; c < Chips.size(); ++c) {
    if (c == held || ChipTrack[c] != track) continue;
    // Every chip uses the held chip's fraction f on its own segment. If the held chip on track 0
    // is at z = 277, then s is 0 and f is 68 / 85 = 0.8; a chip with offset 3 then lies between
    // points 3 and 4, at z = 60 * 0.2 - 40 * 0.8 = -20.
    const int i0 = s + PointOffset[c], i1 = i0 + 1;
    Vec3 at = spline.GetPoint(i0) * (1.0f - f) + spline.GetPoint(i1) * f;
    // One chip at an end blocks the whole row. The loop still goes on, so every chip on the track
    // has a previous position for Release to restore.
    if (spline.ClampToEnd(at)) blocked = true;
    if (!blocked && (!spline.IsValidIndex(i0) || !spline.IsValidIndex(i1))) blocked = true;
    LastPositions[c] = Chips[c].GetPosition();
    Chips[c].SetPosition(at);
  }
  // Pulls the cursor back onto the track together with the chip, keeping the grab offset the same.
  cursor->SetPosition3D(q + GrabOffset, 1);
  LastPositions[held] = Chips[held].GetPosition();
  Chips[held].SetPosition(q);
  // Comes after the held chip's previous position is stored, so that the held chip is taken back
  // along with the others.
  if (blocked) Release();
}

// ---- the scene ---------------------------------------------------------------------------

void CLevel_9_MG::UpdateFixedStep(float dt, int) {
  static float accumulator = 0.0f;
  AdvanceFixedStep(accumulator, dt);
}

int CLevel_9_MG::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(kAnchor, 1);
    mBoard.Reset();
    mBoard.Setup(*this);
    // A finished puzzle is shown solved. Placing the chips does not itself set state 4, so it does
    // not start the final effect here.
    if (StoryFlag(L"find", L"Level_9_MG_Complete") == 1)
      mBoard.PlaceOnTargets();
    else
      mBoard.PlaceOnStart();
  } else if (IsActionName(name, L"Level_9_MG_Start")) {
    mBoard.State = 1;
  } else if (IsActionName(name, L"Level_10_MG_Stop")) {
    // The stop action carries the neighbouring puzzle's name in the data.
    mBoard.State = 0;
  } else if (IsActionName(name, L"a_skip")) {
    mBoard.PlaceOnTargets();
    // State 4 is set only if the chips really cover the targets; the next OnUpdate then runs the
    // final effect.
    if (mBoard.AllTargetsCovered()) {
      mBoard.State = 4;
      for (SFishka& c : mBoard.Chips) c.SetHighlighted(false);
    }
  }
  return 1;
}

void CLevel_9_MG::RenderObject(SBackObject& entry) {
  CBaseBack::RenderObject(entry);
  if (!IsEntryNamed(entry, kAnchor)) return;
  // All chips are drawn with the first chip's entry, in index order, so a later chip covers an
  // earlier one.
  for (SFishka& c : mBoard.Chips) c.Render();
}

void CLevel_9_MG::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (!cursor) return;
  if (mBoard.State != 0 && mBoard.State != 4) mBoard.Update(dt, cursor);
  // Tested after the board update, so solving the puzzle starts the effect in the same frame.
  // FinalDone is set before the action runs and keeps it from running again while the state stays
  // at 4.
  if (mBoard.State == 4 && !mBoard.FinalDone) {
    mBoard.FinalDone = true;
    RunSceneAction(*this, kFinal);
  }
  CBaseLevel::OnUpdate(dt, cursor);
}
