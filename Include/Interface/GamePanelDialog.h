#pragma once
// The panel's talk script in a dialog: a loaded CDialogScript, run with the
// chapter that is playing, so that its timed actions reach the story. Each
// change of the subtitle is traced ("dialog-text KEY at T", "dialog-text off
// at T"), so that a played session shows which line was up when.
#include <memory>
#include <string>

#include "Interface/GamePanelHost.h"

class CDialogScript;

class CGamePanelDialog final : public IGamePanelDialog {
 public:
  // The script from the file; null (the failure logged by the script) when
  // it does not load.
  static std::unique_ptr<IGamePanelDialog> Load(const std::wstring& file);

  explicit CGamePanelDialog(std::unique_ptr<CDialogScript> script);
  ~CGamePanelDialog() override;
  CGamePanelDialog(const CGamePanelDialog&) = delete;
  CGamePanelDialog& operator=(const CGamePanelDialog&) = delete;

  void Update(float dt) override;
  void Skip() override;
  void Finish() override;
  void Clear() override;
  void ReLoadTexts() override;
  void SetActive(bool on) override;
  std::wstring GetCurrentText() override;
  float GetTextAlpha() override;
  bool TalkStarted() override;
  bool TalkStopped() override;
  bool Finished() override;

  const CDialogScript& GetScript() const { return *mScript; }

 private:
  void TraceSubtitle();

  std::unique_ptr<CDialogScript> mScript;
  int mShownText = -1;  // the subtitle last traced, -1 none
};
