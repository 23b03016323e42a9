#pragma once
// Short timed dialogs (tips) shown over the game (docs/formats.md,
// "Dialogs"). A dialog file names each dialog and gives its box, a form
// layout whose label "Text" shows the dialog's text. StartDialog shows one:
// it fades in, stays its time and fades out; a dialog started while another
// shows waits in a list and follows it. The manager's own place offsets
// every box.
#include <memory>
#include <string>
#include <vector>

#include "qvxgame/BaseGeometryObject.h"
#include "qvxgame/TextManager.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CGUIForm;

class CDialogManager : public CBaseGeometryObject {
 public:
  explicit CDialogManager(CGameCore* core);
  ~CDialogManager() override;
  CDialogManager(const CDialogManager&) = delete;
  CDialogManager& operator=(const CDialogManager&) = delete;

  using CBaseObject::Load;
  // Reads a dialog file. 0 on success; negative, with a log entry, when the
  // file is missing or malformed or holds no dialog.
  long Load(const std::wstring& file, int flags);
  // Shows the named dialog with "text" (when given), else the text of "key"
  // (when given), else the dialog's own text. False when there is no such
  // dialog (logged).
  bool StartDialog(const std::wstring& name, const wchar_t* text, const SInitInfoKeyText* key);
  // Ends the dialog on screen at once (the waiting ones stay).
  void Stop();
  void Stop(int) override { Stop(); }
  // Forgets the dialogs waiting to be shown.
  void ClearListEvent();
  long Update(float dt, CMouseCursor* cursor) override;
  long Render() override;
  void ReInit();
  void ReLoadTexts();
  void Release(int flags = 0) override;
  void UpdateTempMatrix() override;

  bool IsPlaying() const { return mCurrent >= 0; }
  // The dialog on screen, empty when none.
  std::wstring GetCurrentName() const;
  std::wstring GetCurrentText() const;
  size_t GetWaitingCount() const { return mWaiting.size(); }
  int GetDialogCount() const { return int(mDialogs.size()); }
  float GetCurrentAlpha() const;

 private:
  struct SDialog {
    std::wstring name;
    std::wstring text, textKey, textSection;
    float time = 3.0f, fadeIn = 0.25f, fadeOut = 0.25f;
    std::unique_ptr<CGUIForm> box;
  };
  struct SRequest {
    int dialog = -1;
    std::wstring text;
    bool hasKey = false;
    std::wstring keySection, key;
  };
  void Begin(const SRequest& r);
  std::wstring TextOf(const SRequest& r) const;
  void ApplyText();

  std::vector<SDialog> mDialogs;
  std::vector<SRequest> mWaiting;
  SRequest mShown;
  int mCurrent = -1;
  float mTime = 0.0f;
};

}  // namespace qvxgame

#pragma GCC visibility pop
