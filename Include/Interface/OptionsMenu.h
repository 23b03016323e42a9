#pragma once
// The options (state 2), over the main menu or over the paused game: the
// three volumes and the system cursor take effect at once; full screen, the
// resolution and the wide interface are collected and turned into a display
// change request on Apply.
#include <string>
#include <vector>

#include "Interface/InterfaceForm.h"
#include "qvxcore/RenderSystem.h"

namespace qvxgame {
class CGUICheckBox;
class CGUISlider;
}  // namespace qvxgame

class COptionsMenu : public CInterfaceForm {
 public:
  COptionsMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  long LoadProperty(const TiXmlElement* element, int flags) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void UnPause() override;
  void ReLoadTexts() override;
  void UpdateAnimation(float dt) override;

  // Brings the controls in line with the choices.
  virtual void UpdateControls();
  // In game (from the pause menu) it rises from below and returns there.
  virtual void Show(bool inGame);
  void Show() override;
  // Starts the closing and writes the volumes to "game.ini".
  virtual void Close(bool inGame);
  void Close() override;

  // "%i X %i".
  static std::wstring FormatResolution(int width, int height);
  // The state Apply asks for: a full display change, an interface-only
  // change for the wide flag alone, or straight back.
  static int RequestedState(const qvxcore::SDevInitParams& current, const qvxcore::SDevInitParams& requested,
                            int returnState);
  // The device parameters Apply requests for the controls' choices; a mode
  // index outside the list, an empty list or a mode without refresh rates
  // keep the current size and rate.
  static qvxcore::SDevInitParams RequestedParams(const qvxcore::SDevInitParams& current, int fullScreen, int wide,
                                                 int modeIndex);

  static void CmdApply(qvxgame::CGUIBaseObject* object, int index);
  static void CmdCancel(qvxgame::CGUIBaseObject* object, int index);
  static void CmdCredits(qvxgame::CGUIBaseObject* object, int index);
  static void CmdLeft(qvxgame::CGUIBaseObject* object, int index);
  static void CmdRight(qvxgame::CGUIBaseObject* object, int index);
  static void CmdFullDisabled(qvxgame::CGUIBaseObject* object, int index);

 protected:
  void ShowResolution();
  static void Cancel(int state);

  qvxgame::CGUISlider* mMusikSlider = nullptr;
  qvxgame::CGUISlider* mSoundSlider = nullptr;
  qvxgame::CGUISlider* mEffectSlider = nullptr;
  qvxgame::CGUIBaseObject* mResolutionLabel = nullptr;
  qvxgame::CGUICheckBox* mFullCheck = nullptr;
  qvxgame::CGUICheckBox* mCursorCheck = nullptr;
  qvxgame::CGUICheckBox* mWideCheck = nullptr;
  qvxgame::CGUIBaseObject* mLeft = nullptr;
  qvxgame::CGUIBaseObject* mRight = nullptr;
  SFormMotion mMenuMotion;
  SFormMotion mGameMotion;
};

extern COptionsMenu* mOptionsMenu;
// Kept between openings.
extern std::vector<std::wstring> mResolutionNames;
extern int mResolutionIndex;
extern int mFullScreenChoice;
extern int mWideChoice;
extern int mCursorAtOpen;
