#pragma once
// The title screen and the main menu in one form. After loading the game
// shows the start screen (background, logo, a full loader bar and a pulsing
// prompt); a click plays the intro video, which ends on the menu backdrop:
// the logo fades in with a flash, ambience and music start, and the menu
// column fades in. The menu hosts the overlays that open over it: extras,
// the play choice and win message, the bonus and no-sound notices and the
// damaged-profile notice.
#include <memory>
#include <string>
#include <vector>

#include "qvxcore/Texture.h"
#include "qvxgame/GUIForm.h"

namespace qvxgame {
class CStaticObject3D;
class CVideoObject3D;
}  // namespace qvxgame
namespace ParticleEngine {
class CParticleEffect;
}
class CROListopad;
class CROLuchi;

class CMainMenu : public qvxgame::CGUIForm {
 public:
  // The intro's length and the times the menu keys on (seconds).
  static constexpr float kIntroLength = 11.7f;
  static constexpr float kAmbienceTime = 11.2f;
  static constexpr float kDecorationTime = 8.7f;
  static constexpr int kMaxLeaves = 3;
  static constexpr int kMaxRays = 8;
  enum EButtonEffect { FX_PLAY, FX_OPTIONS, FX_EXIT, FX_CHANGE_PLAYER, FX_COUNT };

  CMainMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  ~CMainMenu() override;

  using qvxgame::CGUIForm::Load;
  // The layout (always with the flags 11), the models, the intro video and
  // the decoration. Negative when the layout or the line texture of the logo
  // glint fails; 1 when the decoration file is missing (the menu works
  // without it).
  long Load(const std::wstring& file, int flags) override;
  long LoadProperty(const TiXmlElement* element, int flags) override;

  virtual void ResetStartScreen();
  // 1 while the start screen, its fade or a notice holds the menu, else 0.
  virtual int UpdateStartScreen(float dt, qvxgame::CMouseCursor* cursor);
  virtual void Open();
  virtual void ResetButtons();
  virtual void UpdatePlayerName();

  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void Release(int flags = 0) override;
  int UnLoad(int flags) override;
  void ReInit() override;
  void ReLoadTexts() override;

  // State, for the controller and tests.
  int GetStartPhase() const { return mStartPhase; }
  float GetElapsed() const { return mElapsed; }
  float GetFadeTimer() const { return mFadeTimer; }
  float GetVideoTime() const { return mVideoTime; }
  int GetAmbienceStage() const { return mAmbienceStage; }
  float GetGlintTimer() const { return mGlintTimer; }
  float GetLayoutOffset() const { return mLayoutOffset; }
  // The menu column's alpha at video time v.
  static float MenuFade(float videoTime);
  // The chain model drawn for the visible lower buttons: 0 none, 1 or 2.
  int ChainToDraw() const;
  int GetLeafCount() const { return static_cast<int>(mLeaves.size()); }
  int GetRayCount() const { return static_cast<int>(mRays.size()); }
  CROListopad* GetLeaves(int i) const { return mLeaves[static_cast<size_t>(i)].get(); }
  CROLuchi* GetRays(int i) const { return mRays[static_cast<size_t>(i)].get(); }
  qvxgame::CVideoObject3D* GetVideo() const { return mVideo.get(); }

  // Commands.
  static void CmdPlay(qvxgame::CGUIBaseObject*, int);
  static void CmdChange(qvxgame::CGUIBaseObject*, int);
  static void CmdOptions(qvxgame::CGUIBaseObject*, int);
  static void CmdExtras(qvxgame::CGUIBaseObject*, int);
  static void CmdExit(qvxgame::CGUIBaseObject*, int);
  static void CmdMoreGames(qvxgame::CGUIBaseObject*, int);
  static void CmdGuide(qvxgame::CGUIBaseObject*, int);

 private:
  using ModelPtr = std::unique_ptr<qvxgame::CStaticObject3D>;
  using EffectPtr = std::unique_ptr<ParticleEngine::CParticleEffect>;
  ModelPtr LoadMenuModel(const wchar_t* name);
  EffectPtr LoadMenuEffect(const wchar_t* path);
  bool LeftPressed() const;
  void RenderGlint();

  ModelPtr mBack, mWideBack;
  ModelPtr mStartScreen, mWideStartScreen, mStartLogo, mLoaderFrame, mLoaderAlpha, mLoaderBar, mClickPrompt;
  ModelPtr mLogo, mGlint;
  ModelPtr mChain1, mChain2;
  qvxcore::CTexture mLineTexture;
  std::unique_ptr<qvxgame::CVideoObject3D> mVideo;
  std::vector<std::unique_ptr<CROListopad>> mLeaves;
  std::vector<std::unique_ptr<CROLuchi>> mRays;
  EffectPtr mCandles, mSparkles, mSparks;
  EffectPtr mButtonEffects[FX_COUNT];

  int mStartPhase = 1;
  float mElapsed = 0.0f;
  float mFadeTimer = 0.0f;
  float mVideoTime = 0.0f;
  int mFirstFrame = 0;
  int mAmbienceStage = 0;
  int mVideoStop = 1;
  float mGlintTimer = 1.5f;
  bool mFirstOpen = true;
  float mLayoutOffset = 0.0f;
  float mPrevLayoutOffset = 0.0f;
};

extern CMainMenu* mMainMenu;
