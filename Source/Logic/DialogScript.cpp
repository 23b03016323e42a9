/*
 * Plays one timed dialog read from XML. Load fills the lists of talks, texts, sounds, actions and
 * skip points, and Update moves one clock, Time, against which they are all measured. Sounds and
 * actions fire when an Update carries the clock across their time, while the current talk, text
 * and alpha come from the spans that hold Time. Skip jumps the clock ahead or ends the dialog,
 * fading out its sounds. Load has to succeed first, as it sets Active, and Update and Skip do
 * nothing while that is 0.
 */
#include "Logic/DialogScript.h"

#include "Globals.h"
#include "Logic/ActionStep.h"
#include "Logic/BaseEpisod.h"
#include "Logic/PredmetInfo.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/TextManager.h"

namespace {

float FloatAttribute(const TiXmlElement* e, const wchar_t* name, const std::wstring& file) {
  if (const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(name)) return a->FloatValue();
  KEST_LOG_WARNING(L"Dialog %s: %s missing, 0 taken", file.c_str(), name);
  return 0.0f;
}

std::wstring StringAttribute(const TiXmlElement* e, const wchar_t* name) {
  if (const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(name)) return a->ValueUtf8();
  return {};
}

}  // namespace

bool CDialogScript::Load(const std::wstring& file) {
  TiXmlDocument doc(file);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"Load dialog %s", file.c_str());
    return false;
  }
  const TiXmlElement* root = doc.RootElement();
  if (!root || root->ValueUtf8() != L"Dialog") {
    KEST_LOG_ERROR(L"Load dialog %s", file.c_str());
    return false;
  }
  // Tested first because EndTime is optional: without the attribute the old value stays and no
  // warning is logged.
  if (root->GetAttributeSet().FindUpper(L"EndTime")) EndTime = FloatAttribute(root, L"EndTime", file);
  CurrentTalk = -1;
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(L"Talk", nullptr); e;
       e = root->IterateChildrenElementUpper(L"Talk", e))
    Talks.push_back({FloatAttribute(e, L"Time1", file), FloatAttribute(e, L"Time2", file)});
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(L"Text", nullptr); e;
       e = root->IterateChildrenElementUpper(L"Text", e)) {
    SDialogText text;
    text.Time1 = FloatAttribute(e, L"Time1", file);
    text.Time2 = FloatAttribute(e, L"Time2", file);
    if (e->GetAttributeSet().FindUpper(L"Text")) {
      ReadTextKeyAttribute(text.Key, e, L"k_dialog", L"Text");
      if (text.Key.Key[0] != 0 && mTextManager) text.Text = mTextManager->GetText(text.Key);
    }
    Texts.push_back(text);
  }
  Sounds.clear();
  Actions.clear();
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(L"Sound", nullptr); e;
       e = root->IterateChildrenElementUpper(L"Sound", e))
    Sounds.push_back({FloatAttribute(e, L"Time", file), StringAttribute(e, L"Name")});
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(L"Action", nullptr); e;
       e = root->IterateChildrenElementUpper(L"Action", e))
    Actions.push_back({FloatAttribute(e, L"Time", file), StringAttribute(e, L"Name")});
  // Each point is kept 0.1 early so that events at the point itself still fire after a skip.
  // SkipTime 5 becomes 4.9, and a next Update of 0.2 covers 4.9 to 5.1, which takes in a sound at
  // 5.
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(L"SkipTime", nullptr); e;
       e = root->IterateChildrenElementUpper(L"SkipTime", e))
    if (e->GetAttributeSet().FindUpper(L"Time")) SkipTimes.push_back(FloatAttribute(e, L"Time", file) - 0.1f);
  Time = 0.0f;
  Active = 1;
  Finished = 0;
  mFromStart = true;
  return true;
}

// The span is open at its start and closed at its end, so an event on the border of two updates
// fires once: 2.0 belongs to 1.5-2.0 and not to 2.0-2.5. Only the first update after Load also
// takes its own start, or events at 0 would be lost.
bool CDialogScript::InSpan(float time, float from, float to) const {
  if (time > from && time <= to) return true;
  return mFromStart && time == from && time <= to;
}

void CDialogScript::Update(float dt, CBaseEpisod* episode) {
  if (!Active) return;
  TalkStarted = 0;
  TalkStopped = 0;
  const float old = Time;
  Time += dt;
  for (const SDialogEvent& s : Sounds)
    if (InSpan(s.Time, old, Time) && mSoundSys) mSoundSys->PlaySound(s.Name, 0.0f, 1);
  // A copy: an action may end the talk and clear this script.
  const std::vector<SDialogEvent> actions = Actions;
  // Cleared before the actions run: if one of them loads this script again, Load sets the flag
  // anew, and clearing it after the loop would lose that. The loop therefore tests the local copy
  // instead of calling InSpan.
  const bool fromStart = mFromStart;
  mFromStart = false;
  for (const SDialogEvent& a : actions) {
    const bool fire = (a.Time > old && a.Time <= Time) || (fromStart && a.Time == old);
    if (fire && episode) episode->RunAction(a.Name, ARM_RUN, nullptr, -1);
  }
  // Both ends belong to a talk, and where talks overlap the later one in the list wins.
  int talk = -1;
  for (size_t i = 0; i < Talks.size(); ++i)
    if (Talks[i].Time1 <= Time && Time <= Talks[i].Time2) talk = static_cast<int>(i);
  if (talk != CurrentTalk) {
    if (CurrentTalk == -1)
      TalkStarted = 1;
    else if (talk == -1)
      TalkStopped = 1;
    CurrentTalk = talk;
  }
  if (EndTime < Time) Finished = 1;
}

void CDialogScript::StopSpokenSounds(float fade) {
  if (!mSoundSys) return;
  for (const SDialogEvent& s : Sounds)
    if (mSoundSys->GetSoundState(s.Name) == qvxgame::SOUND_PLAYING) mSoundSys->StopSound(s.Name, fade);
}

// Takes the first listed point ahead of Time, so the points must stand in rising order for it to
// be the nearest. Events in between do not fire, as the next Update starts from the new Time.
void CDialogScript::Skip() {
  if (!Active || Finished) return;
  for (float point : SkipTimes) {
    if (point > Time) {
      Time = point;
      StopSpokenSounds(0.3f);
      return;
    }
  }
  Finish();
}

void CDialogScript::Finish() {
  Finished = 1;
  StopSpokenSounds(1.0f);
}

// Fades a text in over its first second and out over its last. For a text from 2 to 6 the alpha is
// 0.25 at 2.25, 1 at 4 and 0.5 at 5.5. With no text at Time the result is 1.
float CDialogScript::GetTextAlpha() const {
  for (const SDialogText& t : Texts) {
    if (!(t.Time1 <= Time && Time <= t.Time2)) continue;
    if (Time - t.Time1 < 1.0f) return Time - t.Time1;
    if (t.Time2 - Time < 1.0f) return t.Time2 - Time;
  }
  return 1.0f;
}

std::wstring CDialogScript::GetCurrentText() const {
  for (const SDialogText& t : Texts)
    if (t.Time1 <= Time && Time <= t.Time2) return t.Text;
  return {};
}

void CDialogScript::ReLoadTexts() {
  if (!mTextManager) return;
  for (SDialogText& t : Texts)
    if (t.Key.Key[0] != 0) t.Text = mTextManager->GetText(t.Key);
}

void CDialogScript::Clear() {
  Talks.clear();
  Texts.clear();
  Sounds.clear();
  Actions.clear();
  SkipTimes.clear();
}
