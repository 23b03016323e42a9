/*
 * Runs the in-game panel: inventory, overlay buttons, hint and skip controls, dialog text and
 * letterbox bars. Load binds the form's children, loads models, pick areas and effects that may
 * each be missing, then calls ReInit to fit them to the screen. SetMode picks the mode that Update
 * and Render branch on, and Restart rebuilds the inventory from the user's saved items.
 * UpdateButtons turns clicks into calls on mHost, which SetEpisode or SetEpisodeHost must supply
 * first. The item records are made once and reused, with mCount telling how many are in use.
 */
#include "Interface/GamePanel.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "AppConfig.h"
#include "Globals.h"
#include "Interface/FormHooks.h"
#include "Interface/GamePanelEpisodeLink.h"
#include "Levels/SceneMode.h"
#include "Logic/EpisodeServices.h"
#include "Logic/Logic.h"
#include "Logic/UserInfo.h"
#include "ParticleEngine/ParticleEffect.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/VirtualKeys.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/DialogManager.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/ParticleSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TextManager.h"
#include "qvxgame/TriangleObject3D.h"

// The constructor does not set this pointer, and the recharge hook does nothing while it is null.
CGamePanel* mGamePanel = nullptr;

namespace {

constexpr const wchar_t* kPanelModels = L"Q_GP.qvxm";
constexpr const wchar_t* kPanelPicks = L"Q_GP.qvxt";

// Whether a model file holds the sub-object; a missing piece of the panel
// is skipped quietly or with the panel's own message.
bool HasSubObject(const std::wstring& file, const std::wstring& name) {
  // A missing file is ruled out before the reader is asked for it. Node index 0 is a valid find,
  // so the test is for a negative index.
  if (!qvxfile::DataFileExists(file)) return false;
  auto scene = qvxcore::LoadGltfFile(file, qvxfile::FT_MODEL);
  return scene && scene->FindNode(name) >= 0;
}

// A null text marks an optional piece and keeps its absence silent. The file and line recorded are
// those of this helper, so the text has to identify the piece.
void LogMissing(const wchar_t* failure) {
  if (!failure) return;
  qvxcore::InitError(L"%s", failure);
  qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
  qvxcore::AddDebugWarning();
}

// The difficulty form asks the panel for new recharge times through this.
void PanelSetRechargeTimes() {
  // The hook stays registered after the panel is gone, so the global, which the destructor clears,
  // must be tested on each call.
  if (mGamePanel) mGamePanel->SetRechargeTimes();
}

// Accepts null so that ReInit can pass pieces that failed to load without testing each one.
template <class T>
void MoveZ(T* object, float dz) {
  if (object) object->AddPositionZ3D(dz);
}

}  // namespace

CGamePanel::CGamePanel(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : qvxgame::CGUIForm(core, parent) {
  // Each list position gets its record here and keeps it for the panel's life. Release and Restart
  // drop the models inside but not the records, so code may index a list without a null test.
  for (ItemList& list : mLists)
    for (auto& record : list) record = std::make_unique<SPanelItem>();
  mLevelParticles = std::make_unique<qvxgame::CParticleSystem>(core);
  mLevelParticles->Init(0);
  mLevelGlints = std::make_unique<qvxgame::CParticleSystem>(core);
  mLevelGlints->Init(1000);
  mRegionParticles = std::make_unique<qvxgame::CParticleSystem>(core);
  mRegionParticles->Init(0);
  mRegionGlints = std::make_unique<qvxgame::CParticleSystem>(core);
  mRegionGlints->Init(1000);
  mFormHooks.SetRechargeTimes = &PanelSetRechargeTimes;
  mForEpisode = MakeEpisodePanelFor(*this);
  // This is a borrowed pointer to an object owned by mForEpisode, so it must not outlive the
  // panel.
  mEpisodePanel = mForEpisode.get();
}

// The two globals are cleared only if they still point at this panel. If a newer panel has already
// taken them over, destroying the old one leaves the new one connected.
CGamePanel::~CGamePanel() {
  Release();
  if (mGamePanel == this) mGamePanel = nullptr;
  if (mEpisodePanel == mForEpisode.get()) mEpisodePanel = nullptr;
}

// ---- seams -------------------------------------------------------------------

void CGamePanel::PlayPanelSound(const wchar_t* name) {
  // Differs from PlayInterfaceSound in the last argument alone, 1 here and 0 there. Without a
  // sound system the request is dropped.
  if (qvxgame::CGameSoundSystem* sound = SoundOf(Core())) sound->PlaySound(name, 0.0f, 1);
}

void CGamePanel::PlayInterfaceSound(const wchar_t* name) {
  if (qvxgame::CGameSoundSystem* sound = SoundOf(Core())) sound->PlaySound(name, 0.0f, 0);
}

bool CGamePanel::IsEscapeKey() const {
  qvxgame::CGameCore* core = Core();
  // mInputSys is used only when there is no core. A core whose input is null gives false rather
  // than falling back, and IsMouseButton follows the same rule.
  qvxcore::CInputSystem* input = core ? core->GetInput() : mInputSys;
  return input && input->IsVKey(qvxcore::VK_ESCAPE, qvxcore::INPUT_PRESSED);
}

bool CGamePanel::IsMouseButton(int button, int state) const {
  qvxgame::CGameCore* core = Core();
  qvxcore::CInputSystem* input = core ? core->GetInput() : mInputSys;
  return input && input->IsButton(button, state);
}

// ---- loading -------------------------------------------------------------------

std::unique_ptr<qvxgame::CStaticObject3D> CGamePanel::LoadPanelModel(const std::wstring& file, const std::wstring& name,
                                                                     int flags, const wchar_t* failure) {
  auto model = std::make_unique<qvxgame::CStaticObject3D>(Core());
  // The node is looked up before the loader runs, so a missing piece ends here as a null pointer.
  // Callers must test the result before use.
  if (!HasSubObject(file, name) || !model->LoadModel(file, name, flags, 0)) {
    LogMissing(failure);
    return nullptr;
  }
  return model;
}

std::unique_ptr<qvxgame::CTriangleObject3D> CGamePanel::LoadPickArea(const std::wstring& file, const std::wstring& name,
                                                                     const wchar_t* failure) {
  auto area = std::make_unique<qvxgame::CTriangleObject3D>(Core());
  // Works like LoadPanelModel, null result included, but with fixed load flags because pick areas
  // are all loaded the same way.
  if (!HasSubObject(file, name) || !area->LoadModel(file, name, 9, 0)) {
    LogMissing(failure);
    return nullptr;
  }
  return area;
}

std::unique_ptr<ParticleEngine::CParticleEffect> CGamePanel::LoadPanelEffect(const std::wstring& path) {
  // The effect may exist under the path as given or with .xml added, yet LoadEffect receives the
  // path without the suffix. Any failure is silent and returns null.
  if (!qvxfile::DataFileExists(path) && !qvxfile::DataFileExists(path + L".xml")) return nullptr;
  auto effect = std::make_unique<ParticleEngine::CParticleEffect>(Core());
  if (!effect->LoadEffect(path, 0, nullptr, 11)) return nullptr;
  return effect;
}

qvxgame::CGUILabel* CGamePanel::Label(const wchar_t* name) const {
  // The cast gives null both when the child is missing and when it is not a label, so one null
  // test covers both cases.
  return dynamic_cast<qvxgame::CGUILabel*>(GetChild(name));
}

std::wstring CGamePanel::Text(const qvxgame::SInitInfoKeyText& key) const {
  qvxgame::CGameCore* core = Core();
  qvxgame::CTextManager* texts = core ? core->GetTextManager() : mTextManager;
  // Without a text manager the caller gets an empty string, not a failure.
  return texts ? texts->GetText(key) : std::wstring();
}

// These pointers are borrowed from the form's children. They have to be bound again after each
// form load, and Release nulls them before the base class releases the form.
void CGamePanel::BindChildren() {
  mPodlojka = GetChild(L"gp_podlojka");
  mPodlojka2 = GetChild(L"gp_podlojka2");
  mPodlojkaNiz = GetChild(L"gp_podlojka_niz");
  mLeftSide = GetChild(L"gp_left_side");
  mRightSide = GetChild(L"gp_right_side");
  mVerh = GetChild(L"gp_verh");
  mBDnevnik = GetChild(L"BDnevnik");
  mBMap = GetChild(L"BMap");
  mBDnevnikClose = GetChild(L"BDnevnikClose");
  mBRight = GetChild(L"BRight");
  mBLeft = GetChild(L"BLeft");
  mBMenu = GetChild(L"BMenu");
  mBHint = GetChild(L"BHint");
  mBSkip = GetChild(L"BSkip");
  mBSkipDialog = GetChild(L"BSkipDialog");
  // The guide setting is read only at this point, so changing it later has no effect on the button
  // until the panel is loaded again.
  mBStrategy = ConfigApp.GetGuideOn() ? GetChild(L"BStrategy") : nullptr;
  mBSvitok = GetChild(L"B_svitok");
  mBSvitokClose = GetChild(L"B_svitokClose");
  mLOstalos = Label(L"LOstalos");
  mLOstalosUse = Label(L"LOstalosUse");
  mLInventory = Label(L"LInventory");
  mLTipsMiniGame = Label(L"LTipsMiniGame");
  mLTextMiniGame = Label(L"LTextMiniGame");
  mLTextDialog = Label(L"LTextDialog");
  mLGhost = Label(L"LGhost");
  mLGhost2 = Label(L"LGhost2");
  mLMoveText = Label(L"L_MoveText");
  // Keeps the counter texts as they came with the form, apart from what the labels show later.
  // ReLoadTexts must take them again, or the counters would go on using the old language.
  mOstalosBase = mLOstalos ? mLOstalos->GetText() : std::wstring();
  mOstalosUseBase = mLOstalosUse ? mLOstalosUse->GetText() : std::wstring();
}

// Only a failure of the form itself makes Load fail. The pieces loaded after it may be null, and
// the rest of the class tests for that. Releasing first matters because the frame lists are
// appended to and would otherwise hold two sets after a second load.
long CGamePanel::Load(const std::wstring& file, int flags) {
  Release();
  if (qvxgame::CGUIForm::Load(file, flags) < 0) {
    qvxcore::InitError(L"Init form game panel");
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return kLoadFailed;
  }
  // Releasing takes a form out of the 2D layout, and its controls are made
  // in their form's mode: the panel's controls pick with the 2D cursor.
  SetRender2D(true);
  BindChildren();

  // The null failure text makes these button pieces optional: if one is absent, nothing is logged.
  mHintDis = LoadPanelModel(kPanelModels, L"B_hint_dis", 11, nullptr);
  mHintDef = LoadPanelModel(kPanelModels, L"B_hint_def", 11, nullptr);
  mAlphaHint = LoadPanelModel(kPanelModels, L"Alpha_hint", 11, nullptr);
  mSkipDis = LoadPanelModel(kPanelModels, L"B_skip_dis", 11, nullptr);
  mSkipDef = LoadPanelModel(kPanelModels, L"B_skip_def", 11, nullptr);
  mAlphaSkip = LoadPanelModel(kPanelModels, L"Alpha_skip", 11, nullptr);
  if (mHintDef) mHintDef->SetPositionY3D(800.0f);
  if (mAlphaHint) {
    mAlphaHint->SetPositionY3D(805.0f);
    mAlphaHint->SetRender2D(false);
  }
  if (mSkipDef) mSkipDef->SetPositionY3D(900.0f);
  if (mAlphaSkip) {
    mAlphaSkip->SetPositionY3D(905.0f);
    mAlphaSkip->SetRender2D(false);
  }

  mScreenDimmer = LoadPanelModel(kPanelModels, L"Alpha_ekran", 11, L"Load game panel Alpha_ekran");
  if (mScreenDimmer) {
    // The three other dimmers reuse the mesh and transform already loaded instead of reading the
    // file again. They are separate objects, so each can have its own alpha. If the screen dimmer
    // failed to load, all three stay null.
    for (auto* copy : {&mBackDimmer, &mLevelDimmer, &mRegionDimmer}) {
      *copy = std::make_unique<qvxgame::CStaticObject3D>(Core());
      *(*copy)->GetMesh() = *mScreenDimmer->GetMesh();
      (*copy)->SetTransformFromMatrix(mScreenDimmer->GetTempMatrix());
    }
  }
  mHoleOverlay = LoadPanelModel(kPanelModels, L"Dirka", 11, L"Load game panel Dirka");

  // Slot geometry is fixed: slot k at (-246 + 82k, 0, -340).
  for (int k = 1; k <= kJournalFrames; ++k) {
    wchar_t name[32];
    // The number is padded to two digits, so k = 3 asks for O_DnevnikAnim_03.
    std::swprintf(name, 32, L"O_DnevnikAnim_%.2d", k);
    // A missing frame is stored as null, not skipped, so frame k stays at index k - 1.
    mJournalFrames.push_back(LoadPanelModel(kPanelModels, name, 11, nullptr));
  }
  for (int k = 1; k <= kLibraryFrames; ++k) {
    wchar_t name[32];
    std::swprintf(name, 32, L"O_svitok_%.2d", k);
    mLibraryFrames.push_back(LoadPanelModel(kPanelModels, name, 11, nullptr));
  }
  mJournalCloseSel = LoadPanelModel(kPanelModels, L"B_dnevnikClose_sel", 11, nullptr);

  mPanel02 = LoadPickArea(kPanelPicks, L"Kursor_panel_02_T", L"Load game panel Kursor_panel_T");
  mPanel03 = LoadPickArea(kPanelPicks, L"Kursor_panel_03_T", L"Load game panel Kursor_panel_T");
  mPanelLeft = LoadPickArea(kPanelPicks, L"Kursor_panel_01left_T", L"Load game panel TPanelButtonLeft");
  mPanelRight = LoadPickArea(kPanelPicks, L"Kursor_panel_01right_T", L"Load game panel TPanelButtonRight");

  for (int i = 0; i < 8; ++i) {
    wchar_t name[32];
    // The label names count from 1 while the array counts from 0: entry 0 takes L_Hog_L1 and entry
    // 7 takes L_Hog_L8.
    std::swprintf(name, 32, L"L_Hog_L%i", i + 1);
    mHog[i].Label = Label(name);
  }

  // The same overlay is loaded twice so that the morph in and the morph out have separate objects
  // and neither disturbs the other's state.
  mMorphIn = LoadPanelModel(L"morfing_effect.qvxm", L"A_morfEffectOverlay", 11, L"Load MMorphIn");
  mMorphOut = LoadPanelModel(L"morfing_effect.qvxm", L"A_morfEffectOverlay", 11, L"Load MMorphOut");
  if (mMorphIn) mMorphIn->SetRender2D(false);
  if (mMorphOut) mMorphOut->SetRender2D(false);

  mPlaqueBack = LoadPanelModel(L"ghost_window.qvxm", L"ghost_window_back", 11, L"Load ghost_window_back");
  mPlaqueClose = LoadPickArea(L"ghost_window.qvxt", L"Close_window_T", L"Load T ghost_window_back");

  mTopBar = LoadPanelModel(L"Rolik_interface.qvxm", L"Rolik_interface_01", 11, L"Load TopBlackLine");
  if (mTopBar) mTopBar->AddPositionZ3D(29.0f);
  mBottomBar = LoadPanelModel(L"Rolik_interface.qvxm", L"Rolik_interface_02", 11, L"Load BottomBlackLine");
  if (mBottomBar) mBottomBar->AddPositionZ3D(-29.0f);

  for (auto& effect : mHintEffects) effect = LoadPanelEffect(L"Data\\Particles\\HINT");
  mJournalEffect = LoadPanelEffect(L"Data\\Particles\\Q_GP_dnevnikEffect");
  mHintEffect1 = LoadPanelEffect(L"Data\\Particles\\Q_GP_hintEffect");
  mHintEffect2 = LoadPanelEffect(L"Data\\Particles\\Q_GP_hintEffect");
  mHintFlash = LoadPanelEffect(L"Data\\Particles\\Q_GP_hintVspishka");
  mCandlesHint = LoadPanelEffect(L"Data\\Particles\\Q_GP_effectSvechiHint");
  mCandlesSides = LoadPanelEffect(L"Data\\Particles\\Q_GP_effectSvechiPoBokam");
  mEyesFlash = LoadPanelEffect(L"Data\\Particles\\Q_GP_glazaVspishka");
  mCandlesOff = LoadPanelEffect(L"Data\\Particles\\Q_GP_svechiHintOff");
  // These two are stopped right after loading, so they wait for something to start them. The three
  // effects below are instead hidden through zero alpha.
  if (mHintFlash) mHintFlash->Stop(0);
  if (mCandlesOff) mCandlesOff->Stop(0);
  for (auto* effect : {mHintEffect2.get(), mCandlesHint.get(), mEyesFlash.get()})
    if (effect) effect->SetAlpha(0.0f);

  qvxgame::CGameCore* core = Core();
  qvxcore::CRenderSystem* render = core ? core->GetRender() : nullptr;
  if (render) {
    // A texture that is absent or fails to load is logged under its own file name, and the panel
    // still loads.
    for (auto [file, texture] :
         {std::pair{L"Strelki_system.tga", &mArrowSystemTexture}, std::pair{L"Strelki.tga", &mArrowTexture}})
      if (!qvxfile::DataFileExists(file) || render->LoadTexture(file, *texture, 1, 0) < 0) LogMissing(file);
  }

  mPoloska = LoadPanelModel(L"Q_GP.QVXM", L"poloska_hog", 11, nullptr);
  if (mPoloska) mPoloska->SetRender2D(false);

  // Has to come after the loading above, because ReInit moves only the pieces that exist when it
  // runs.
  ReInit();
  return 0;
}

// Drops what the panel owns, forgets the pointers it borrowed from the form, and then lets the
// base class release the form. If the base went first, the borrowed pointers would dangle in
// between. Load relies on this being harmless on a panel that holds nothing yet.
void CGamePanel::Release(int flags) {
  for (auto* model : {&mHintDis, &mHintDef, &mAlphaHint, &mSkipDis, &mSkipDef, &mAlphaSkip, &mPoloska, &mScreenDimmer,
                      &mBackDimmer, &mLevelDimmer, &mRegionDimmer, &mHoleOverlay, &mJournalCloseSel, &mMorphIn,
                      &mMorphOut, &mPlaqueBack, &mTopBar, &mBottomBar})
    model->reset();
  mJournalFrames.clear();
  mLibraryFrames.clear();
  for (auto* area : {&mPanel02, &mPanel03, &mPanelLeft, &mPanelRight, &mPlaqueClose}) area->reset();
  for (auto& effect : mHintEffects) effect.reset();
  for (auto* effect : {&mJournalEffect, &mHintEffect1, &mHintEffect2, &mHintFlash, &mCandlesHint, &mCandlesSides,
                       &mEyesFlash, &mCandlesOff})
    effect->reset();
  for (ItemList& list : mLists)
    for (auto& record : list) {
      // Only the models go. The record, its name and the list counts remain, so an item can still
      // be listed here without a model to draw.
      record->Model.reset();
      record->SmallModel.reset();
    }
  mArrowSystemTexture = qvxcore::CTexture();
  mArrowTexture = qvxcore::CTexture();
  mDialog.reset();
  for (SHogLabel& entry : mHog) entry.Label = nullptr;
  mPodlojka = mPodlojka2 = mPodlojkaNiz = mLeftSide = mRightSide = mVerh = nullptr;
  mBDnevnik = mBMap = mBDnevnikClose = mBRight = mBLeft = mBMenu = nullptr;
  mBHint = mBSkip = mBSkipDialog = mBStrategy = mBSvitok = mBSvitokClose = nullptr;
  mLOstalos = mLOstalosUse = mLInventory = mLTipsMiniGame = mLTextMiniGame = mLTextDialog = nullptr;
  mLGhost = mLGhost2 = mLMoveText = nullptr;
  qvxgame::CGUIForm::Release(flags);
}

// ---- layout ------------------------------------------------------------------------

void CGamePanel::ReInit() {
  qvxgame::CGUIForm::ReInit();
  if (mForms) mForms->ReInitFoundWindow();
  qvxgame::CGameCore* core = Core();
  qvxcore::CRenderSystem* render = core ? core->GetRender() : nullptr;
  const float wideX = render ? render->GetWideKoefX() : 1.0f;
  const float wideY = render ? render->GetWideKoefY() : 1.0f;
  const float width = std::min(wideX * mWidth2D, mDesignWidth);
  const float height = std::min(wideY * mHeight2D, mDesignHeight);
  // The old offsets must be saved before the new ones overwrite them, since most pieces are moved
  // below by the difference. Running ReInit again at the same size therefore gives a difference of
  // 0 and moves nothing.
  mOldTopOffset = mTopOffset;
  mOldLeftOffset = mLeftOffset;
  // Half the height beyond 768, as a negative number: a height of 768 gives 0 and 960 gives -96.
  // The left offset does the same with 1024, so a width of 1280 gives -128. The design size caps
  // both.
  mTopOffset = -(height - 768.0f) / 2.0f;
  mLeftOffset = -(width - 1024.0f) / 2.0f;
  mFlightStart = qvxmath::Vec3(438.0f, 0.0f, mTopOffset - 354.0f);
  // These two pick areas are placed absolutely, so they are left out of the list that is moved by
  // the difference.
  if (mPanel02) mPanel02->SetPosition3D(0.0f, 0.0f, mTopOffset);
  if (mPanel03) mPanel03->SetPosition3D(0.0f, 0.0f, mTopOffset);
  // At a height of 960 this is -96 - 90 = -186. RenderSlid applies it only while drawing.
  mSlide = mTopOffset - 90.0f;

  // Going from height 768 to 960 gives -96, which moves the listed pieces outwards with the edge
  // they belong to. A new piece tied to that edge must be added to the list, or it stays behind
  // when the screen size changes.
  const float dz = mTopOffset - mOldTopOffset;
  for (qvxgame::CBaseGeometryObject* o : std::initializer_list<qvxgame::CBaseGeometryObject*>{mLeftSide,
                                                                                              mRightSide,
                                                                                              mPanelLeft.get(),
                                                                                              mPanelRight.get(),
                                                                                              mBottomBar.get(),
                                                                                              mLTextDialog,
                                                                                              mJournalEffect.get(),
                                                                                              mHintEffect1.get(),
                                                                                              mHintEffect2.get(),
                                                                                              mHintFlash.get(),
                                                                                              mCandlesHint.get(),
                                                                                              mCandlesSides.get(),
                                                                                              mEyesFlash.get(),
                                                                                              mCandlesOff.get(),
                                                                                              mBDnevnik,
                                                                                              mBMap,
                                                                                              mBDnevnikClose,
                                                                                              mBMenu,
                                                                                              mBHint,
                                                                                              mBSkip,
                                                                                              mBStrategy,
                                                                                              mBSvitok,
                                                                                              mBSvitokClose,
                                                                                              mHintDis.get(),
                                                                                              mHintDef.get(),
                                                                                              mAlphaHint.get(),
                                                                                              mSkipDis.get(),
                                                                                              mSkipDef.get(),
                                                                                              mAlphaSkip.get(),
                                                                                              mBRight,
                                                                                              mBLeft,
                                                                                              mJournalCloseSel.get()})
    MoveZ(o, dz);
  for (auto& frame : mJournalFrames) MoveZ(frame.get(), dz);
  for (auto& frame : mLibraryFrames) MoveZ(frame.get(), dz);
  // These belong to the opposite edge, so they move the other way: +96 when the others move by
  // -96.
  MoveZ(mTopBar.get(), -dz);
  MoveZ(mBSkipDialog, -dz);
  MoveZ(mDialogManager, -dz);
  // The plaque's close area follows the side edge, so it takes the change in the left offset
  // instead.
  if (mPlaqueClose) mPlaqueClose->AddPositionX3D(mLeftOffset - mOldLeftOffset);

  for (SHogLabel& entry : mHog)
    if (entry.Label) entry.Label->ReInit();
  for (auto* effect : {mJournalEffect.get(), mHintEffect1.get(), mHintEffect2.get(), mCandlesHint.get(),
                       mCandlesSides.get(), mEyesFlash.get()})
    if (effect) effect->UnLoad(0);
}

// The base class reloads the labels first, and everything the panel derived from texts is rebuilt
// after that. The counter is refreshed last because its base texts must be read again before it is
// composed.
void CGamePanel::ReLoadTexts() {
  qvxgame::CGUIForm::ReLoadTexts();
  if (mLogic)
    for (int i = 0; i < mCount[0]; ++i) {
      // Only the inventory list is updated. An item that the logic does not know keeps the text it
      // had.
      auto it = mLogic->PushPredmets.find(mLists[0][i]->Name);
      if (it != mLogic->PushPredmets.end()) mLists[0][i]->PanelText = it->second.TextPanel;
    }
  mOstalosBase = mLOstalos ? mLOstalos->GetText() : std::wstring();
  mOstalosUseBase = mLOstalosUse ? mLOstalosUse->GetText() : std::wstring();
  if (mForms) mForms->ReLoadFoundWindowTexts();
  if (mDialog) {
    mDialog->ReLoadTexts();
    if (mPanelMode == PM_DIALOG && mLTextDialog) mLTextDialog->SetText(mDialog->GetCurrentText());
  }
  // The key saved by SetMode is looked up again, which is why the mode keeps the key and not just
  // the finished text.
  if (mPanelMode == PM_MINIGAME && mLTextMiniGame) mLTextMiniGame->SetText(Text(mMiniGameKey));
  if (!mHogName.empty()) SetHogList(mHogName);
  RefreshUseCounter();
}

// ---- binding, modes, restart ---------------------------------------------------------

void CGamePanel::SetEpisodeHost(IGamePanelEpisode* host) { mHost = host; }

// The panel owns the link it makes for the episode, and mHost only borrows it. A null episode
// leaves mHost null, which turns off UpdateButtons. A host given through SetEpisodeHost is
// replaced here.
void CGamePanel::SetEpisode(CBaseEpisod* episode) {
  ClearState();
  mEpisode = episode;
  mEpisodeLink = episode ? MakeGamePanelEpisodeLink(episode) : nullptr;
  mHost = mEpisodeLink.get();
  mPlaqueActive = 0;
}

void CGamePanel::ClearItemLists() {
  ClearState();
  // Setting the counts to 0 is enough to empty the lists, as the records stay allocated for the
  // next items.
  mCount = {0, 0, 0};
}

// An unknown mode name leaves the current mode in place, though the recharge is still refreshed.
void CGamePanel::SetMode(const std::wstring& mode, const std::wstring& argument) {
  if (mPanelMode == PM_DIALOG2) {
    // Leaving dialog2 starts the bars on their way out. The direction keeps Update calling
    // UpdateLetterbox in the new mode, and the non-zero progress keeps Render drawing the bars.
    mBarDir = -1;
    mBarProgress = 0.001f;
  }
  if (mode == L"push") {
    mPanelMode = PM_PUSH;
  } else if (mode == L"hog") {
    mPanelMode = PM_HOG;
    // Hides the inventory caption at once; the minigame branch leaves the value alone, so there it
    // fades down in Update.
    mInventoryFade = 0.0f;
  } else if (mode == L"minigame") {
    mCurrentUser.SkipTimer = 0.0f;
    mPanelMode = PM_MINIGAME;
    qvxgame::SInitInfoKeyText key{};
    // wcsncpy writes no terminator when a name fills all 99 characters, so the key has to start
    // zeroed.
    std::wcsncpy(key.Section, L"k_minigame", 99);
    std::wcsncpy(key.Key, argument.c_str(), 99);
    mMiniGameKey = key;
    if (mLTextMiniGame) mLTextMiniGame->SetText(Text(mMiniGameKey));
  } else if (mode == L"dialog") {
    mPanelMode = PM_DIALOG;
  } else if (mode == L"hpush") {
    mPanelMode = PM_HPUSH;
    mInventoryFade = 0.0f;
    mCount[1] = 0;
  } else if (mode == L"hog2") {
    mPanelMode = PM_HOG2;
    // An empty argument keeps the hidden-object list that was set before.
    SetHogList(argument.empty() ? mHogName : argument);
    mInventoryFade = 0.0f;
  } else if (mode == L"dialog2") {
    mBarProgress = 1e-5f;
    mPanelMode = PM_DIALOG2;
    mBarDir = 1;
    if (mTopBar) {
      mTopShown = mTopBar->GetPosition3D().z;
      // The resting place is remembered and the bar is moved 280 units outwards, so one resting at
      // 300 starts from 580. The bottom bar mirrors this, from -300 to -580.
      mTopStart = mTopShown + 200.0f + 80.0f;
      mTopBar->SetPositionZ3D(mTopStart);
    }
    if (mBottomBar) {
      mBottomShown = mBottomBar->GetPosition3D().z;
      mBottomStart = mBottomShown - 200.0f - 80.0f;
      mBottomBar->SetPositionZ3D(mBottomStart);
    }
  }
  UpdateRecharge(0.0f);
}

void CGamePanel::Restart() {
  SetRechargeTimes();
  SetMode(L"push", L"");
  UpdateRecharge(0.0f);
  UpdateInventory(0.0f, nullptr);
  mHeldObject = nullptr;
  mHeldFromPanel = 0;
  mHeldName.clear();
  for (int list = 1; list <= 2; ++list)
    for (int i = 0; i < mCount[list]; ++i) {
      mLists[list][i]->Model.reset();
      mLists[list][i]->SmallModel.reset();
    }
  mCount = {0, 0, 0};
  mFirstVisible = 0;
  // Works on a copy, so the loop stays valid even if adding an item changes the user's own list.
  const std::vector<SUserPredmet> items = mCurrentUser.Predmets;
  for (const SUserPredmet& item : items) AddSimpleObject(item.Name, L"start", 0, item.Value);
  // Scrolls to the end of the list. With three items more than kVisibleSlots, index 3 becomes the
  // first visible; with fewer items than slots, max keeps it at 0.
  SetFirstVisibleItem(std::max(mCount[0] - kVisibleSlots, 0));
  for (int i = 0; i < mCount[0]; ++i) {
    SPanelItem& e = *mLists[0][i];
    // Start, target and current position all become the slot, so restored items appear in place
    // instead of flying in.
    e.FlightStart = e.FlightTarget = e.Position = e.Slot;
    e.State = PIS_PLACED;
  }
  // The real and the shown end are set together, so the list does not slide after a restart. An
  // empty list ends at kFirstSlotX.
  mListEndX = mListEndShownX = kFirstSlotX + mCount[0] * kSlotSpacing;
  mReturning = nullptr;
  mHogName.clear();
  mFoundTexts.clear();
  UpdateRecharge(0.0f);
  for (SHintFlight& f : mFlights) {
    f.Active = 0;
    f.Timer = 0.0f;
  }
  for (auto& effect : mHintEffects)
    if (effect) {
      effect->UnLoad(0);
      effect->Stop(0);
    }
  mItemHint = 0;
  mMorphActive = 0;
  mPlaqueTimer = 0.0f;
  // SetMode does not touch the fade for push, so it is set to full here to spare the caption a
  // fade-in.
  mInventoryFade = 1.0f;
  if (mForms) mForms->SetJournalProgress(0.0f);
  if (mDialog) {
    mDialog->Clear();
    mDialog.reset();
  }
  if (mLTextDialog) mLTextDialog->SetText(L"");
}

// ---- update ----------------------------------------------------------------------------

bool CGamePanel::Pressed(qvxgame::CGUIBaseObject* button, float dt, qvxgame::CMouseCursor* cursor) {
  // The button is updated as part of the test. Callers put their conditions before this call in an
  // && chain, so a button that is not allowed gets no update and cannot register a click. A null
  // button counts as not pressed.
  if (!button) return false;
  button->Update(dt, cursor);
  const bool pressed = (button->GetEvent() & qvxgame::GUI_EVENT_CLICK) != 0;
  // The click is consumed here, so that one press does not trigger the action again on the next
  // frame.
  if (pressed) button->ClearState();
  return pressed;
}

long CGamePanel::Update(float dt, qvxgame::CMouseCursor* cursor) {
  mButtonActive = 1;
  // Comes before the dialog branch returns, so bars that are still moving finish their slide
  // during a dialog.
  if (mPanelMode == PM_DIALOG2 || mBarDir != 0) UpdateLetterbox(dt);
  // A dialog takes over the whole update: inventory, recharge, fades and buttons stand still until
  // the mode changes.
  if (mPanelMode == PM_DIALOG) {
    UpdateDialog(dt, cursor);
    return 0;
  }
  const bool levelBox = mForms && mForms->IsHintBoxOpen(0);
  const bool regionBox = mForms && mForms->IsHintBoxOpen(1);
  mTutorial = levelBox || regionBox;
  mTutorialName.clear();
  if (mTutorial && mForms && mForms->HintBoxExists(0)) {
    mTutorialName = mForms->GetHintBoxName(0);
    // With a region open, the name of its box replaces that of the level box. UpdateButtons
    // compares the name to decide which button the tutorial leaves usable.
    if (mHost && mHost->HasRegionOpen() && mForms->HintBoxExists(1)) mTutorialName = mForms->GetHintBoxName(1);
  }

  UpdatePanel(dt, cursor);
  // The fade rises in push mode and falls in the others, over one unit of time. From 0.9 a step of
  // 0.25 in push mode is clamped to 1.
  mInventoryFade = std::clamp(mInventoryFade + (mPanelMode == PM_PUSH ? dt : -dt), 0.0f, 1.0f);
  UpdateHogList(dt);
  UpdateFoundTexts(dt);
  UpdateCursor(dt, cursor);
  // One full turn per unit of time. The loop below handles long steps as well: from 0, a step of
  // 2.5 wraps twice and leaves half a turn.
  mArrowPhase += dt * 6.2831853f;
  while (mArrowPhase >= 6.2831853f) mArrowPhase -= 6.2831853f;
  UpdateInventory(dt, cursor);
  UpdateRecharge(dt);
  UpdateButtons(dt, cursor);
  return 0;
}

void CGamePanel::UpdateButtons(float dt, qvxgame::CMouseCursor* cursor) {
  if (!mHost) return;
  // Read once for the whole pass. Later tests use this value even after an earlier button has
  // asked the host to open or close something.
  const int state = mHost->GetState();
  // In this mode only the journal, map and library buttons are left out; the menu, hint, skip and
  // strategy buttons below still run.
  const bool skipOverlays = mHost->GetLevelMode() == SM_WAIT;
  if (!skipOverlays) {
    // A tutorial box blocks the journal button unless the box is the one about the journal. The
    // map button has the same rule with its own name.
    const bool journalAllowed = !mTutorial || mTutorialName == L"HintDnevnik";
    if (mBDnevnik && journalAllowed && (state == 1 || state == 13 || state == 16) && Pressed(mBDnevnik, dt, cursor)) {
      mHost->RunAction(L"a_click_BDnevnik");
      if (state == 1) {
        StopHint();
        mHost->OpenJournal();
        ReturnItem(1);
      } else if (state == 13) {
        // When another overlay is open, the wanted one is recorded before the close call, so the
        // host already knows what follows. The journal button records 7, the map button 12 and the
        // library button 15.
        mHost->SetNextOverlay(7);
        mHost->CloseMap();
        mBDnevnik->ClearState();
      } else {
        mHost->SetNextOverlay(7);
        mHost->CloseLibrary();
        if (mForms) mForms->ClearLibraryState();
      }
    }
    // Has no tutorial test, so an open journal can be closed while a box is showing.
    if (mBDnevnikClose && state == 8 && Pressed(mBDnevnikClose, dt, cursor)) mHost->CloseJournal();
    const bool mapAllowed = !mTutorial || mTutorialName == L"HintMap";
    // Needs the map to be unlocked. In state 13 the button closes the map, so it works as a
    // toggle, while from states 8 and 16 it switches over to the map.
    if (mBMap && mCurrentUser.MapOpened && mapAllowed && (state == 1 || state == 8 || state == 13 || state == 16) &&
        Pressed(mBMap, dt, cursor)) {
      mHost->RunAction(L"a_click_BMap");
      if (state == 1) {
        StopHint();
        mHost->OpenMap();
        ReturnItem(1);
      } else if (state == 8) {
        mHost->SetNextOverlay(12);
        mHost->CloseJournal();
      } else if (state == 13) {
        mHost->CloseMap();
      } else {
        mHost->SetNextOverlay(12);
        mHost->CloseLibrary();
      }
    }
    // Available once the user has at least one scroll, and blocked by any tutorial. State 16 is
    // left out because the separate close button handles it.
    if (mBSvitok && !mCurrentUser.LibraryScrolls.empty() && !mTutorial && (state == 1 || state == 8 || state == 13) &&
        Pressed(mBSvitok, dt, cursor)) {
      mHost->RunAction(L"a_click_BLibrary");
      if (state == 1) {
        StopHint();
        mHost->OpenLibrary();
        ReturnItem(1);
      } else {
        mHost->SetNextOverlay(15);
        if (state == 8)
          mHost->CloseJournal();
        else
          mHost->CloseMap();
      }
    }
    if (mBSvitokClose && !mTutorial && state == 16 && Pressed(mBSvitokClose, dt, cursor)) {
      mHost->RunAction(L"a_click_BLibraryClose");
      mHost->CloseLibrary();
    }
  }
  // Escape is the keyboard's way to the pause menu: the same request as the
  // menu button, held back while a tutorial box is up. A scene that must
  // keep Escape for itself (a hosted puzzle) clears the key before this.
  if (!mTutorial && ((mBMenu && Pressed(mBMenu, dt, cursor)) || IsEscapeKey())) mHost->RequestEscMenu();
  // The hint and skip buttons exclude each other: four modes run the hint, the minigame runs the
  // skip, and dialog2 runs neither.
  if (mPanelMode == PM_PUSH || mPanelMode == PM_HOG || mPanelMode == PM_HPUSH || mPanelMode == PM_HOG2)
    UpdateHintButton(dt, cursor);
  else if (mPanelMode == PM_MINIGAME)
    UpdateSkipButton(dt, cursor);
  if (mBStrategy && !mTutorial && (state == 1 || state == 8 || state == 13) && Pressed(mBStrategy, dt, cursor))
    mHost->RequestExtrasMenu();
}

// ---- found-item window -------------------------------------------------------------

bool CGamePanel::ShowFoundItem(const std::wstring& item) {
  // False tells the caller that no window was shown, whether the host, the forms or the window
  // itself is absent.
  if (!mHost || !mForms || !mForms->HasFoundWindow()) return false;
  return mForms->ShowFoundItem(item);
}

int CGamePanel::UpdateFoundItemWindow(float dt, qvxgame::CMouseCursor* cursor) {
  // The two early results differ: 0 means there is no host, -2 that there is no window to update.
  // Otherwise the form's own result is passed on.
  if (!mHost) return 0;
  if (!mForms || !mForms->HasFoundWindow()) return -2;
  return mForms->UpdateFoundWindow(dt, cursor);
}

void CGamePanel::RenderFoundItemWindow() {
  if (mHost && mForms && mForms->HasFoundWindow()) mForms->RenderFoundWindow();
}

// ---- drawing -------------------------------------------------------------------------

void CGamePanel::RenderSlid(qvxgame::CBaseGeometryObject* object, float alpha) {
  // The object is shifted just for the draw and then moved back, so its stored position stays
  // unslid. A negative alpha leaves the object's own alpha alone.
  if (!object) return;
  if (alpha >= 0.0f) object->SetAlpha(alpha);
  object->AddPositionZ3D(mSlide);
  object->Render();
  object->AddPositionZ3D(-mSlide);
}

long CGamePanel::Render() {
  // Dialog mode draws its own small set and nothing else, matching the early return in Update.
  if (mPanelMode == PM_DIALOG) {
    if (mTopBar) mTopBar->Render();
    if (mBottomBar) mBottomBar->Render();
    if (mBSkipDialog) mBSkipDialog->Render();
    if (mLTextDialog) mLTextDialog->Render();
    return 0;
  }
  // Without a host the state is 0, so a returning item is not drawn but the journal button still
  // can be.
  const int state = mHost ? mHost->GetState() : 0;
  RenderSlid(mPodlojkaNiz);
  if (mReturning && state == 1) mReturning->Render();
  if (mPanelMode == PM_PUSH || mPanelMode == PM_MINIGAME || mPanelMode == PM_DIALOG2) RenderInventory();
  if (mLeftSide) mLeftSide->Render();
  if (mRightSide) mRightSide->Render();
  const bool hintModes =
      mPanelMode == PM_PUSH || mPanelMode == PM_HOG || mPanelMode == PM_HPUSH || mPanelMode == PM_HOG2;
  if (hintModes && mHintDis) mHintDis->Render();
  RenderSlid(mVerh);
  RenderSlid(mLInventory, mInventoryFade);
  // Cross-fades with the caption above: at a fade of 0.25 the caption has alpha 0.25 and this
  // backing 0.75.
  if (mPanelMode == PM_HPUSH) RenderSlid(mPodlojka, 1.0f - mInventoryFade);
  if (mPanelMode == PM_HOG || mPanelMode == PM_MINIGAME || mPanelMode == PM_HOG2) RenderSlid(mPodlojka, 1.0f);
  if (mPanelMode == PM_HOG2) RenderSlid(mPodlojka2, 1.0f);
  if (mPanelMode == PM_MINIGAME && mLTextMiniGame) {
    RenderSlid(mLTextMiniGame);
    mLTextMiniGame->SetAlpha(1.0f - mInventoryFade);
  }
  RenderHogLists();
  // Hidden in states 7 to 9 and while the journal glows. The glow test uses the same 0.01 limit as
  // the block further down, so this button and the glowing close piece are never drawn together.
  if (mBDnevnik && !(state == 7 || state == 8 || state == 9) && mJournalGlow <= 0.01f) mBDnevnik->Render();
  if (mBMap && mCurrentUser.MapOpened) mBMap->Render();
  if (hintModes) {
    RenderButtonGroup(true);
    // The two counters share the panel but not the modes: one serves both hidden-object modes, the
    // other hpush. Both fade in as the inventory fades out.
    if ((mPanelMode == PM_HOG || mPanelMode == PM_HOG2) && mLOstalos) {
      mLOstalos->SetAlpha(1.0f - mInventoryFade);
      mLOstalos->Render();
    }
    if (mPanelMode == PM_HPUSH && mLOstalosUse) {
      mLOstalosUse->SetAlpha(1.0f - mInventoryFade);
      mLOstalosUse->Render();
    }
  } else if (mPanelMode == PM_MINIGAME) {
    if (mLTipsMiniGame) {
      mLTipsMiniGame->SetAlpha(1.0f - mInventoryFade);
      mLTipsMiniGame->Render();
    }
    if (mSkipDis) mSkipDis->Render();
    RenderButtonGroup(false);
  }
  RenderSlid(mBRight);
  RenderSlid(mBLeft);
  RenderJournalFrames();
  if (mBMenu) mBMenu->Render();
  if (mBStrategy) mBStrategy->Render();
  if (!mCurrentUser.LibraryScrolls.empty()) RenderLibraryFrames();
  if (mJournalGlow > 0.01f) {
    if (mJournalCloseSel) mJournalCloseSel->Render();
    if (mJournalEffect) mJournalEffect->Render();
  }
  RenderButtonGlows();
  RenderFoundTexts();
  // The progress test keeps the bars on screen after dialog2 has ended, until UpdateLetterbox has
  // brought the value back to 0.
  if (mPanelMode == PM_DIALOG2 || mBarProgress != 0.0f) RenderLetterbox(true);
  return 0;
}

// Render does not draw the hint effects or the flying items, so this must be called as well, after
// everything they should cover.
void CGamePanel::RenderTopLayer() {
  for (auto& effect : mHintEffects)
    if (effect) effect->Render();
  RenderFlyingItems();
}
