#include "Levels/Level_2_MG.h"

#include <cmath>

#include "Levels/Pieces/SceneMath.h"
#include "Levels/SceneScript.h"
#include "qvxcore/Random.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {
const wchar_t kAnchor[] = L"S_Mebel1";
// The line each note starts on and the line it belongs on, notes 1..6.
const int kStartLine[CLevel_2_MG::kNotes] = {4, 3, 0, 3, 4, 0};
const int kRightLine[CLevel_2_MG::kNotes] = {1, 0, 2, 1, 0, 2};
// When the playback plays each note, and shows the colours.
const float kNoteTimes[CLevel_2_MG::kNotes] = {0.15f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
const float kColourTimes[3] = {3.5f, 3.9f, 4.3f};
constexpr float kPlaybackEnd = 4.5f;
constexpr float kSnapWindow = 29.0f;

void SetZ(qvxgame::CBaseGeometryObject* o, float z) {
  if (o) o->SetPositionZ3D(z);
}
}  // namespace

// ---- the glints ---------------------------------------------------------------------
void CLevel_2_MG::CSimpleGlare::Init() {
  MinAlpha = 0.0f;
  MaxAlpha = 0.5f;
  Target = Current = 0.0f;
  Speed = 3.0f;
}

void CLevel_2_MG::CSimpleGlare::Update(float dt) {
  const int a = qvxcore::Rand();
  if (std::fabs(Target - Current) <= 0.05f) {
    Target = MinAlpha + (MaxAlpha - MinAlpha) * static_cast<float>(qvxcore::Rand()) / 32767.0f;
  } else {
    Current += (Target - Current) * Speed * (static_cast<float>(a) / 32767.0f) * dt;
  }
}

void CLevel_2_MG::CSimpleGlare::ApplyAlpha() {
  if (Object) Object->SetAlpha(Current);
}

void CLevel_2_MG::CSimpleGlare::Render() {
  ApplyAlpha();
  if (Object) Object->Render();
}

// ---- a note -------------------------------------------------------------------------
void CLevel_2_MG::SNota::SetHeight(float z) {
  for (qvxgame::CBaseGeometryObject* o : {Coin, Highlight, static_cast<qvxgame::CBaseGeometryObject*>(Glow), Orange,
                                          Red, Green, static_cast<qvxgame::CBaseGeometryObject*>(HitArea), Sparks})
    SetZ(o, z);
  Height = z;
}

void CLevel_2_MG::SNota::Release(float z) {
  PlaySceneSound(L"02_Otpuskaem_notu");
  From = CoinZ();
  To = z;
  Moving = 1;
  Movable = 0;
  T = 0.0f;
}

float CLevel_2_MG::SNota::CoinZ() const { return Coin ? Coin->GetPosition3D().z : 0.0f; }

qvxmath::Vec3 CLevel_2_MG::SNota::Position() const { return Coin ? Coin->GetPosition3D() : qvxmath::Vec3(); }

bool CLevel_2_MG::SNota::Advance(float dt, float rate) {
  if (!Moving) return false;
  // The slide moves every part with the coin, so that the coin ends exactly
  // on its line (the lever's check compares the coin's height).
  if (T >= 1.0f) {
    SetHeight(To);
    Moving = 0;
    T = 0.0f;
    Movable = 1;
  } else {
    T += rate * dt;
    SetHeight(From + (To - From) * EaseInOutCos(T));
  }
  return true;
}

float CLevel_2_MG::SnapLine(float z) {
  if (z >= 25.0f - kSnapWindow) return 25.0f;
  for (float line : {-25.0f, -75.0f, -125.0f})
    if (std::fabs(z - line) <= kSnapWindow) return line;
  if (z <= -175.0f + kSnapWindow) return -175.0f;
  return z;  // between the windows: none is that wide, so never reached
}

// ---- the scene ----------------------------------------------------------------------
int CLevel_2_MG::InitBack(CBaseEpisod* episode, CBaseBack* parent) {
  return LevelInitForwarder(*this, episode, parent);
}

void CLevel_2_MG::RenderObject(SBackObject& entry) { RenderObjectForwarder(*this, entry); }

int CLevel_2_MG::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetObjectCustomRender(kAnchor, 1);
    Active = 1;
    Drag.Release();
    SkipPending = 0;
    // A lever left half worked (the scene left between taking the handle and
    // the playback, or during it) would pause the notes for good.
    LeverWait = Playing = Skipping = 0;
    PlayTime = 0.0f;
    SetupNotes();
    const float lines[kLines] = {25, -25, -75, -125, -175};
    for (int k = 0; k < kLines; ++k) Lines[k] = lines[k];
    PlaceNotes();
    for (int i = 0; i < kNotes; ++i) {
      Notes[i].Target = Lines[kRightLine[i]];
      if (qvxgame::CBaseGeometryObject* mark = GetObjectByName(SeriesName(L"A_EffectNoti%.2d", i + 1))) {
        mark->SetPositionX3D(Notes[i].Position().x);
        mark->SetPositionZ3D(Notes[i].Target);
      }
    }
  } else if (IsActionName(name, L"del_mouse_B2Dergalka")) {
    LeverWait = 1;
  } else if (IsActionName(name, L"a_richag_cpp")) {
    Playing = 1;
    PlayTime = 0.0f;
    LeverWait = 0;
  } else if (IsActionName(name, L"a_skip")) {
    if (Playing) {
      SkipPending = 1;
    } else {
      // A held note slides home with the others and is not held afterwards.
      Drag.Release();
      Skipping = 1;
      ReleaseWrongNotes();
    }
  }
  return 1;
}

void CLevel_2_MG::ReleaseWrongNotes() {
  bool any = false;
  for (SNota& n : Notes) {
    if (n.Target == n.CoinZ()) continue;
    n.Release(n.Target);
    any = true;
  }
  if (any) PlaySceneSound(L"02_Otpuskaem_notu");
}

void CLevel_2_MG::SetupNotes() {
  for (int i = 0; i < kNotes; ++i) {
    const int n = i + 1;
    SNota& note = Notes[i];
    note = SNota();
    Glares[i].SetObject(GetStaticObject(SeriesName(L"S_Glow_%.2d", n)));
    Glares[i].ApplyAlpha();
    note.Glow = Glares[i].Object;
    note.Coin = GetObjectByName(SeriesName(L"S_Moneta1_%.2d", n));
    note.Highlight = GetObjectByName(SeriesName(L"S_NotaZasvet_%.2d", n));
    note.Green = GetObjectByName(SeriesName(L"S_NotaGreen_%.2d", n));
    note.Orange = GetObjectByName(SeriesName(L"S_NotaOrange_%.2d", n));
    note.Red = GetObjectByName(SeriesName(L"S_NotaRed_%.2d", n));
    note.Sparks = GetObjectByName(SeriesName(L"A_EffectSvechtnie%.2d", n));
    note.Wave = GetObjectByName(SeriesName(L"A_EffectVolnu%.2d", n));
    const int area = GetTriangleIndex(SeriesName(L"T_Nota_%.2d", n));
    if (const SBackObject* entry = area >= 0 ? GetEntry(area) : nullptr) note.HitArea = entry->Triangle;
    if (note.Wave && note.HitArea) note.Wave->SetPositionX3D(note.HitArea->GetPosition3D().x);
    if (note.Sparks && note.Coin) {
      note.Sparks->SetPositionX3D(note.Coin->GetPosition3D().x);
      note.Sparks->SetPositionZ3D(note.Coin->GetPosition3D().z);
    }
    note.Movable = 1;
  }
}

void CLevel_2_MG::PlaceNotes() {
  for (int i = 0; i < kNotes; ++i) {
    Notes[i].SetHeight(Lines[kStartLine[i]]);
    Notes[i].Height = Notes[i].CoinZ();
  }
}

void CLevel_2_MG::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  for (CSimpleGlare& g : Glares) {
    g.Update(dt);
    g.ApplyAlpha();
  }
  if (Active == 1 && cursor && LeverWait == 0) {
    if (Skipping) {
      UpdateSkip(dt);
    } else if (!Playing || AnyMoving) {
      UpdateDrag(dt, cursor);
    } else {
      UpdatePlayback(dt);
    }
  }
  CBaseLevel::OnUpdate(dt, cursor);
}

void CLevel_2_MG::UpdateDrag(float dt, qvxgame::CMouseCursor* cursor) {
  bool moving = false;
  for (SNota& n : Notes) moving = n.Advance(dt, 3.0f) || moving;
  AnyMoving = moving ? 1 : 0;
  const qvxmath::Vec3 p = cursor->GetPosition3D(1);
  const bool moved = (p - LastCursor).Length() >= 2.0f;
  if (!Drag.IsDragging()) {
    for (int i = 0; i < kNotes; ++i) {
      SNota& n = Notes[i];
      if (!IsHit(n.HitArea, p)) continue;
      if (n.Movable == 1) ShowClickCursor(cursor);
      if (!MousePressed(0)) continue;
      if (n.Movable == 1) {
        LastCursor = p;
        Drag.Grab(i, p, n.Position());
        break;
      }
      PlaySceneSound(L"02_Pytaemsya_vzyat");
    }
    return;
  }
  ShowClickCursor(cursor);
  SNota& n = Notes[Drag.Index()];
  if (MouseReleased(0)) {
    Drag.Release();
    n.Release(SnapLine(n.CoinZ()));
    return;
  }
  if (!moved) return;
  const float z = Drag.Follow(p).z;
  if (z >= -175.0f && z <= 25.0f) n.SetHeight(z);
  // The cursor stays on the note where it was grabbed.
  cursor->SetPosition3D(n.Position() - Drag.Offset(), 1);
  LastCursor = cursor->GetPosition3D(1);
}

void CLevel_2_MG::UpdateSkip(float dt) {
  bool moving = false;
  for (SNota& n : Notes) moving = n.Advance(dt, 1.0f) || moving;
  if (moving) return;
  Skipping = 0;
  RunSceneAction(*this, L"a_richag_for_skip");
}

bool CLevel_2_MG::CheckNotes() {
  bool all = true;
  for (SNota& n : Notes) {
    if (n.Target == n.CoinZ()) {
      n.Movable = 0;
    } else {
      all = false;
    }
  }
  return all;
}

bool CLevel_2_MG::PlayNote(int i) {
  if (i < 0 || i >= kNotes) return false;
  for (int k = 0; k < kLines; ++k) {
    if (Lines[k] != Notes[i].Height) continue;
    wchar_t sound[64];
    std::swprintf(sound, 64, L"02_Igraet_struna%d_%d", i + 1, k + 1);
    PlaySceneSound(sound);
    return true;
  }
  return false;
}

void CLevel_2_MG::ShowColours() {
  for (int i = 0; i < kNotes; ++i) {
    const SNota& n = Notes[i];
    const float z = n.CoinZ();
    const wchar_t* colour = n.Target == z                                    ? L"green"
                            : n.Target == z + 50.0f || n.Target == z - 50.0f ? L"orange"
                                                                             : L"red";
    wchar_t action[40];
    std::swprintf(action, 40, L"a_nota_%.2d_%ls", i + 1, colour);
    RunSceneAction(*this, action);
  }
}

void CLevel_2_MG::UpdatePlayback(float dt) {
  for (SNota& n : Notes) {
    if (n.Sparks) n.Sparks->Update(dt, nullptr);
    if (n.Wave) n.Wave->Update(dt, nullptr);
  }
  if (CheckNotes()) {
    if (PlayTime == 0.0f) PlaySceneSound(L"02_Mini-igra_proidena");
    PlayTime += dt;
    if (PlayTime >= 1.0f) {
      RunSceneAction(*this, L"a_Back_2_MG_complete");
      PlaySceneSound(L"02_Mini-igra_proidena");
      Playing = 0;
      Active = 0;
    }
    return;
  }
  if (PlayTime == 0.0f) {
    RunSceneAction(*this, L"a_start_molotochegi_from_cpp");
    for (int& f : PlayFlags) f = 0;
  }
  for (int i = 0; i < kNotes; ++i) {
    if (PlayFlags[i] || PlayTime < kNoteTimes[i]) continue;
    PlayFlags[i] = 1;
    PlayNote(i);
  }
  PlayTime += dt;
  for (int c = 0; c < 3; ++c) {
    if (PlayFlags[kNotes + c] || PlayTime < kColourTimes[c]) continue;
    PlayFlags[kNotes + c] = 1;
    ShowColours();
  }
  if (PlayTime < kPlaybackEnd) return;
  RunSceneAction(*this, L"a_open_richag_from_cpp");
  PlayTime = 0.0f;
  Playing = 0;
  LeverWait = 0;
  if (SkipPending) {
    Skipping = 1;
    ReleaseWrongNotes();
  }
}
