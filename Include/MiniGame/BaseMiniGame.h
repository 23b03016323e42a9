#pragma once
// The frame around a mini game that is not a scene of its own: a dark
// overlay that fades out to reveal the game and back in when it closes, a
// small button form (close, skip, hint) chosen by the button-layout number,
// and the game's rules shown as a hint message. The frame's own Update and
// Render are empty: a game derived from it calls UpdateUI and RenderUI.
#include <string>

#include "MemControlDe.h"
#include "qvxgame/BaseObject.h"

namespace qvxgame {
class CGUIBaseObject;
class CGUIForm;
class CMouseCursor;
class CStaticObject3D;
}  // namespace qvxgame

// 0 fading in, 1 active, 2 fading out.
enum EMiniGameState : int {
  MGS_FADE_IN = 0,
  MGS_ACTIVE = 1,
  MGS_FADE_OUT = 2,
};

class CBaseMiniGame : public qvxgame::CBaseObject {
 public:
  explicit CBaseMiniGame(qvxgame::CGameCore* core);
  ~CBaseMiniGame() override;
  CBaseMiniGame(const CBaseMiniGame&) = delete;
  CBaseMiniGame& operator=(const CBaseMiniGame&) = delete;

  using qvxgame::CBaseObject::Load;
  // LoadFlags := flags, then every owned object loads; false when one failed.
  int Load(int flags) override;
  long Render() override { return 0; }
  long Update(float, qvxgame::CMouseCursor*) override { return 0; }
  // The button form's resources.
  void Release(int flags = 0) override;
  // Nothing to drop: the frame keeps its objects until it goes.
  int UnLoad(int) override {
    Loaded = 0;
    return 1;
  }

  virtual int IsExclusive() const { return 1; }
  // Whether the closed game was solved, and whether it silences the scene's
  // ambient sounds while it runs.
  virtual bool IsWon() const { return false; }
  virtual bool StopsSceneSounds() const { return false; }
  // The rules hint's "do not show again" box turns the profile's tips off.
  virtual void OnClose();
  // Button form, rules hint, then the overlay over everything. 0.
  virtual long RenderUI();
  // The overlay model and the button form of "file". An engine result.
  virtual long LoadWindow(const std::wstring& file);
  // Overlay fades, buttons and the rules hint. 0.
  virtual long UpdateUI(float dt, qvxgame::CMouseCursor* cursor);
  // The button layout chosen by ButtonsType. Always 0.
  virtual long Init(int options);
  // The frame opens: the overlay is opaque and starts fading out.
  virtual long Start();
  virtual void ReLoadTexts();

  // Closed, and the fade-out back to the opaque overlay has ended.
  bool IsClosed() const { return Closed != 0 && State == MGS_ACTIVE; }
  // Starts the fade-out; a frame without an overlay has nothing to fade
  // and is closed at once.
  virtual void Close();
  bool IsLoaded() const { return Loaded != 0; }
  int ReInit() { return 0; }

  int Loaded = 0;
  int LoadFlags = 3;
  int ModelFlags = 8;
  int Closed = 0;
  int HintEnabled = 1;
  int State = MGS_ACTIVE;
  int ButtonsType = 0;
  float OverlayAlpha = 1.0f;
  qvxgame::CStaticObject3D* Overlay = nullptr;
  qvxgame::CGUIForm* Menu = nullptr;
  qvxgame::CGUIBaseObject* BClose = nullptr;
  qvxgame::CGUIBaseObject* BSkip = nullptr;
  qvxgame::CGUIBaseObject* BHint = nullptr;

 protected:
  // The rules hint: the hint-menu entry named after the frame.
  std::wstring RulesHintName() const { return GetName() + L"_Hint_01"; }
  void ShowRulesHint();

  // The mini-game hint box the frame shows its rules in. Each does nothing
  // (and answers 0) while the game has no such box.
  virtual bool HasHintBox();
  virtual bool HintBoxSelect(const std::wstring& name);
  virtual void HintBoxShowRules();
  virtual long HintBoxUpdate(float dt, qvxgame::CMouseCursor* cursor);
  virtual bool HintBoxGetCheck();
  virtual void HintBoxClose(int all, float delay);
  virtual void HintBoxRender();
  // The render system's depth test for the frame's flat drawing.
  virtual void SetDepthTest(int on);

  CMemControl Owned;
};
