// The hidden-object word list and its found-text animation.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Interface/GamePanel.h"
#include "qvxcore/Log.h"
#include "qvxcore/Trace.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/StaticObject3D.h"

namespace {
constexpr float kPi = 3.14159265f;
}

// The count is added only from two pieces up: "Key" with 3 remaining gives "Key (3)", while 1 or 0
// gives plain "Key".
std::wstring CGamePanel::HogLabelText(const std::wstring& text, size_t remaining) {
  if (remaining >= 2) return text + L" (" + std::to_wstring(remaining) + L")";
  return text;
}

// Takes what FindVisibleTri returns for an entry's key. Every value other than 1 and 2 gets the
// default colour, including the 0 passed when there is no host or no key.
uint32_t CGamePanel::HogLabelColour(int visibility) {
  switch (visibility) {
    case 1:
      return 0xff000000u;
    case 2:
      return 0xff000080u;
    default:
      return 0xff800000u;
  }
}

// Looks the labels up again, then fills the eight entries from the records the host supplies. An
// empty record list is logged as an error and ends the call early: mHogName and the label pointers
// are new by then, but the texts, ids and Found flags are still those of the previous list.
void CGamePanel::SetHogList(const std::wstring& hog) {
  for (int i = 0; i < 8; ++i) {
    wchar_t name[32];
    std::swprintf(name, 32, L"L_Hog_L%i", i + 1);
    mHog[i].Label = Label(name);
  }
  // Must come after the loop above: this mode replaces the first four labels, and entries 4 to 7
  // keep L_Hog_L5 to L_Hog_L8.
  if (mPanelMode == PM_HOG2)
    for (int i = 0; i < 4; ++i) {
      wchar_t name[32];
      std::swprintf(name, 32, L"L_Hog2_L%i", i + 1);
      mHog[i].Label = Label(name);
    }
  mHogName = hog;
  std::vector<SPanelHogRecord> list;
  if (mHost) mHost->FillHogList(list, hog);
  if (list.empty()) {
    qvxcore::InitError(L"Invalid complex object hog %s", hog.c_str());
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return;
  }
  int remaining = 0;
  for (const SPanelHogRecord& r : list) {
    // Counts records, not ids. A record counts when it has both ids and a label number, or
    // neither: ids {3, 4} with label 2 add one, ids with label 0 add nothing.
    const bool ids = !r.PresentIds.empty(), label = r.Label != 0;
    if (ids == label) ++remaining;
  }
  if (mLOstalos) mLOstalos->SetText(mOstalosBase + L" " + std::to_wstring(remaining));
  for (int g = 0; g < 8; ++g) {
    SHogLabel& entry = mHog[g];
    // Every slot starts as found and blank, so a slot without a matching record stays that way.
    // Record labels count from 1, so label 1 fills mHog[0], and the first matching record wins.
    entry.Found = 1;
    entry.Text.clear();
    entry.Remaining.clear();
    entry.Key.clear();
    if (entry.Label) entry.Label->SetText(L"");
    for (const SPanelHogRecord& r : list) {
      if (r.PresentIds.empty() || r.Label != g + 1) continue;
      wchar_t id[16];
      // The precision pads to two digits: list "Room" with first id 7 gives the key "THK_Room_07".
      // Only the first id goes into the key, which stays the same while other ids are found.
      std::swprintf(id, 16, L"%.2d", r.PresentIds.front());
      entry.Key = L"THK_" + hog + L"_" + id;
      entry.Text = r.Text;
      entry.Found = 0;
      entry.Remaining = r.PresentIds;
      entry.Fade = r.Fade;
      if (entry.Label) {
        entry.Label->SetColor(HogLabelColour(mHost ? mHost->FindVisibleTri(entry.Key) : 0));
        entry.Label->SetText(HogLabelText(entry.Text, entry.Remaining.size()));
      }
      break;
    }
  }
  // What the list now shows, for whoever follows a session in the trace.
  std::wstring shown;
  for (const SHogLabel& entry : mHog)
    if (!entry.Found) shown += (shown.empty() ? L"" : L"; ") + HogLabelText(entry.Text, entry.Remaining.size());
  qvxcore::TraceFormat(L"hog %s: %s (%i left)", hog.c_str(), shown.c_str(), remaining);
}

// Fade grows without limit and is clamped only for the alpha, so a negative start value works as a
// delay: from -0.5 the label stays invisible until dt has added up to 0.5 and is opaque at 1.5.
void CGamePanel::UpdateHogList(float dt) {
  for (SHogLabel& entry : mHog) {
    entry.Fade += dt;
    if (!entry.Label) continue;
    entry.Label->SetColor(HogLabelColour(mHost && !entry.Key.empty() ? mHost->FindVisibleTri(entry.Key) : 0));
    entry.Label->SetAlpha(std::clamp(entry.Fade, 0.0f, 1.0f));
  }
}

// Removes the id from the first entry that holds it and starts the found text. With {3, 5, 8}
// remaining, finding 5 changes "Key (3)" to "Key (2)". The result is false for a list other than
// the current one and for an id that no entry still holds.
bool CGamePanel::MarkHogObjectFound(const std::wstring& hog, int id, qvxgame::CStaticObject3D* object) {
  if (hog != mHogName) return false;
  for (int g = 0; g < 8; ++g) {
    SHogLabel& entry = mHog[g];
    auto it = std::find(entry.Remaining.begin(), entry.Remaining.end(), id);
    if (it == entry.Remaining.end()) continue;
    entry.Remaining.erase(it);
    if (entry.Remaining.empty())
      entry.Found = 1;
    else if (entry.Label)
      entry.Label->SetText(HogLabelText(entry.Text, entry.Remaining.size()));
    AddFoundText(g, object);
    return true;
  }
  return false;
}

bool CGamePanel::MarkHogObjectFound(const std::wstring& hog, int id, int value) {
  (void)value;
  // The typed null pointer selects the overload above; a plain integer 0 would call this function
  // again without end.
  return MarkHogObjectFound(hog, id, static_cast<qvxgame::CStaticObject3D*>(nullptr));
}

// Text and position are copied, so the animation no longer depends on the entry. The object is
// used by RenderFoundTexts until UpdateFoundTexts drops the text.
void CGamePanel::AddFoundText(int entry, qvxgame::CStaticObject3D* object) {
  SHogFoundText text;
  text.Text = mHog[entry].Text;
  if (mHog[entry].Label) text.Position = mHog[entry].Label->GetPosition3D();
  text.Position.z += mSlide;
  text.Object = object;
  mFoundTexts.push_back(text);
}

// Moves each text through its states: 0 and 1 last about 0.5 each, 2 lasts 1.5, and 3 marks it for
// removal. Phase holds the length of the current state for RenderFoundTexts. A long dt still
// advances one state per call, because the timer restarts at zero.
void CGamePanel::UpdateFoundTexts(float dt) {
  for (SHogFoundText& t : mFoundTexts) {
    t.Timer += dt;
    if (t.State == 0 && t.Timer > 0.5f) {
      t.State = 1;
      t.Timer = 0.0f;
      t.Phase = 0.5f;
    } else if (t.State == 1 && t.Timer >= 0.5f) {
      t.State = 2;
      t.Timer = 0.0f;
      t.Phase = 1.5f;
    } else if (t.State == 2 && t.Timer >= 1.5f) {
      t.State = 3;
    }
  }
  mFoundTexts.erase(
      std::remove_if(mFoundTexts.begin(), mFoundTexts.end(), [](const SHogFoundText& t) { return t.State == 3; }),
      mFoundTexts.end());
}

// One label and one strip serve all the texts in turn, so their text, place and alpha are set
// again for each.
void CGamePanel::RenderFoundTexts() {
  if (!mLMoveText) return;
  for (SHogFoundText& t : mFoundTexts) {
    const float p = t.Phase;
    mLMoveText->SetText(t.Text);
    mLMoveText->SetPosition3D(t.Position);
    mLMoveText->SetAlpha(1.0f);
    if (t.State == 0) {
      mLMoveText->RenderAlways();
      if (t.Object) {
        const qvxmath::Vec3 scale = t.Object->GetScale();
        // Half a sine wave: the scale grows from 1 to 1.25 at the middle of the state and is back
        // at 1 when Timer reaches p. The y scale is left alone.
        const float s = 1.0f + 0.25f * std::sin(kPi * t.Timer / p);
        t.Object->SetScale(qvxmath::Vec3(s, scale.y, s));
        t.Object->SetAlpha(1.0f);
        t.Object->SetRender2D(false);
        t.Object->Render();
        t.Object->SetRender2D(true);
        t.Object->SetScale(qvxmath::Vec3(1.0f, scale.y, 1.0f));
      }
      continue;
    }
    if (t.State == 1) {
      if (t.Object) {
        t.Object->SetAlpha(1.0f);
        t.Object->Render();
        t.Object->RenderAsOverlay(0.5f * std::sin(kPi * t.Timer / p));
      }
      if (mPoloska) mPoloska->SetAlpha(1.0f);
    } else if (t.State == 2) {
      // Falls in a straight line from 1 to 0: with p 1.5 and Timer 0.75 it is 0.5.
      const float a = (p - t.Timer) / p;
      if (t.Object) {
        t.Object->SetAlpha(a);
        t.Object->Render();
        t.Object->SetAlpha(1.0f);
      }
      mLMoveText->SetAlpha(a);
      if (mPoloska) mPoloska->SetAlpha(a);
    }
    mLMoveText->RenderAlways();
    if (!mPoloska) continue;
    float w = 0.0f, h = 0.0f;
    mLMoveText->GetTextSize(w, h);
    const float x = t.Position.x, z = t.Position.z;
    // The two strokes are the diagonals of the text's rectangle, both running from left to right.
    const qvxmath::Vec3 starts[2] = {{x - w / 2, 0, z - h / 2}, {x - w / 2, 0, z + h / 2}};
    const qvxmath::Vec3 ends[2] = {{x + w / 2, 0, z + h / 2}, {x + w / 2, 0, z - h / 2}};
    for (int k = 0; k < 2; ++k) {
      float f = 1.0f;
      // The first stroke grows during the first half of the state and the second during the other
      // half. With p 0.5, Timer 0.125 gives 0.5 and 0, and Timer 0.375 gives 1 and 0.5. In state 2
      // both keep their full length.
      if (t.State == 1) f = k == 0 ? std::min(2.0f * t.Timer / p, 1.0f) : std::max((t.Timer - p / 2) / p * 2.0f, 0.0f);
      const qvxmath::Vec3 stroke = ends[k] - starts[k];
      // The strip lies along its model's x axis, which the engine turns
      // toward the direction given (not a quarter turn off it): pointed
      // along the stroke, it crosses the word from corner to corner instead
      // of standing up across the word above.
      mPoloska->SetDirection3D(stroke);
      mPoloska->SetPosition3D(starts[k]);
      mPoloska->SetScale(qvxmath::Vec3(stroke.Length() * f / 128.0f, 0.0f, 0.5f));
      mPoloska->Render();
    }
  }
}

void CGamePanel::RenderHogLists() {
  if (mPanelMode == PM_HPUSH) {
    RenderHogPushList();
  } else if (mPanelMode == PM_HOG2) {
    RenderHog2PushList();
    for (int i = 0; i < 4; ++i)
      if (mHog[i].Label) RenderSlid(mHog[i].Label, 1.0f - mInventoryFade);
  } else if (mPanelMode == PM_HOG) {
    for (SHogLabel& entry : mHog)
      if (entry.Label) RenderSlid(entry.Label);
  }
}
