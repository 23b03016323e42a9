/*
 * Drives the title screen, from the click-to-start picture through the intro clip to the working
 * menu. Loading builds the models, effects and clip; after that one clock, mVideoTime, decides
 * what UpdateStartScreen advances and how strongly Render draws each layer. Update deals with
 * input separately and gives the whole frame to an open overlay before the form's own buttons see
 * it. Button clicks arrive as static script commands, which mostly set the next game state or show
 * an overlay. ResetStartScreen has to run before the start sequence is played, because it sets the
 * phase and the timers.
 */
#include "Interface/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "AppConfig.h"
#include "GameStates.h"
#include "Globals.h"
#include "Helpers.h"
#include "Interface/BonusDisableMenu.h"
#include "Interface/ExtrasMenu.h"
#include "Interface/FormHooks.h"
#include "Interface/NoSoundMenu.h"
#include "Interface/PlayMenu.h"
#include "Interface/UserDestroyMenu.h"
#include "Interface/WinMenu.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Objects/ROListopad.h"
#include "Objects/ROLuchi.h"
#include "ParticleEngine/ParticleEffect.h"
#include "Platform/Text.h"
#include "Platform/WebAddress.h"
#include "TiXml/TiXml.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/ScriptFunctions.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/VideoObject3D.h"

// The static commands and the player-name hook have no object of their own, so they reach the form
// through this pointer and test it for null first.
CMainMenu* mMainMenu = nullptr;

namespace {

bool SameName(const std::wstring& a, const wchar_t* b) { return platform::EqualsNoCase(a, b); }

constexpr const wchar_t* kModelFile = L"Q_MM.QVXM";
constexpr const wchar_t* kLineTexture = L"MM_Start_Screenline.tga";
// ReInit moves these with the window layout. A button the form does not have is skipped there, so
// the list may name more than a layout holds.
constexpr const wchar_t* kButtons[] = {L"B_play",   L"B_options",   L"B_quit", L"B_changePlayer",
                                       L"B_extras", L"B_moregames", L"B_guide"};
// The button each button effect belongs to, in EButtonEffect order.
constexpr const wchar_t* kEffectButtons[] = {L"B_play", L"B_options", L"B_quit", L"B_changePlayer"};
// Used for the form and for all its pieces; the flags argument that Load receives is ignored.
constexpr int kLoadFlags = 11;
// Texture-stage state of the texture transform flags.
constexpr int kTextureTransformFlags = 24;

void UpdatePlayerNameHook() {
  // The hook table stores a plain function pointer, so this free function forwards to the form,
  // and does nothing while there is no form.
  if (mMainMenu) mMainMenu->UpdatePlayerName();
}

// A piece that failed to load stays null and is simply not drawn, so the drawing code goes through
// this helper and RenderModel instead of testing each model.
void SetModelAlpha(qvxgame::CStaticObject3D* m, float a) {
  if (m) m->SetAlpha(a);
}
void RenderModel(qvxgame::CStaticObject3D* m) {
  if (m) m->Render();
}

}  // namespace

CMainMenu::CMainMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : qvxgame::CGUIForm(core, parent) {
  // Without a core or a script engine no command is registered, but the name hook below is still
  // installed.
  if (core && core->GetScript()) {
    qvxgame::CScriptFunctions* s = core->GetScript();
    s->AddCommand(L"MainBCPlay", &CMainMenu::CmdPlay);
    s->AddCommand(L"MainBCChange", &CMainMenu::CmdChange);
    s->AddCommand(L"MainBCOptions", &CMainMenu::CmdOptions);
    s->AddCommand(L"MainBCExtras", &CMainMenu::CmdExtras);
    s->AddCommand(L"MainBCExit", &CMainMenu::CmdExit);
    s->AddCommand(L"MainBCMoreGames", &CMainMenu::CmdMoreGames);
    s->AddCommand(L"MainBCGuide", &CMainMenu::CmdGuide);
  }
  mFormHooks.UpdatePlayerName = &UpdatePlayerNameHook;
}

CMainMenu::~CMainMenu() {
  // The call is qualified because virtual dispatch in a destructor stops at this class anyway; it
  // frees the pieces while the members are still alive.
  CMainMenu::Release(0);
  // Cleared only if it still points at this file's function, so a hook installed later by someone
  // else survives.
  if (mFormHooks.UpdatePlayerName == &UpdatePlayerNameHook) mFormHooks.UpdatePlayerName = nullptr;
}

// Returns null when the model cannot be loaded; callers store that null and later code tests for
// it. A loaded model is set to the window's 2D layout, which the glint and the click prompt undo
// for themselves.
CMainMenu::ModelPtr CMainMenu::LoadMenuModel(const wchar_t* name) {
  auto model = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
  if (!model->LoadModel(kModelFile, name, kLoadFlags, 0)) return nullptr;
  model->SetRender2D(true);
  return model;
}

CMainMenu::EffectPtr CMainMenu::LoadMenuEffect(const wchar_t* path) {
  auto effect = std::make_unique<ParticleEngine::CParticleEffect>(GetGameCore());
  if (!effect->LoadEffect(path, 1, nullptr, kLoadFlags)) return nullptr;
  effect->SetRender2D(true);
  return effect;
}

long CMainMenu::Load(const std::wstring& file, int) {
  // A negative result ends the load before any piece is created, so the form never holds half of
  // its decorations after a failed base load.
  const long result = qvxgame::CGUIForm::Load(file, kLoadFlags);
  if (result < 0) return result;
  // Loading leaves a form drawn in the scene; the menu column, its effects and
  // chains are laid out in the window's layout (only the clip, the logo glint
  // and the start prompt below are drawn in the scene).
  SetRender2D(true);

  mVideo = std::make_unique<qvxgame::CVideoObject3D>(GetGameCore());
  if (!mVideo->CreateClip(static_cast<int>(mDesignWidth), static_cast<int>(mDesignHeight), L"Q_MM", L"Q_MM.ogv",
                          kLoadFlags)) {
    // A clip that cannot be created is dropped. The intro still takes its full time, because
    // mVideoTime is advanced by UpdateStartScreen and not by the clip.
    mVideo.reset();
  } else {
    mVideo->SetRender2D(false);
  }
  mBack = LoadMenuModel(L"S_MM_Back");
  mWideBack = LoadMenuModel(L"WS_MM_Back");
  mStartScreen = LoadMenuModel(L"S_startscreen");
  mWideStartScreen = LoadMenuModel(L"WS_startscreen");
  mStartLogo = LoadMenuModel(L"S_logo2QJ");
  mLoaderFrame = LoadMenuModel(L"S_loader_karkas");
  mLoaderAlpha = LoadMenuModel(L"Alpha_loader_shkala");
  mLoaderBar = LoadMenuModel(L"S_loader_shkala");
  mLogo = LoadMenuModel(L"S_logo2QJ");
  mGlint = LoadMenuModel(L"S_logo2BlikQJ");
  if (mGlint) {
    // Each part of the glint mesh needs the two-texture setting, since RenderGlint slides the
    // second texture across it.
    for (auto& part : mGlint->GetMesh()->Parts()) {
      part.renderSetting = L"MT_TEXTURE_ALPHA_SMOOTH_SECONDTEX_MULTALPHA";
      part.texture2 = kLineTexture;
    }
    mGlint->SetRender2D(false);
  }

  TiXmlDocument doc(L"Data\\Interface\\main_menu_anim.xml");
  const TiXmlElement* root = doc.LoadFile() ? doc.RootElement() : nullptr;
  // Without a readable file whose root is Objects, the load ends here with 1. The chains, candles
  // and button effects below then stay null, and Render tests for that.
  if (!root || !SameName(root->ValueUtf8(), L"Objects")) return result < 0 ? result : 1;

  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const std::wstring kind = e->ValueUtf8();
    const TiXmlElement* props = e->FirstChildElementUpper(L"Properties");
    if (!props) continue;
    // Elements beyond the limit match neither branch and are ignored.
    if (SameName(kind, L"Puh") && mLeaves.size() < kMaxLeaves) {
      auto leaves = std::make_unique<CROListopad>(GetGameCore());
      // Only leaves that loaded are kept, and the rays below follow the same rule, so both lists
      // hold no null and can be walked without a test.
      if (leaves->Load(props, kModelFile, kLoadFlags) >= 0) mLeaves.push_back(std::move(leaves));
    } else if (SameName(kind, L"Blick") && mRays.size() < kMaxRays) {
      auto rays = std::make_unique<CROLuchi>(GetGameCore());
      if (rays->Load(props, kModelFile, kLoadFlags) >= 0) mRays.push_back(std::move(rays));
    }
  }
  mChain1 = LoadMenuModel(L"S_cepi1");
  mChain2 = LoadMenuModel(L"S_cepi2");
  mCandles = LoadMenuEffect(L"Data\\Particles\\Q_MM_svechi");
  mSparkles = LoadMenuEffect(L"Data\\Particles\\Q_MM_bliki");
  mSparks = LoadMenuEffect(L"Data\\Particles\\Q_MM_iskri");
  mClickPrompt = LoadMenuModel(L"S_textClick");

  qvxcore::CRenderSystem* render = GetGameCore() ? GetGameCore()->GetRender() : nullptr;
  // The tests run from left to right, so the texture is requested only when there is a render
  // system, and an empty texture counts as a failure too.
  if (!render || render->LoadTexture(kLineTexture, mLineTexture, 1, 0) < 0 || mLineTexture.IsEmpty()) {
    qvxcore::InitError(L"Start_Screen_line.tga");
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    // The glint's texture is the one the menu cannot do without: the load
    // fails, so start-up stops with a clear entry.
    return qvxcore::RS_FAIL;
  }
  mButtonEffects[FX_PLAY] = LoadMenuEffect(L"Data\\Particles\\Q_MM_playButton");
  mButtonEffects[FX_OPTIONS] = LoadMenuEffect(L"Data\\Particles\\Q_MM_optionsButton");
  mButtonEffects[FX_EXIT] = LoadMenuEffect(L"Data\\Particles\\Q_MM_exitButton");
  mButtonEffects[FX_CHANGE_PLAYER] = LoadMenuEffect(L"Data\\Particles\\Q_MM_changePlayerButton");
  // Runs after the pieces exist, because it shifts them by the change in layout offset. A piece
  // loaded later would miss that first shift and stand apart from the rest.
  ReInit();
  return result;
}

long CMainMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = qvxgame::CGUIForm::LoadProperty(element, flags);
  // The button is looked up after the base has read the properties and is then hidden and
  // disabled. While hidden it does not count in ChainToDraw.
  if (auto* guide = GetChild(L"B_guide")) {
    guide->SetVisible(0);
    guide->SetEnable(0);
  }
  return result;
}

// Puts the sequence back to phase 1, waiting for a click. The glint timer starts at 1.5 and falls
// by 0.2 a second, so the first glint, drawn below 1, comes 2.5 seconds after the decorations
// begin to move.
void CMainMenu::ResetStartScreen() {
  if (auto* more = GetChild(L"B_moregames")) {
    more->SetVisible(0);
    more->SetEnable(0);
  }
  if (mVideo) mVideo->SetAlpha(1.0f);
  mVideoTime = 0.0f;
  mStartPhase = 1;
  mElapsed = 0.0f;
  mFirstFrame = 0;
  mGlintTimer = 1.5f;
  mFadeTimer = 0.0f;
}

bool CMainMenu::LeftPressed() const {
  qvxgame::CGameCore* core = GetGameCore();
  return core && core->GetInput() && core->GetInput()->IsButton(0, qvxcore::INPUT_PRESSED);
}

// Returns 1 while the start picture, the fade or the intro still runs, and 0 once the menu
// decorations are moving. mStartPhase goes from 1 (waiting) to 2 (fading) to 0 (finished).
int CMainMenu::UpdateStartScreen(float dt, qvxgame::CMouseCursor* cursor) {
  // The no-sound notice holds everything: neither the phase nor the clock moves until it is
  // closed.
  if (mNoSoundMenu && mNoSoundMenu->GetVisible()) {
    mNoSoundMenu->Update(dt, cursor);
    return 1;
  }
  // The frame after the starting click counts as zero time, so a long frame spent starting the
  // clip and its sound does not cut into the fade.
  if (mFirstFrame) {
    mFirstFrame = 0;
    dt = 0.0f;
  }
  qvxgame::CGameSoundSystem* sound = SoundOf(GetGameCore());
  if (mStartPhase == 1) {
    mElapsed += dt;
    // Clicks in the first half second are ignored, so a press left over from before cannot skip
    // the start screen.
    if (LeftPressed() && mElapsed > 0.5f) {
      mStartPhase = 2;
      if (mVideo) mVideo->Play(0.0f);
      if (sound) sound->PlaySound(L"Q_MM", 0.0f, 1);
      mFirstFrame = 1;
    }
    // Phase 1 returns even on the frame of the click; the fade and the clip begin to advance on
    // the next call.
    return 1;
  }
  // The clip already plays during the phase 2 fade, although mVideoTime stands still until that
  // fade is over.
  if (mVideoTime < kIntroLength) {
    if (mVideo) mVideo->Update(dt, nullptr);
    // The intro can be skipped only when a player name exists, so a new player sees it whole.
    if (!mCurrentUser.Name.empty() && LeftPressed() && !mFirstFrame) {
      mVideoStop = 0;
      // Set past the intro so that the nested calls below cannot enter this block again; the
      // recursion is one level deep.
      mVideoTime = kIntroLength + 1.0f;
      if (sound) sound->StopSound(L"Q_MM", 1.0f);
      // Ten steps of 0.1 carry the menu forward by one second. In phase 0 the clock goes from
      // kIntroLength + 1 to about kIntroLength + 2, where MenuFade gives about 0.67, so the menu
      // appears at once.
      for (int i = 0; i < 10; ++i) UpdateStartScreen(0.1f, cursor);
    }
  }
  if (mStartPhase == 2) {
    mFadeTimer += dt;
    if (!(mFadeTimer > 1.0f)) return 1;
    mStartPhase = 0;
    // The start pictures are not drawn in phase 0, so their resources are unloaded here while the
    // objects themselves stay.
    for (auto* m : {mStartScreen.get(), mWideStartScreen.get(), mStartLogo.get(), mLoaderFrame.get(),
                    mLoaderAlpha.get(), mLoaderBar.get()})
      if (m) m->UnLoad(2);
  }
  mVideoTime += dt;
  // The loops start in two stages, wind and noise on one frame and the music on the next. Nothing
  // starts while a game is about to open.
  if (mVideoTime > kAmbienceTime && mNextGameState != GS_GAME && sound) {
    if (mAmbienceStage == 0) {
      sound->PlayLoop(L"AS_Wind_in_MM", 1.0f, 0);
      sound->PlayLoop(L"AS_Noise_MM", 1.0f, 0);
      mAmbienceStage = 1;
    } else if (mAmbienceStage == 1) {
      sound->PlayLoop(L"MainMenu", 0.0f, 0);
      mAmbienceStage = 2;
    }
  }
  // mVideoStop makes sure the clip is stopped once and not on each frame after the intro.
  if (mVideoStop == 0 && mVideoTime > kIntroLength) {
    if (mVideo) mVideo->Stop(0);
    mVideoStop = 1;
  }
  if (!(mVideoTime > kDecorationTime)) return 1;
  mGlintTimer -= 0.2f * dt;
  // A glint sweeps while the timer is below 1, which takes 5 seconds. With RandomUnit at 0.5 the
  // timer restarts at 1.6, so 3 seconds pass before the next sweep.
  if (mGlintTimer < 0.0f) mGlintTimer = 1.0f + 1.2f * RandomUnit();
  for (auto& fx : mButtonEffects)
    if (fx) fx->Update(dt, nullptr);
  for (auto& l : mLeaves) l->Update(dt, nullptr);
  for (auto& r : mRays) r->Update(dt, nullptr);
  for (auto* fx : {mCandles.get(), mSparkles.get(), mSparks.get()})
    if (fx) fx->Update(dt, nullptr);
  return 0;
}

// Prepares the menu each time it is entered. Resetting the ambience stage makes UpdateStartScreen
// start the sound loops again.
void CMainMenu::Open() {
  ClearState();
  UpdatePlayerName();
  if (mPlayMenu) mPlayMenu->SetVisible(0);
  if (mCurrentUser.MainStoryCompleted == 1) {
    // Both overlays are shown together; Update checks the win menu first, so the play menu gets no
    // input until the win menu is closed.
    if (mWinMenu) mWinMenu->Show();
    if (mPlayMenu) mPlayMenu->Show();
  }
  mAmbienceStage = 0;
  // The sound check is made on the first opening, so the notice does not return on each visit to
  // the menu.
  if (mFirstOpen) {
    mFirstOpen = false;
    qvxgame::CGameSoundSystem* sound = SoundOf(GetGameCore());
    if (mNoSoundMenu && sound && sound->IsNoSound()) mNoSoundMenu->Show();
  }
}

void CMainMenu::ResetButtons() { ClearState(); }

void CMainMenu::UpdatePlayerName() {
  if (auto* name = GetChild(L"NameUser")) name->SetText(mCurrentUser.Name);
  // Without a player name the greeting is hidden, as there is nobody to greet.
  if (auto* hello = GetChild(L"Privet")) hello->SetVisible(mCurrentUser.Name.empty() ? 0 : 1);
}

void CMainMenu::ReLoadTexts() {
  qvxgame::CGUIForm::ReLoadTexts();
  // The name comes from the user data and not from the text tables, so it is written again after
  // the base has reloaded its texts.
  UpdatePlayerName();
}

long CMainMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  // The order is the priority for input: the first visible overlay takes the frame, and the form's
  // buttons below it do not react.
  CInterfaceForm* overlays[] = {mExtrasMenu, mWinMenu, mPlayMenu, mBonusDisableMenu};
  for (CInterfaceForm* overlay : overlays) {
    if (overlay && overlay->GetVisible()) {
      overlay->Update(dt, cursor);
      return 0;
    }
  }
  if (mUserDestroyMenu && mUserDestroyMenu->GetVisible()) {
    mUserDestroyMenu->Update(dt, cursor);
    // The file is deleted once the dialog has closed during its own update. If more bad files
    // remain, the next frame shows the dialog for the next one.
    if (!mUserDestroyMenu->GetVisible() && mUserManager) mUserManager->DeleteFirstBadFile();
    return 0;
  }
  if (mUserDestroyMenu && mUserManager && mUserManager->HasBadFiles())
    mUserDestroyMenu->Show(mUserManager->GetFirstBadFile());
  return qvxgame::CGUIForm::Update(dt, cursor);
}

// Rises from 0 at kIntroLength + 1 to 1 at kIntroLength + 2.5. At kIntroLength + 1.75 the clamped
// t is 0.5, and so is the result.
float CMainMenu::MenuFade(float v) {
  const float t = std::clamp(1.0f - (v - (kIntroLength + 1.0f)) / 1.5f, 0.0f, 1.0f);
  return 1.0f - t;
}

// Picks the chain by how many of the lower buttons are visible: one gives the first, two the
// second, and none or all three give no chain.
int CMainMenu::ChainToDraw() const {
  int visible = 0;
  for (const wchar_t* name : {L"B_extras", L"B_moregames", L"B_guide"})
    if (auto* b = GetChild(name); b && b->GetVisible()) ++visible;
  return visible == 1 ? 1 : visible == 2 ? 2 : 0;
}

void CMainMenu::RenderGlint() {
  qvxcore::CRenderSystem* render = GetGameCore() ? GetGameCore()->GetRender() : nullptr;
  if (!mGlint || !render) return;
  // Stage 1 reads the line texture through the first coordinate set,
  // shifted along u by the glint timer.
  qvxmath::Mat4 shift;
  qvxmath::Mat4Identity(shift);
  // With this matrix u becomes half of itself plus the timer: u = 0.2 and a timer of 0.4 give 0.5.
  // As the timer falls, the line moves across the logo.
  shift(0, 0) = 0.5f;
  shift(2, 0) = mGlintTimer;
  render->SetTexture(1, mLineTexture);
  render->SetTextureStageState(0, kTextureTransformFlags, 2);
  render->SetTextureStageState(1, kTextureTransformFlags, 2);
  render->SetTransform(qvxcore::TS_TEXTURE0, shift);
  render->SetTransform(qvxcore::TS_TEXTURE1, shift);
  for (int i = 0; i < 3; ++i) mGlint->Render();
  qvxmath::Mat4 identity;
  qvxmath::Mat4Identity(identity);
  // Stage 0 gets its identity matrix back and stage 1 loses the line texture, otherwise models
  // drawn next would be shifted or streaked as well.
  render->SetTransform(qvxcore::TS_TEXTURE0, identity);
  render->SetTextureStageState(0, kTextureTransformFlags, 0);
  render->SetTextureStageState(1, kTextureTransformFlags, 1);
  render->SetTexture(1, nullptr);
}

long CMainMenu::Render() {
  const float v = mVideoTime;
  const float L = kIntroLength;
  RenderModel(mBack.get());
  RenderModel(mWideBack.get());
  for (auto* fx : {mCandles.get(), mSparkles.get(), mSparks.get()})
    if (fx) fx->Render();
  for (auto& l : mLeaves) l->Render();

  if (mLogo) {
    // The logo fades in over the last second of the intro: at kIntroLength - 0.25 its alpha is
    // 0.75.
    mLogo->SetAlpha(std::clamp(v - (L - 1.0f), 0.0f, 1.0f));
    mLogo->Render();
    // For one second after the intro an overlay of the logo flares up and dies down, with a peak
    // of 1 after half a second.
    if (v - L > 0.0f && v - L < 1.0f) mLogo->RenderAsOverlay(std::sin(3.1415927f * (v - L)));
  }
  if (mGlintTimer < 1.0f) RenderGlint();

  const float m = MenuFade(v);
  // The menu fade is set anew on each frame, before the form is drawn, so these children follow
  // the clock.
  for (const wchar_t* name : {L"Panel", L"B_options", L"B_play", L"B_quit", L"B_changePlayer", L"B_extras",
                              L"B_moregames", L"B_guide", L"NameUser"})
    if (auto* c = GetChild(name)) c->SetAlpha(m);
  SetModelAlpha(mChain1.get(), m);
  SetModelAlpha(mChain2.get(), m);
  for (int i = 0; i < FX_COUNT; ++i) {
    if (!mButtonEffects[i]) continue;
    auto* button = GetChild(kEffectButtons[i]);
    // An effect shows only while the mouse is over its own button; an absent button hides it.
    mButtonEffects[i]->SetVisible(button && button->IsHover() ? 1 : 0);
  }
  const int chain = ChainToDraw();
  if (chain == 1) RenderModel(mChain1.get());
  if (chain == 2) RenderModel(mChain2.get());

  qvxgame::CGUIForm::Render();
  for (auto& r : mRays) r->Render();
  for (auto& fx : mButtonEffects)
    if (fx) fx->Render();

  // The clip is drawn after the menu and so covers it. In its last second it turns transparent and
  // uncovers what lies below: at kIntroLength - 0.3 its alpha is 0.3.
  if (mVideo && v < L) {
    mVideo->SetAlpha(std::clamp(L - v, 0.0f, 1.0f));
    mVideo->Render();
  }
  if (mStartPhase == 1 || mStartPhase == 2) {
    // mFadeTimer stays 0 in phase 1, so the start picture is opaque until the click and then fades
    // within a second.
    const float s = std::max(0.0f, 1.0f - mFadeTimer);
    for (auto* model : {mStartScreen.get(), mWideStartScreen.get(), mStartLogo.get(), mLoaderFrame.get(),
                        mLoaderAlpha.get(), mLoaderBar.get()}) {
      SetModelAlpha(model, s);
      RenderModel(model);
    }
    if (mClickPrompt) {
      mClickPrompt->SetAlpha(std::min(mElapsed, 1.0f) * s);
      // The prompt pulses only at the top of the sine wave. Below 0.5 the scale stays 1, and at
      // the peak it is 1 + 0.5 * 2 * 0.2 = 1.2.
      const float scale = 1.0f + std::max(0.0f, (std::sin(3.0f * mElapsed) - 0.5f) * 2.0f * 0.2f);
      mClickPrompt->SetScaleX(scale);
      mClickPrompt->SetScaleZ(scale);
      // LoadMenuModel puts models into the window layout, so the prompt is switched to the scene
      // before it is drawn.
      mClickPrompt->SetRender2D(false);
      mClickPrompt->Render();
    }
  }
  // Overlays come last, to lie above the menu and the start picture.
  if (mExtrasMenu && mExtrasMenu->GetVisible()) mExtrasMenu->Render();
  if (mPlayMenu && mPlayMenu->GetVisible()) mPlayMenu->Render();
  if (mWinMenu && mWinMenu->GetVisible() && v > kAmbienceTime) mWinMenu->Render();
  if (mUserDestroyMenu && mUserDestroyMenu->GetVisible()) mUserDestroyMenu->Render();
  if (mBonusDisableMenu && mBonusDisableMenu->GetVisible()) mBonusDisableMenu->Render();
  if (mNoSoundMenu && mNoSoundMenu->GetVisible()) mNoSoundMenu->Render();
  return 0;
}

void CMainMenu::ReInit() {
  const float wide = (mRenderSys ? mRenderSys->GetWideKoefY() : 1.0f);
  mPrevLayoutOffset = mLayoutOffset;
  // Half of the height above 768, negated, with the height capped at 960: 768 gives 0, and 960 or
  // more gives -96.
  mLayoutOffset = (std::min(960.0f, wide * mHeight2D) - 768.0f) * -0.5f;
  // Pieces are moved by the difference from the last offset. A repeated call at the same size
  // gives 0 and moves nothing, so positions do not drift.
  const float d = mLayoutOffset - mPrevLayoutOffset;
  if (d != 0.0f) {
    if (auto* c = GetChild(L"Panel")) c->AddPositionZ3D(d);
    for (const wchar_t* name : kButtons)
      if (auto* c = GetChild(name)) c->AddPositionZ3D(d);
    for (auto& fx : mButtonEffects)
      if (fx) fx->AddPositionZ3D(d);
    // The greeting goes with the name it greets: left behind, "Welcome,"
    // would stand apart from the player's name on every taller layout.
    for (const wchar_t* name : {L"NameUser", L"Privet"})
      if (auto* c = GetChild(name)) c->AddPositionZ3D(d);
    if (mChain1) mChain1->AddPositionZ3D(d);
    if (mChain2) mChain2->AddPositionZ3D(d);
    for (auto& r : mRays) r->AddPositionZ3D(d);
  }
  qvxgame::CGUIForm::ReInit();
}

// Passes the unload to the pieces but keeps the objects; Release is the one that destroys them.
int CMainMenu::UnLoad(int flags) {
  for (auto* m : {mBack.get(), mWideBack.get(), mStartScreen.get(), mWideStartScreen.get(), mStartLogo.get(),
                  mLoaderFrame.get(), mLoaderAlpha.get(), mLoaderBar.get(), mClickPrompt.get(), mLogo.get(),
                  mGlint.get(), mChain1.get(), mChain2.get()})
    if (m) m->UnLoad(flags);
  if (mVideo) mVideo->UnLoad(flags);
  for (auto& l : mLeaves) l->UnLoad(flags);
  for (auto& r : mRays) r->UnLoad(flags);
  for (auto* fx : {mCandles.get(), mSparkles.get(), mSparks.get()})
    if (fx) fx->UnLoad(flags);
  for (auto& fx : mButtonEffects)
    if (fx) fx->UnLoad(flags);
  return qvxgame::CGUIForm::UnLoad(flags);
}

void CMainMenu::Release(int flags) {
  for (auto* m : {&mBack, &mWideBack, &mStartScreen, &mWideStartScreen, &mStartLogo, &mLoaderFrame, &mLoaderAlpha,
                  &mLoaderBar, &mClickPrompt, &mLogo, &mGlint, &mChain1, &mChain2})
    m->reset();
  mLineTexture.Release();
  mVideo.reset();
  mLeaves.clear();
  mRays.clear();
  mCandles.reset();
  mSparkles.reset();
  mSparks.reset();
  for (auto& fx : mButtonEffects) fx.reset();
  qvxgame::CGUIForm::Release(flags);
}

// ---- Commands ---------------------------------------------------------------

void CMainMenu::CmdPlay(qvxgame::CGUIBaseObject*, int) {
  if (mMainMenu) mMainMenu->ResetButtons();
  // A named player goes on to the play menu; without a name the game first moves to the state
  // where one is entered.
  if (!mCurrentUser.Name.empty()) {
    if (mPlayMenu) mPlayMenu->Show();
  } else {
    mNextGameState = GS_USER_NAME_PLAY;
  }
}

void CMainMenu::CmdChange(qvxgame::CGUIBaseObject*, int) {
  if (mMainMenu) mMainMenu->ResetButtons();
  mNextGameState = mCurrentUser.Name.empty() ? GS_USER_NAME_FIRST : GS_USER_MENU;
}

void CMainMenu::CmdOptions(qvxgame::CGUIBaseObject*, int) {
  if (mMainMenu) mMainMenu->ResetButtons();
  // The return state is stored along with the next one, so the options screen knows where to go
  // back to.
  mReturnGameState = GS_MAIN_MENU;
  mNextGameState = GS_OPTIONS;
}

void CMainMenu::CmdExtras(qvxgame::CGUIBaseObject*, int) {
  if (mExtrasMenu) mExtrasMenu->Show(0);
}

void CMainMenu::CmdExit(qvxgame::CGUIBaseObject*, int) {
  if (mMainMenu) mMainMenu->ResetButtons();
  // This only records a request; the command itself does not end the game.
  mExitRequest = 2;
}

void CMainMenu::CmdMoreGames(qvxgame::CGUIBaseObject*, int) {}

void CMainMenu::CmdGuide(qvxgame::CGUIBaseObject*, int) {
  // An empty address is ignored silently, an address of the wrong kind is logged as an error, and
  // one that fails to open is logged as a warning.
  if (ConfigApp.IsGuideUrlEmpty()) return;
  const std::wstring& url = ConfigApp.GetGuideUrl();
  // Only a web address is handed on, as one argument of the opener.
  if (!platform::IsWebAddress(url)) {
    qvxcore::InitError(L"Guide address is not an http or https address: %s", url.c_str());
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return;
  }
  if (!platform::OpenWebAddress(url)) {
    qvxcore::InitError(L"Guide address could not be opened: %s", url.c_str());
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugWarning();
  }
}
