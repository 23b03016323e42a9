/*
 * Puts one dialogue script behind the panel's dialog interface. Load reads the script and hands it
 * to a new object, which owns it from then on. Playback calls go straight to the script, whose
 * integer flags are turned into bools on the way out. Update and Skip also trace a change of
 * subtitle once the script has moved.
 */
#include "Interface/GamePanelDialog.h"

#include "Logic/BaseEpisod.h"
#include "Logic/DialogScript.h"
#include "Logic/Logic.h"
#include "qvxcore/Trace.h"

std::unique_ptr<IGamePanelDialog> CGamePanelDialog::Load(const std::wstring& file) {
  auto script = std::make_unique<CDialogScript>();
  // A failed load gives null instead of an empty dialog, so the caller must test the result.
  if (!script->Load(file)) {
    script->Clear();
    return nullptr;
  }
  return std::make_unique<CGamePanelDialog>(std::move(script));
}

CGamePanelDialog::CGamePanelDialog(std::unique_ptr<CDialogScript> script) : mScript(std::move(script)) {}

CGamePanelDialog::~CGamePanelDialog() = default;

void CGamePanelDialog::Update(float dt) {
  // The script's actions go to the chapter that is playing.
  mScript->Update(dt, mLogic ? mLogic->Episod : nullptr);
  TraceSubtitle();
}

void CGamePanelDialog::Skip() {
  mScript->Skip();
  TraceSubtitle();
}

void CGamePanelDialog::Finish() { mScript->Finish(); }

void CGamePanelDialog::Clear() { mScript->Clear(); }

void CGamePanelDialog::ReLoadTexts() { mScript->ReLoadTexts(); }

void CGamePanelDialog::SetActive(bool on) { mScript->Active = on ? 1 : 0; }

std::wstring CGamePanelDialog::GetCurrentText() { return mScript->GetCurrentText(); }

float CGamePanelDialog::GetTextAlpha() { return mScript->GetTextAlpha(); }

bool CGamePanelDialog::TalkStarted() { return mScript->TalkStarted != 0; }

bool CGamePanelDialog::TalkStopped() { return mScript->TalkStopped != 0; }

bool CGamePanelDialog::Finished() { return mScript->Finished != 0; }

void CGamePanelDialog::TraceSubtitle() {
  // The subtitle GetCurrentText shows: the first whose interval holds the time.
  int current = -1;
  // Both ends of an interval count. With texts at 1 to 3 and 3 to 5 seconds, time 3 still belongs
  // to the first.
  for (size_t i = 0; i < mScript->Texts.size(); ++i) {
    const SDialogText& t = mScript->Texts[i];
    if (t.Time1 <= mScript->Time && mScript->Time <= t.Time2) {
      current = static_cast<int>(i);
      break;
    }
  }
  // Comparing with the last traced index limits the log to one line per change, although this runs
  // on each update.
  if (current == mShownText) return;
  mShownText = current;
  const double at = static_cast<double>(mScript->Time);
  if (current < 0)
    qvxcore::TraceFormat(L"dialog-text off at %.2f", at);
  else
    qvxcore::TraceFormat(L"dialog-text %s at %.2f", mScript->Texts[static_cast<size_t>(current)].Key.Key, at);
}
