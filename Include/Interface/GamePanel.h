#pragma once
// The in-game panel at the bottom of the screen: the inventory strip with
// its paging, the two push lists of hidden-object scenes and the held item;
// the hint and skip buttons with their recharge and the hint flights; the
// hidden-object word list with its found-text animation; the cursor shapes
// and the portal arrow; the slide, the collection plaque, the journal and
// library glows, the morph effect and the dialog letterbox with its talk
// script. One object, made and loaded at start-up, bound to the running
// chapter, updated and drawn by the chapter and its levels.
//
// The code is split by area: GamePanel.cpp (load, layout, modes, update,
// drawing, restart), GamePanelItems.cpp, GamePanelHints.cpp,
// GamePanelWords.cpp, GamePanelCursor.cpp and GamePanelMotion.cpp.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Interface/GamePanelHost.h"
#include "qvxcore/Texture.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/TextManager.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

class CBaseEpisod;
class IEpisodePanel;
namespace qvxgame {
class CGameCore;
class CGUILabel;
class CMouseCursor;
class CParticleSystem;
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace qvxgame
namespace ParticleEngine {
class CParticleEffect;
}

enum EPanelMode : int {
  PM_PUSH = 0,
  PM_HOG = 1,
  PM_MINIGAME = 2,
  PM_DIALOG = 3,
  PM_HPUSH = 4,
  PM_HOG2 = 5,
  PM_DIALOG2 = 6,
};

enum EPanelItemState : int {
  PIS_FLYING = 0,
  PIS_PLACED = 1,
  PIS_LEAVING = 2,
  PIS_USED = 3,
  PIS_HELD = 4,
};

enum ECursorKind : int {
  CK_DEFAULT = 0,
  CK_GEAR = 1,
  CK_PUSH = 2,
  CK_CLICK = 3,
  CK_EYE = 4,
  CK_LENS = 5,
  CK_PORTAL = 6,
};

// One entry of an item list.
struct SPanelItem {
  std::unique_ptr<qvxgame::CStaticObject3D> Model;
  std::unique_ptr<qvxgame::CStaticObject3D> SmallModel;  // push list only
  std::wstring Name;
  std::wstring PanelText;
  qvxmath::Vec3 Slot, FlightStart, FlightTarget, Position;
  int State = PIS_FLYING;
  float Progress = 0.0f;
  int Hovered = 0;
  float Glow = 0.0f;
};

// One label of the hidden-object list.
struct SHogLabel {
  qvxgame::CGUILabel* Label = nullptr;
  std::wstring Text;
  int Found = 1;
  std::vector<int> Remaining;
  float Fade = 0.0f;
  std::wstring Key;
};

// A found object's name crossed out over its label.
struct SHogFoundText {
  int State = 0;
  float Timer = 0.0f;
  float Phase = 0.5f;
  std::wstring Text;
  qvxmath::Vec3 Position;
  qvxgame::CStaticObject3D* Object = nullptr;
};

// One hint flight: two sparkle trails from the panel to a target.
struct SHintFlight {
  int Active = 0;
  float Timer = 0.0f;
  qvxmath::Vec3 Target;
};

class CGamePanel : public qvxgame::CGUIForm {
 public:
  static constexpr int kListCapacity = 50;
  static constexpr int kHog2Capacity = 4;
  static constexpr int kVisibleSlots = 7;
  static constexpr float kSlotSpacing = 82.0f;
  static constexpr float kFirstSlotX = -246.0f;
  static constexpr float kSlotZ = -340.0f;
  static constexpr long kLoadFailed = static_cast<long>(static_cast<int>(0x80004005u));
  static constexpr int kJournalFrames = 34;
  static constexpr int kLibraryFrames = 11;

  using ItemList = std::array<std::unique_ptr<SPanelItem>, kListCapacity>;

  CGamePanel(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  ~CGamePanel() override;

  // ---- the form -----------------------------------------------------------
  using qvxgame::CGUIForm::Load;
  // 0, or kLoadFailed when the layout cannot be loaded.
  long Load(const std::wstring& file, int flags) override;
  void Release(int flags = 0) override;
  void ReInit() override;
  void ReLoadTexts() override;
  // Always 0.
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;

  // ---- binding, modes, restart --------------------------------------------
  virtual void ClearItemLists();
  virtual void Restart();
  virtual void SetMode(const std::wstring& mode, const std::wstring& argument);
  virtual void SetEpisode(CBaseEpisod* episode);
  // The chapter's operations; null unbinds. SetEpisode binds a link to the
  // chapter it is given; tests bind their own.
  void SetEpisodeHost(IGamePanelEpisode* host);
  void SetForms(IGamePanelForms* forms) { mForms = forms; }
  IGamePanelEpisode* GetEpisodeHost() const { return mHost; }
  int GetMode() const { return mPanelMode; }

  virtual void UpdatePanel(float dt, qvxgame::CMouseCursor* cursor);
  virtual void RenderTopLayer();

  // ---- shared objects -----------------------------------------------------
  virtual qvxgame::CStaticObject3D* GetScreenDimmer() { return mScreenDimmer.get(); }
  virtual qvxgame::CStaticObject3D* GetBackDimmer() { return mBackDimmer.get(); }
  virtual qvxgame::CStaticObject3D* GetLevelDimmer() { return mLevelDimmer.get(); }
  virtual qvxgame::CStaticObject3D* GetRegionDimmer() { return mRegionDimmer.get(); }
  virtual qvxgame::CStaticObject3D* GetHoleOverlay() { return mHoleOverlay.get(); }
  virtual qvxgame::CParticleSystem* GetLevelParticleSystem() { return mLevelParticles.get(); }
  virtual qvxgame::CParticleSystem* GetRegionParticleSystem() { return mRegionParticles.get(); }
  virtual qvxgame::CParticleSystem* GetLevelGlintSystem() { return mLevelGlints.get(); }
  virtual qvxgame::CParticleSystem* GetRegionGlintSystem() { return mRegionGlints.get(); }

  // ---- found-item window --------------------------------------------------
  virtual bool ShowFoundItem(const std::wstring& item);
  virtual int UpdateFoundItemWindow(float dt, qvxgame::CMouseCursor* cursor);
  virtual void RenderFoundItemWindow();

  // ---- cursor -------------------------------------------------------------
  virtual void SetCursorByName(const std::wstring& name, qvxgame::CStaticObject3D* arrow,
                               qvxgame::CBaseGeometryObject* area);
  void SetCursorByName(const std::wstring& name) { SetCursorByName(name, nullptr, nullptr); }
  virtual void SetCursorKind(int kind, qvxgame::CStaticObject3D* arrow, qvxgame::CBaseGeometryObject* area);
  virtual void UpdateCursor(float dt, qvxgame::CMouseCursor* cursor);
  virtual bool IsMouseOverPanel(qvxgame::CMouseCursor* cursor, int includeCentre);
  int GetCursorKind() const { return mCursorKind; }
  int GetAppliedCursorKind() const { return mAppliedCursorKind; }
  // The kind a cursor name stands for (names compare without case).
  static int CursorKindByName(const std::wstring& name);
  // Where a model at that height stands to be seen over a scene point.
  static qvxmath::Vec3 SeenAtHeight(const qvxmath::Vec3& point, float height);
  // The engine cursor shape of a kind; empty for kinds 0 and 6.
  static const wchar_t* CursorShape(int kind);

  // ---- item lists and the held item ---------------------------------------
  virtual void UpdateInventory(float dt, qvxgame::CMouseCursor* cursor);
  virtual void UpdateHogPushList(float dt, qvxgame::CMouseCursor* cursor);
  virtual void UpdateHog2PushList(float dt, qvxgame::CMouseCursor* cursor);
  virtual void RenderInventory();
  virtual void RenderFlyingItems();
  virtual void RenderHogPushList();
  virtual void RenderHog2PushList();
  virtual void RenderFlyingHogPushItems();
  virtual void RenderFlyingHog2PushItems();
  virtual void AddSimpleObject(const std::wstring& name, const std::wstring& source, int flags, int value);
  void AddSimpleObject(const std::wstring& name, const std::wstring& source) { AddSimpleObject(name, source, 0, 0); }
  virtual void DeleteSimpleObject(const std::wstring& name);
  virtual void SetFirstVisibleItem(int first);
  virtual void TakeItem(const std::wstring& name, qvxgame::CBaseGeometryObject* sceneObject);
  void TakeItem(const std::wstring& name) { TakeItem(name, nullptr); }
  virtual void RenderCursorItem();
  virtual std::wstring GetCursorItemName() { return mHeldName; }
  virtual void ReturnItem(int how);
  virtual bool IsCursorEmpty() { return mHeldName.empty(); }
  virtual bool IsCursorItem(const std::wstring& name) { return mHeldName == name; }
  virtual bool HasCursorItem() { return !mHeldName.empty() && mHeldObject; }
  virtual qvxmath::Vec3 GetItemPosition(const std::wstring& name, int scroll);
  void AddHogPushPredmet(const std::wstring& name);
  void AddHog2PushPredmet(const std::wstring& name, int flies, const qvxmath::Vec3& from);
  bool IsHog2PushItem(const std::wstring& name) const;
  void RunHogPushDeleteActions();
  void DeleteHogPushPredmet() { RunHogPushDeleteActions(); }

  int GetInventoryCount() const { return mCount[0]; }
  int GetHogPushCount() const { return mCount[1]; }
  int GetHog2PushCount() const { return mCount[2]; }
  const SPanelItem& GetInventoryItem(int i) const { return *mLists[0][i]; }
  const SPanelItem& GetHogPushItem(int i) const { return *mLists[1][i]; }
  const SPanelItem& GetHog2PushItem(int i) const { return *mLists[2][i]; }
  int GetFirstVisibleItem() const { return mFirstVisible; }
  qvxgame::CBaseGeometryObject* GetHeldObject() const { return mHeldObject; }
  bool IsHeldFromPanel() const { return mHeldFromPanel != 0; }
  qvxgame::CBaseGeometryObject* GetReturningObject() const { return mReturning; }

  // ---- hint and skip ------------------------------------------------------
  // 1 while a flight is active.
  virtual int RenderHint(const qvxmath::Mat4& view);
  virtual bool IsItemHintActive() { return mItemHint != 0; }
  virtual void StartHintFlight(const qvxmath::Vec3& target, qvxgame::CBaseGeometryObject* object, int flight);
  virtual void ShowHintOnItem(const std::wstring& name);
  virtual void SetRechargeTimes();
  virtual void StopHint();
  void UpdateRecharge(float dt);
  void RechargeHintNow();
  const SHintFlight& GetHintFlight(int i) const { return mFlights[i]; }
  // The four "HINT" effects: flight 0 leading and trailing, then flight 1.
  const ParticleEngine::CParticleEffect* GetHintEffect(int i) const { return mHintEffects[i].get(); }
  const qvxmath::Vec3& GetHighlightPosition() const { return mHighlightPos; }
  int IsButtonActive() const { return mButtonActive; }

  float mHintTime = 60.0f;
  float mHogHintTime = 60.0f;
  float mSkipTime = 60.0f;

  // ---- hidden-object word list --------------------------------------------
  virtual void SetHogList(const std::wstring& hog);
  virtual bool MarkHogObjectFound(const std::wstring& hog, int id, qvxgame::CStaticObject3D* object);
  bool MarkHogObjectFound(const std::wstring& hog, int id, int value);
  virtual void ClearFoundTexts() { mFoundTexts.clear(); }
  void UpdateHogList(float dt);
  void UpdateFoundTexts(float dt);
  void RenderHogLists();
  void RenderFoundTexts();
  void AddFoundText(int entry, qvxgame::CStaticObject3D* object);
  const SHogLabel& GetHogLabel(int i) const { return mHog[i]; }
  const std::vector<SHogFoundText>& GetFoundTexts() const { return mFoundTexts; }
  const std::wstring& GetHogName() const { return mHogName; }
  // The label text of a group: "Text", or "Text (n)" with two or more left.
  static std::wstring HogLabelText(const std::wstring& text, size_t remaining);
  static uint32_t HogLabelColour(int visibility);

  // ---- slide, plaque, glows, letterbox, dialog ----------------------------
  virtual bool RenderMorphEffect();
  virtual void StartMorphEffect(const qvxmath::Vec3& position, qvxgame::CStaticObject3D* object);
  virtual void ShowCollectionPlaque();
  virtual void ShowJournalGlow(int withSound);
  void UpdateLetterbox(float dt);
  void StartDialogScript(const std::wstring& file);
  void ActivateDialogScript();
  void EndDialogScript();
  bool HasDialogScript() const { return mDialog != nullptr; }
  float GetSlidePosition() const { return mSlide; }
  float GetTopOffset() const { return mTopOffset; }
  int IsPlaqueActive() const { return mPlaqueActive; }
  float GetPlaqueTimer() const { return mPlaqueTimer; }
  // The plaque's x offset at a time of its run.
  static float PlaqueOffsetX(float timer);
  float GetJournalGlowTimer() const { return mJournalGlow; }
  // The journal frame drawn for an opening progress and glow timer; N - 1
  // means the open book ("BDnevnikClose").
  static int JournalFrame(float journalProgress, float glow);
  int GetLetterboxDirection() const { return mBarDir; }
  float GetLetterboxProgress() const { return mBarProgress; }

 protected:
  // Seams of the engine the panel uses (sounds, buttons of the mouse).
  virtual void PlayPanelSound(const wchar_t* name);
  virtual void PlayInterfaceSound(const wchar_t* name);
  virtual bool IsMouseButton(int button, int state) const;
  // Escape went down in this frame.
  virtual bool IsEscapeKey() const;
  // Runs a child button for the frame; true when it was clicked.
  virtual bool Pressed(qvxgame::CGUIBaseObject* button, float dt, qvxgame::CMouseCursor* cursor);

 private:
  // Loading helpers.
  std::unique_ptr<qvxgame::CStaticObject3D> LoadPanelModel(const std::wstring& file, const std::wstring& name,
                                                           int flags, const wchar_t* failure);
  std::unique_ptr<qvxgame::CTriangleObject3D> LoadPickArea(const std::wstring& file, const std::wstring& name,
                                                           const wchar_t* failure);
  std::unique_ptr<ParticleEngine::CParticleEffect> LoadPanelEffect(const std::wstring& path);
  void BindChildren();
  qvxgame::CGUILabel* Label(const wchar_t* name) const;
  std::wstring Text(const qvxgame::SInitInfoKeyText& key) const;
  // Per-frame pieces of Update.
  void UpdateButtons(float dt, qvxgame::CMouseCursor* cursor);
  void UpdateHintButton(float dt, qvxgame::CMouseCursor* cursor);
  void UpdateSkipButton(float dt, qvxgame::CMouseCursor* cursor);
  void UpdateDialog(float dt, qvxgame::CMouseCursor* cursor);
  void UpdateSlide(float dt, qvxgame::CMouseCursor* cursor);
  void UpdatePlaque(float dt, qvxgame::CMouseCursor* cursor);
  void UpdateJournalGlow(float dt);
  void UpdateFlights(float dt);
  void PlaceFlightEffect(ParticleEngine::CParticleEffect* effect, const SHintFlight& flight, float t, float dt);
  void StartFlightEffects(int flight);
  // Drawing pieces.
  void RenderSlid(qvxgame::CBaseGeometryObject* object, float alpha = -1.0f);
  void RenderButtonGroup(bool hint);
  void RenderButtonGlows();
  void RenderJournalFrames();
  void RenderLibraryFrames();
  void RenderPlaque();
  void RenderLetterbox(bool doubled);
  // Item list pieces.
  int FindItem(int list, const std::wstring& name) const;
  bool NewItem(int list, const std::wstring& name, SPanelItem*& out);
  void UpdateItemFlights(int list, float dt);
  void UpdateListCursor(int list, float dt, qvxgame::CMouseCursor* cursor);
  void UpdateHeldObjectDrop(int list, qvxgame::CMouseCursor* cursor);
  void SendHeldObjectHome();
  void UpdateReturningObject(float dt);
  void RemoveUsed(int list);
  void LayOutHog2();
  void RefreshUseCounter();
  float HoverHalf(int list) const;
  void RenderFlying(int list);
  qvxgame::CGameCore* Core() const { return GetGameCore(); }

  // Mode and layout.
  int mPanelMode = PM_PUSH;
  float mInventoryFade = 1.0f;
  float mTopOffset = 0.0f, mOldTopOffset = 0.0f;
  float mLeftOffset = 0.0f, mOldLeftOffset = 0.0f;
  CBaseEpisod* mEpisode = nullptr;
  IGamePanelEpisode* mHost = nullptr;
  std::unique_ptr<IGamePanelEpisode> mEpisodeLink;
  std::unique_ptr<IEpisodePanel> mForEpisode;
  IGamePanelForms* mForms = nullptr;

  // Children of the layout.
  qvxgame::CGUIBaseObject *mPodlojka = nullptr, *mPodlojka2 = nullptr, *mPodlojkaNiz = nullptr;
  qvxgame::CGUIBaseObject *mLeftSide = nullptr, *mRightSide = nullptr, *mVerh = nullptr;
  qvxgame::CGUIBaseObject *mBDnevnik = nullptr, *mBMap = nullptr, *mBDnevnikClose = nullptr;
  qvxgame::CGUIBaseObject *mBRight = nullptr, *mBLeft = nullptr, *mBMenu = nullptr;
  qvxgame::CGUIBaseObject *mBHint = nullptr, *mBSkip = nullptr, *mBSkipDialog = nullptr;
  qvxgame::CGUIBaseObject *mBStrategy = nullptr, *mBSvitok = nullptr, *mBSvitokClose = nullptr;
  qvxgame::CGUILabel *mLOstalos = nullptr, *mLOstalosUse = nullptr, *mLInventory = nullptr;
  qvxgame::CGUILabel *mLTipsMiniGame = nullptr, *mLTextMiniGame = nullptr, *mLTextDialog = nullptr;
  qvxgame::CGUILabel *mLGhost = nullptr, *mLGhost2 = nullptr, *mLMoveText = nullptr;
  std::wstring mOstalosBase, mOstalosUseBase;
  qvxgame::SInitInfoKeyText mMiniGameKey{};

  // Button models.
  std::unique_ptr<qvxgame::CStaticObject3D> mHintDis, mHintDef, mAlphaHint, mSkipDis, mSkipDef, mAlphaSkip;
  std::unique_ptr<qvxgame::CStaticObject3D> mPoloska;
  std::unique_ptr<qvxgame::CStaticObject3D> mScreenDimmer, mBackDimmer, mLevelDimmer, mRegionDimmer, mHoleOverlay;

  // Cursor.
  int mCursorKind = CK_DEFAULT;
  int mAppliedCursorKind = CK_DEFAULT;
  qvxmath::Vec3 mCursorPos;
  qvxgame::CStaticObject3D* mArrow = nullptr;
  qvxmath::Vec3 mArrowDir{0.0f, 0.0f, 1.0f};
  float mArrowPhase = 0.0f;
  qvxcore::CTexture mArrowSystemTexture, mArrowTexture;

  // Item lists: 0 inventory, 1 push list, 2 second push list.
  std::array<ItemList, 3> mLists;
  std::array<int, 3> mCount{0, 0, 0};
  int mFirstVisible = 0;
  float mListEndX = 0.0f, mListEndShownX = 0.0f;
  std::unique_ptr<qvxgame::CTriangleObject3D> mPanel02, mPanel03, mPanelLeft, mPanelRight;
  std::wstring mHeldName;
  qvxgame::CBaseGeometryObject* mHeldObject = nullptr;
  int mTakeGuard = 0;
  int mHeldFromPanel = 0;
  qvxgame::CBaseGeometryObject* mReturning = nullptr;
  qvxmath::Vec3 mHome, mReturnStart;
  float mReturnProgress = 0.0f;

  // Hidden-object list.
  std::array<SHogLabel, 8> mHog;
  std::wstring mHogName;
  std::vector<SHogFoundText> mFoundTexts;

  // Shared systems.
  std::unique_ptr<qvxgame::CParticleSystem> mLevelParticles, mRegionParticles, mLevelGlints, mRegionGlints;

  // Journal and library frames.
  std::vector<std::unique_ptr<qvxgame::CStaticObject3D>> mJournalFrames, mLibraryFrames;
  std::unique_ptr<qvxgame::CStaticObject3D> mJournalCloseSel;

  // Hints.
  std::array<SHintFlight, 2> mFlights;
  qvxmath::Vec3 mFlightStart{438.0f, 0.0f, -354.0f};
  qvxgame::CBaseGeometryObject* mHintObject = nullptr;
  qvxmath::Vec3 mHighlightPos;
  int mItemHint = 0;
  float mItemHintTimer = 0.0f;
  qvxmath::Vec3 mItemHintTarget;
  float mHintGlow = 0.0f, mSkipGlow = 0.0f;
  int mButtonActive = 1;
  int mTutorial = 0;
  std::wstring mTutorialName;

  // Effects: four "HINT" (flight 0 lead/trail, flight 1 lead/trail), then
  // the panel's own in the order of their files.
  std::array<std::unique_ptr<ParticleEngine::CParticleEffect>, 4> mHintEffects;
  std::unique_ptr<ParticleEngine::CParticleEffect> mJournalEffect, mHintEffect1, mHintEffect2, mHintFlash, mCandlesHint,
      mCandlesSides, mEyesFlash, mCandlesOff;

  // Slide, plaque, glows, morph.
  float mSlide = -90.0f, mSlideSpeed = 0.0f, mPrevAccel = 0.0f;
  int mPlaqueActive = 0;
  float mPlaqueTimer = 0.0f;
  std::unique_ptr<qvxgame::CStaticObject3D> mPlaqueBack;
  std::unique_ptr<qvxgame::CTriangleObject3D> mPlaqueClose;
  float mJournalGlow = 0.0f;
  int mMorphActive = 0;
  float mMorphTimer = 0.0f;
  qvxgame::CStaticObject3D* mMorphObject = nullptr;
  std::unique_ptr<qvxgame::CStaticObject3D> mMorphIn, mMorphOut;

  // Letterbox and dialog.
  std::unique_ptr<qvxgame::CStaticObject3D> mTopBar, mBottomBar;
  float mTopStart = 0.0f, mTopShown = 0.0f, mBottomStart = 0.0f, mBottomShown = 0.0f;
  float mBarProgress = 0.0f;
  int mBarDir = 0;
  std::unique_ptr<IGamePanelDialog> mDialog;
};

extern CGamePanel* mGamePanel;
