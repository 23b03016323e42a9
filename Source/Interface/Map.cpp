/*
 * Shows the map over a chapter and turns clicks on it into travel. The locations are read once
 * from XML; each opening then works out from the user data and the chapter's levels which are
 * opened, current or have something to do. A click stores an action and starts the closing fade,
 * and the action runs when RunPendingTravel is called. The same location list serves as a graph:
 * FindRoute searches it for the nearest place with actions and leaves the target that
 * SetHintTarget then uses.
 */
#include "Interface/Map.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "Globals.h"
#include "Interface/GamePanel.h"
#include "Interface/OverlayFiles.h"
#include "Interface/OverlayHintBox.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/UserInfo.h"
#include "ParticleEngine/ParticleEffect.h"
#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GUILabel.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TextManager.h"
#include "qvxgame/TriangleObject3D.h"
#include "qvxmath/Mat4.h"

// The destructor clears this pointer if it still refers to the form being destroyed.
CMap* mMap = nullptr;

namespace {

// The main and the bonus map have the same kinds of pieces in separate files; ShowsBonusMap
// decides which set is drawn and clicked.
constexpr const wchar_t* kMainModels = L"Q_map.QVXM";
constexpr const wchar_t* kMainClicks = L"Q_map.QVXT";
constexpr const wchar_t* kBonusModels = L"Q_mapQJ.QVXM";
constexpr const wchar_t* kBonusClicks = L"Q_mapQJ.QVXT";
// Loaded once for the map's own fixed spot and once more for each location on the map, so each
// copy has its own position and animation.
constexpr const wchar_t* kActionEffect = L"Data\\Particles\\Q_mapDeystviya";
constexpr const wchar_t* kCandleEffect = L"Data\\Particles\\Q_mapSvechi";

const wchar_t* const kMainLabelNames[] = {L"L_tekushayaLokaciya", L"L_LokaciyaDeistviya", L"L_ostalsyaMorf",
                                          L"L_PokazivatDeystviya", L"L_PokazivatMorf"};
// The order matters: Render draws the bonus tick just before the label at index 2, so
// L_PokazivatDeystviyaQJ has to stay third.
const wchar_t* const kBonusLabelNames[] = {L"L_tekushayaLokaciyaQJ", L"L_LokaciyaDeistviyaQJ",
                                           L"L_PokazivatDeystviyaQJ"};

std::wstring Attr(const TiXmlElement* e, const wchar_t* name) {
  // Accepts a null element, so callers can pass on the result of a child search without testing
  // it; an absent element and an absent attribute both read as empty.
  if (!e) return {};
  const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(name);
  return a ? a->ValueUtf8() : std::wstring();
}

int IntAttr(const TiXmlElement* e, const wchar_t* name, int fallback) {
  // The fallback stands in for an absent element or attribute, not for an attribute that is
  // present with an odd value.
  if (!e) return fallback;
  const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(name);
  return a ? a->IntValue() : fallback;
}

// Element names compare without case.
bool IsElement(const TiXmlElement* e, const char* upper) { return platform::EqualsNoCase(e->Value(), upper); }

bool Hits(const qvxgame::CTriangleObject3D* mesh, const qvxmath::Vec3& point) {
  float height = 0.0f;
  // A click mesh that failed to load counts as not hit, so its area just does not react.
  return mesh && mesh->PickOrthoPointY(point, height) != 0;
}

// The map answers the chapter through this link (the form's own Update and
// Render keep the engine's signatures).
class CMapLink final : public IEpisodeMap {
 public:
  // Keeps a reference, so the map must outlive the link. That holds because the map owns the link
  // through mLink.
  explicit CMapLink(CMap& map) : mMapForm(map) {}
  void Open(CBaseEpisod* episode) override { mMapForm.Open(episode); }
  void Close() override { mMapForm.Close(); }
  // The form's Update returns long, the chapter's interface int; the values here are 0 and 1, so
  // the cast loses nothing.
  int Update(float dt, qvxgame::CMouseCursor* cursor) override { return static_cast<int>(mMapForm.Update(dt, cursor)); }
  int UpdateFade(float dt) override { return mMapForm.UpdateFade(dt); }
  void Render() override { mMapForm.Render(); }
  void SetCurrentLocation(const std::wstring& scenePath) override { mMapForm.SetCurrentLocation(scenePath); }
  void RunPendingTravel() override { mMapForm.RunPendingTravel(); }

 private:
  CMap& mMapForm;
};

}  // namespace

CMap::CMap(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent)
    : qvxgame::CGUIForm(core, parent), mLink(std::make_unique<CMapLink>(*this)) {
  // Publishes the link, through which the chapter then calls the map without knowing the form
  // class.
  mEpisodeMap = mLink.get();
}

CMap::~CMap() {
  // This runs before the members are destroyed, while mLink still exists. The comparison leaves
  // another map's link in place.
  if (mEpisodeMap == mLink.get()) mEpisodeMap = nullptr;
  if (mMap == this) mMap = nullptr;
}

// ---- seams ------------------------------------------------------------------------

std::wstring CMap::LevelXmlPath(CBaseLevel* level) {
  if (!level) return {};
  // The path kept with the chapter's level comes first, and the level's own path is used when that
  // one is empty. RefreshStates compares the result with a location's SceneFile.
  std::wstring path = EpisodeLevelOf(level).GetXmlPath();
  return path.empty() ? level->GetXmlPath() : path;
}

bool CMap::LevelHasActiveObjects(CBaseLevel* level) { return level && EpisodeLevelOf(level).HasActiveObjects(); }

int CMap::LevelMorphCount(CBaseLevel* level) { return level ? level->CountActiveMorphObjects() : 0; }

void CMap::PlayMapSound(const wchar_t* name) {
  qvxgame::CGameCore* core = GetGameCore();
  qvxgame::CGameSoundSystem* sound = SoundOf(core);
  if (sound) sound->PlaySound(name, 0.0f, 1);
}

bool CMap::IsMouse(int button, int query) const {
  qvxgame::CGameCore* core = GetGameCore();
  // Input comes from the core when there is one, otherwise from the form's own pointer; without
  // either, no button is reported.
  qvxcore::CInputSystem* input = core ? core->GetInput() : mInputSys;
  return input && input->IsButton(button, query);
}

bool CMap::Clicked(qvxgame::CGUIBaseObject* button, float dt, qvxgame::CMouseCursor* cursor) {
  if (!button) return false;
  // The button must be updated first, because the click is read from the event state that this
  // update leaves behind.
  button->Update(dt, cursor);
  return (button->GetEvent() & qvxgame::GUI_EVENT_CLICK) != 0;
}

bool CMap::ShowsBonusMap() {
  const int mode = mCurrentUser.CampaignMode;
  // Modes 0, 1 and -1 use the main map; any other mode, such as 2, uses the bonus map.
  return !(mode == 0 || mode == 1 || mode == -1);
}

// ---- loading ----------------------------------------------------------------------

std::unique_ptr<qvxgame::CStaticObject3D> CMap::LoadMapModel(const std::wstring& file, const std::wstring& name,
                                                             int flags) {
  // When the file check says no, the piece is left null without trying a load. The map then works
  // without it, since later uses test for null.
  if (!OverlayPieceFileThere(file, false)) return nullptr;
  auto model = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
  if (!model->LoadModel(file, name, flags, 0)) return nullptr;
  return model;
}

std::unique_ptr<qvxgame::CTriangleObject3D> CMap::LoadMapClick(const std::wstring& file, const std::wstring& name,
                                                               int flags) {
  if (!OverlayPieceFileThere(file, false)) return nullptr;
  auto mesh = std::make_unique<qvxgame::CTriangleObject3D>(GetGameCore());
  if (!mesh->LoadModel(file, name, flags, 0)) return nullptr;
  return mesh;
}

std::unique_ptr<ParticleEngine::CParticleEffect> CMap::LoadMapEffect(const std::wstring& path, int flags) {
  // The second argument is true for effects, where the models and click meshes pass false.
  if (!OverlayPieceFileThere(path, true)) return nullptr;
  auto effect = std::make_unique<ParticleEngine::CParticleEffect>(GetGameCore());
  if (!effect->LoadEffect(path, 1, nullptr, flags)) return nullptr;
  return effect;
}

// Gives null both when no child has this name and when the child is not a label, so callers test
// one result for both cases.
qvxgame::CGUILabel* CMap::Label(const wchar_t* name) const { return dynamic_cast<qvxgame::CGUILabel*>(GetChild(name)); }

std::wstring CMap::LocationText(const std::wstring& name) const {
  qvxgame::CGameCore* core = GetGameCore();
  qvxgame::CTextManager* texts = core ? core->GetTextManager() : mTextManager;
  // Location names are the keys of the k_map text section; without a text manager the text is
  // empty.
  return texts ? texts->GetText(name, L"k_map") : std::wstring();
}

long CMap::LoadProperty(const TiXmlElement* element, int flags) {
  // A reload starts with no fade running and nothing visible; Open begins the fade later.
  mFadeState = 0;
  mFade = 0.0f;
  mLoadFlags = flags;
  const long result = qvxgame::CGUIForm::LoadProperty(element, flags);

  // Children are looked up after the base has read the form, and the pointers are kept without
  // ownership.
  mBClose = GetChild(L"BClose");
  mLLocation = Label(L"LLocation");
  mMainLabels.clear();
  mBonusLabels.clear();
  // A missing label is stored as null and not left out, so the positions in both lists stay fixed.
  for (const wchar_t* name : kMainLabelNames) mMainLabels.push_back(Label(name));
  for (const wchar_t* name : kBonusLabelNames) mBonusLabels.push_back(Label(name));
  mLCounterText = Label(L"L_counterText");
  mLCounterCifra = Label(L"L_counterCifra");

  mMain.Back = LoadMapModel(kMainModels, L"S_Back", flags);
  mMain.WideBack = LoadMapModel(kMainModels, L"WS_Back", flags);
  mZnachki = LoadMapModel(kMainModels, L"Znachki", flags);
  mOrange = LoadMapModel(kMainModels, L"Lokaciya_orange", flags);
  mGreen = LoadMapModel(kMainModels, L"Lokaciya_green", flags);
  mOrange2 = LoadMapModel(kMainModels, L"Lokaciya_orange2", flags);
  mGrey = LoadMapModel(kMainModels, L"Lokaciya_grey", flags);
  mMain.Tick = LoadMapModel(kMainModels, L"Galka_deystviya", flags);
  mBackArrow = LoadMapModel(kMainModels, L"PO_mapBack", flags);
  mNameRight = LoadMapModel(kMainModels, L"Lokaciya_name_right", flags);
  mNameLeft = LoadMapModel(kMainModels, L"Lokaciya_name_left", flags);
  mAlphaRight = LoadMapModel(kMainModels, L"Alpha_sprava", flags);
  mAlphaLeft = LoadMapModel(kMainModels, L"Alpha_sleva", flags);
  mNameBack = LoadMapModel(kMainModels, L"Lokaciya_name_back", flags);
  mMain.Toggle = LoadMapClick(kMainClicks, L"PokazivatDeystviya_T", flags);
  mBackArea = LoadMapClick(kMainClicks, L"TPO_mapBack", flags);
  // Bonus pieces are loaded with one more flag bit than the main ones; ReadLocation adds the same
  // bit for bonus locations.
  const int bonusFlags = flags | 8;
  mBonus.Back = LoadMapModel(kBonusModels, L"S_Back", bonusFlags);
  mBonus.WideBack = LoadMapModel(kBonusModels, L"WS_Back", bonusFlags);
  mBonus.Tick = LoadMapModel(kBonusModels, L"Galka_deystviya", bonusFlags);
  mBonus.Toggle = LoadMapClick(kBonusClicks, L"PokazivatDeystviya_T", bonusFlags);

  mDeystviya = LoadMapEffect(kActionEffect, flags);
  if (mDeystviya) mDeystviya->SetPosition3D(77.0f, 0.0f, -272.0f);
  mSvechi = LoadMapEffect(kCandleEffect, flags);

  mLocations.clear();
  // Space for the full limit is reserved, and the loop below stops at that limit, so entries are
  // not moved while the list is being filled.
  mLocations.reserve(kMaxLocations);
  if (element) {
    bool warned = false;
    for (const TiXmlElement* level = element->FirstChildElementUpper(L"Level"); level;
         level = element->IterateChildrenElementUpper(L"Level", level)) {
      if (static_cast<int>(mLocations.size()) >= kMaxLocations) {
        // The warning is logged once and the loop ends, however many Level elements follow.
        if (!warned) KEST_LOG_WARNING(L"Map: more than %i locations, the rest are ignored", kMaxLocations);
        warned = true;
        break;
      }
      ReadLocation(level, flags);
    }
  }
  for (SMapLocation& location : mLocations) {
    // A location named X gets Data\Level\X.xml, the form in which levels are matched to locations
    // later.
    location.SceneFile = L"Data\\Level\\" + location.Name + L".xml";
    // The states are worked out at each opening by RefreshStates, so they start cleared here.
    location.Opened = location.Active = location.Current = location.Morph = 0;
  }
  return result;
}

void CMap::ReadLocation(const TiXmlElement* level, int flags) {
  SMapLocation& location = mLocations.emplace_back();
  location.Name = Attr(level, L"Name");
  // The model name is chosen in steps: the location's name, then StrModel if given, and for a
  // location on the map the Model element, which wins over both.
  location.ModelName = location.Name;
  const std::wstring strModel = Attr(level, L"StrModel");
  if (!strModel.empty()) location.ModelName = strModel;
  location.AtionBackOpen = Attr(level, L"AtionBackOpen");
  location.Bonus = IntAttr(level->FirstChildElementUpper(L"Bonus"), L"Value", 0);
  // A location counts as being on the map unless the file says otherwise.
  location.InMap = IntAttr(level->FirstChildElementUpper(L"InMap"), L"Value", 1);
  if (location.InMap != 0) location.Text = LocationText(location.Name);
  const TiXmlElement* parent = level->FirstChildElementUpper(L"ParentBack");
  location.ParentBack = Attr(parent, L"Name");
  // With a ParentBack element only the neighbours written after it count.
  bool reading = parent == nullptr;
  for (const TiXmlElement* child = level->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (child == parent) {
      reading = true;
      continue;
    }
    if (!reading || !IsElement(child, "SOSED")) continue;
    location.Neighbours.push_back(SMapNeighbour{Attr(child, L"Name"), Attr(child, L"Portal")});
  }
  // Hover starts below zero as a delay: at 5 per second it takes 0.2 seconds to climb from -1 to
  // 0, so brushing over a location shows no name.
  location.Hover = -1.0f;
  // Other locations get no marker, effect or click area. They stay in the list, because routes may
  // lead through them and their actions count for their ParentBack.
  if (location.InMap != 1) return;

  const std::wstring model = Attr(level->FirstChildElementUpper(L"Model"), L"Name");
  if (!model.empty()) location.ModelName = model;
  const bool bonus = location.Bonus != 0;
  const int setFlags = bonus ? flags | 8 : flags;
  location.Marker = LoadMapModel(bonus ? kBonusModels : kMainModels, location.ModelName + L"_viz", setFlags);
  location.Effect = LoadMapEffect(kActionEffect, setFlags);
  location.Click = LoadMapClick(bonus ? kBonusClicks : kMainClicks, location.ModelName + L"_T", setFlags);
  // The click mesh holds the place of a location on the map, so its effect is moved there.
  if (location.Effect && location.Click) location.Effect->SetPosition3D(location.Click->GetPosition3D());
}

void CMap::ReLoadTexts() {
  qvxgame::CGUIForm::ReLoadTexts();
  // Each location caches its text, so the cached copies must be fetched again after the text
  // tables change.
  for (SMapLocation& location : mLocations)
    if (location.InMap != 0) location.Text = LocationText(location.Name);
}

// Frees what the drawable pieces hold but keeps the objects; UpdateFade calls this at the end of
// the closing fade. The click meshes are not touched.
int CMap::UnLoad(int flags) {
  for (SMapSet* set : {&mMain, &mBonus})
    for (auto* model : {set->Back.get(), set->WideBack.get(), set->Tick.get()})
      if (model) model->UnLoad(flags);
  for (auto* model : {mZnachki.get(), mOrange.get(), mGreen.get(), mOrange2.get(), mGrey.get(), mBackArrow.get(),
                      mNameRight.get(), mNameLeft.get(), mAlphaRight.get(), mAlphaLeft.get(), mNameBack.get()})
    if (model) model->UnLoad(flags);
  for (auto* effect : {mDeystviya.get(), mSvechi.get()})
    if (effect) effect->UnLoad(flags);
  for (SMapLocation& location : mLocations) {
    if (location.Marker) location.Marker->UnLoad(flags);
    if (location.Effect) location.Effect->UnLoad(flags);
  }
  return qvxgame::CGUIForm::UnLoad(flags);
}

void CMap::Release(int flags) {
  mMain = SMapSet();
  mBonus = SMapSet();
  for (auto* model : {&mZnachki, &mOrange, &mGreen, &mOrange2, &mGrey, &mBackArrow, &mNameRight, &mNameLeft,
                      &mAlphaRight, &mAlphaLeft, &mNameBack})
    model->reset();
  mBackArea.reset();
  mDeystviya.reset();
  mSvechi.reset();
  mLocations.clear();
  // These point at children of the form, so they are cleared before the base releases it.
  mBClose = nullptr;
  mLLocation = mLCounterText = mLCounterCifra = nullptr;
  mMainLabels.clear();
  mBonusLabels.clear();
  qvxgame::CGUIForm::Release(flags);
}

// ---- opening, fades, closing ------------------------------------------------------

void CMap::Open(CBaseEpisod* episode) {
  PlayMapSound(L"I_Perehod_na_kartu");
  mEpisode = episode;
  // Hover is set back to the start of its delay, so a plate left open last time does not appear at
  // once.
  for (SMapLocation& location : mLocations) location.Hover = -1.0f;
  mTimeOpen = 0.0f;
  // A travel action left over from an earlier visit must not run after this one.
  mPendingTravel.clear();
  IOverlayHintBox* box = OverlayHintBox();
  // The hint appears once: the stage is moved to 2 before it is shown, and the test needs a stage
  // of at most 1. It is also left out with tips off or the main story completed.
  if (mCurrentUser.ShowTips && box && mCurrentUser.MapHintStage <= 1 && mCurrentUser.MainStoryCompleted == 0) {
    mCurrentUser.MapHintStage = 2;
    box->ShowMessage(L"HintMap2", qvxmath::Vec3(0.0f, 0.0f, -255.0f), 1, 1, 8, 2.0f);
  }
  // Must come before the first drawing, since both Render and Update depend on these states.
  RefreshStates(episode);
  if (mLCounterCifra) {
    wchar_t text[32];
    // With five ghosts found the label reads 5/33.
    std::swprintf(text, 32, L"%i/33", mCurrentUser.GhostsFound);
    mLCounterCifra->SetText(text);
  }
  mFade = 0.0f;
  mFadeState = 1;
  mHovered = -1;
  // A step of zero time applies the starting alpha of 0 to all pieces, so nothing flashes at full
  // strength before the fade begins.
  UpdateFade(0.0f);
}

// Only starts the fade out. mPendingTravel is left as it is, so a location clicked just before is
// still travelled to.
void CMap::Close() {
  mFlightState = 0;
  mFlightTimer = 0.0f;
  if (mGamePanel) mGamePanel->StopHint();
  PlayMapSound(L"I_Zakrytie_karty");
  mFadeState = -1;
}

void CMap::UpdateEffects(float dt) {
  if (mDeystviya) mDeystviya->Update(2.0f * dt, nullptr);
  if (mSvechi) mSvechi->Update(dt, nullptr);
}

// Returns 1 when a fade has reached its end and 0 while it runs. Opening goes at 4 per second and
// takes 0.25 seconds; closing goes at 2 per second and takes 0.5.
int CMap::UpdateFade(float dt) {
  mTimeOpen += dt;
  if (mFadeState == 1) {
    mFade += 4.0f * dt;
    if (mFade > 1.0f) {
      // The overshoot is cut to exactly 1, and the state returns to 0, which lets Update accept
      // input.
      mFade = 1.0f;
      mFadeState = 0;
      ApplyFade(1.0f);
      return 1;
    }
    ApplyFade(1.0f);
  } else if (mFadeState == -1) {
    mFade -= 2.0f * dt;
    if (mFade < 0.0f) {
      mFade = 0.0f;
      ApplyFade(1.0f);
      // Unloading waits until the map is invisible. mFadeState stays at -1 afterwards, so Update
      // ignores input until Open starts the next fade.
      UnLoad(2);
      return 1;
    }
    ApplyFade(1.0f);
  }
  UpdateEffects(dt);
  return 0;
}

void CMap::ApplyFade(float factor) {
  const float a = mFade * factor;
  // Kept for Render, where shared markers and name plates set their own alpha and would otherwise
  // lose the fade.
  mMapAlpha = a;
  for (qvxgame::CGUIBaseObject* child = IterateChild(nullptr); child; child = IterateChild(child)) child->SetAlpha(a);
  for (SMapSet* set : {&mMain, &mBonus})
    for (auto* model : {set->Back.get(), set->WideBack.get(), set->Tick.get()})
      if (model) model->SetAlpha(a);
  for (auto* model : {mZnachki.get(), mOrange.get(), mGreen.get(), mOrange2.get(), mGrey.get(), mBackArrow.get(),
                      mNameRight.get(), mNameLeft.get(), mAlphaRight.get(), mAlphaLeft.get(), mNameBack.get()})
    if (model) model->SetAlpha(a);
  for (auto* effect : {mDeystviya.get(), mSvechi.get()})
    if (effect) effect->SetAlpha(a);
  for (SMapLocation& location : mLocations) {
    if (location.Marker) location.Marker->SetAlpha(a);
    if (location.Effect) location.Effect->SetAlpha(a);
  }
}

int CMap::RunPendingTravel() {
  // Actions shorter than two characters are treated as none.
  if (mEpisode && mPendingTravel.size() >= 2) {
    const std::wstring action = mPendingTravel;
    // The action is copied and cleared before it runs, so it cannot run twice, and an action that
    // changes the pending travel does not have its change wiped afterwards.
    mPendingTravel.clear();
    mEpisode->RunAction(action, 0, nullptr, -1);
    return 1;
  }
  return 0;
}

// ---- per frame --------------------------------------------------------------------

long CMap::Update(float dt, qvxgame::CMouseCursor* cursor) {
  // Found again on each frame; when areas overlap, the last one in the list is kept.
  mHovered = -1;
  UpdateEffects(dt);
  // During a fade only the effects move: clicks, hovering and the hint box wait.
  if (mFadeState != 0) return 0;

  bool blocked = false;
  if (IOverlayHintBox* box = OverlayHintBox()) {
    const long r = box->Update(dt, cursor);
    // Ticking the check in the hint box switches tips off for this user.
    if ((r & 0x80) && box->GetCheck()) mCurrentUser.ShowTips = 0;
    if (box->IsOpen()) {
      blocked = true;
      // A click closes the box and lifts the block at once, so the rest of this frame handles
      // input as usual.
      if (IsMouse(0, 4)) {
        if (box->GetCheck()) mCurrentUser.ShowTips = 0;
        box->CloseAll();
        blocked = false;
      }
    }
  }

  if (mFlightState == 1) {
    mFlightTimer += dt;
    // The flight begins once a little more than 0.01 seconds has passed since SetHintTarget. State
    // 2 then keeps it drawn without starting it again.
    if (mFlightTimer > 0.01f) {
      mFlightState = 2;
      if (mGamePanel) mGamePanel->StartHintFlight(mFlightTarget, nullptr, 0);
    }
  }

  const bool bonusMap = ShowsBonusMap();
  const qvxmath::Vec3 point = cursor ? cursor->GetPosition3D(1) : qvxmath::Vec3();
  // The toggle is tested on the map set being shown and flips between 0 and 1. Render reads it to
  // show or hide the action markers.
  if (cursor && IsMouse(0, 1) && Hits((bonusMap ? mBonus : mMain).Toggle.get(), point))
    mCurrentUser.MapSwitch1 = mCurrentUser.MapSwitch1 ? 0 : 1;

  if (mBackArea && cursor && !blocked) {
    // The cursor is set back first on each frame and becomes the portal only if the test below
    // succeeds, so it does not stick after leaving the area.
    if (mGamePanel) mGamePanel->SetCursorByName(L"");
    // A mouse over the game panel does not count for the area behind it.
    if (Hits(mBackArea.get(), point) && !(mGamePanel && mGamePanel->IsMouseOverPanel(cursor, 0))) {
      if (mGamePanel) mGamePanel->SetCursorByName(L"portal", mBackArrow.get(), mBackArea.get());
      if (IsMouse(0, 1)) {
        // The normal cursor is restored before closing, because no later frame would do it during
        // the fade.
        if (mGamePanel) mGamePanel->SetCursorByName(L"");
        Close();
        return 1;
      }
    }
  }

  for (size_t i = 0; i < mLocations.size(); ++i) {
    SMapLocation& location = mLocations[i];
    // Places that are closed, belong to the other campaign or have no click area take no part in
    // hovering or travel.
    if (location.InMap == 0 || !location.Opened || !location.Shown || !location.Click) continue;
    // Stands before the block test, so the effects go on moving behind an open hint box.
    if ((location.Active || location.Current) && location.Effect) location.Effect->Update(dt, nullptr);
    if (!cursor || blocked) continue;
    if (Hits(location.Click.get(), point)) {
      mHovered = static_cast<int>(i);
      const float before = location.Hover;
      location.Hover = std::min(location.Hover + 5.0f * dt, 1.01f);
      // The sound plays as hover passes from below 0 to 0 or above, the moment the name begins to
      // show, so once for each approach.
      if (before < 0.0f && location.Hover >= 0.0f && dt != 0.0f) PlayMapSound(L"I_Poyavlenie_hinta_D");
      // A location needs a scene name of at least two characters to be travelled to.
      if (IsMouse(0, 4) && location.AtionBackOpen.size() > 1) {
        // Clicking the current location closes the map without storing an action, as the player is
        // already there.
        if (!location.Current) {
          mPendingTravel = L"a_open_back_" + location.AtionBackOpen;
          PlayMapSound(L"I_Perehod_na_bek");
        }
        Close();
        return 1;
      }
    } else {
      // Hover falls twice as fast as it rises, so the name is gone in about a tenth of a second
      // and the full delay is back after another tenth.
      location.Hover = std::max(location.Hover - 10.0f * dt, -1.0f);
    }
  }

  if (mFadeState != 0) return 0;
  // While the hint box blocks input the close button is not even updated, so it cannot collect a
  // click for later.
  if (!blocked && Clicked(mBClose, dt, cursor)) {
    Close();
    // Clears the button's state after its use, so it does not look pressed when the map opens
    // again.
    mBClose->ClearState();
    return 1;
  }
  return 0;
}

// ---- location states and the route ------------------------------------------------

void CMap::RefreshStates(CBaseEpisod* episode) {
  // Works out the states from nothing: what is shown follows from the campaign, what is opened
  // from the user's list, and what is active from the chapter's levels.
  const int mode = mCurrentUser.CampaignMode;
  int current = -1;
  for (size_t i = 0; i < mLocations.size(); ++i) {
    SMapLocation& location = mLocations[i];
    location.Opened = location.Active = location.Current = location.Morph = 0;
    location.Shown = 1;
    // The main campaigns hide bonus locations and mode 2 hides the others; any further mode shows
    // both kinds.
    if ((mode == 0 || mode == 1 || mode == -1) && location.Bonus != 0) location.Shown = 0;
    if (mode == 2 && location.Bonus == 0) location.Shown = 0;
    // The user's MapLevels list decides what is opened. FindRoute does not go through places
    // outside it.
    if (std::find(mCurrentUser.MapLevels.begin(), mCurrentUser.MapLevels.end(), location.Name) !=
        mCurrentUser.MapLevels.end())
      location.Opened = 1;
    if (location.Name == mCurrentUser.MapLocation) {
      location.Current = 1;
      current = static_cast<int>(i);
    }
  }

  // Tells whether any level had actions of its own. Activity is then passed up from a location to
  // its ParentBack in two passes, so it climbs two levels even when the parents stand first in the
  // list.
  bool anyActive = false;
  if (episode) {
    const std::vector<CBaseLevel*> levels = episode->GetLevels();
    for (SMapLocation& location : mLocations) {
      if (!location.Opened) continue;
      for (CBaseLevel* level : levels) {
        // A level belongs to the location with the same scene file, so both paths must be written
        // alike.
        if (!level || LevelXmlPath(level) != location.SceneFile) continue;
        if (LevelHasActiveObjects(level)) {
          location.Active = 1;
          anyActive = true;
        }
        if (LevelMorphCount(level) != 0) location.Morph = 1;
      }
    }
  }
  // A location also shows the actions of the scenes that stand under it.
  for (int pass = 0; pass < 2; ++pass)
    for (SMapLocation& location : mLocations)
      if (location.Opened) location.Active = HasActionAt(location.Name) ? 1 : 0;

  // If no level offers an action, the current location is marked active, so the map still has one
  // place to point at.
  if (!anyActive && current >= 0) mLocations[static_cast<size_t>(current)].Active = 1;
}

// Counts the location itself and those that name it as their ParentBack, one level deep; the two
// passes in RefreshStates build on this.
bool CMap::HasActionAt(const std::wstring& name) const {
  for (const SMapLocation& location : mLocations)
    if ((location.Name == name || location.ParentBack == name) && location.Active) return true;
  return false;
}

bool CMap::IsLocationOpened(const std::wstring& name) const {
  for (const SMapLocation& location : mLocations)
    if (location.Name == name) return location.Opened != 0;
  return false;
}

// If a name occurs more than once the last entry wins, whereas IsLocationOpened answers from the
// first.
SMapLocation* CMap::LastByName(const std::wstring& name) {
  SMapLocation* found = nullptr;
  for (SMapLocation& location : mLocations)
    if (location.Name == name) found = &location;
  return found;
}

int CMap::Index(const SMapLocation* location) const {
  // Subtracts pointers, so the location must be an element of mLocations; null gives -1, which
  // means no target.
  return location ? static_cast<int>(location - mLocations.data()) : -1;
}

namespace {

// A list of at most 100 locations that holds each one once.
class CRouteList {
 public:
  bool Contains(const SMapLocation* l) const { return std::find(mItems.begin(), mItems.end(), l) != mItems.end(); }
  void Add(SMapLocation* l) {
    // A second Add of the same location changes nothing in the list, although its costs may have
    // been updated outside.
    if (Contains(l) || mItems.size() >= static_cast<size_t>(CMap::kMaxLocations)) return;
    mItems.push_back(l);
  }
  bool Empty() const { return mItems.empty(); }
  // The entry with the smallest f (the earliest on ties); the last entry
  // takes its place.
  SMapLocation* TakeBest() {
    // The list must not be empty here; the search loop checks Empty before each call.
    size_t best = 0;
    for (size_t i = 1; i < mItems.size(); ++i)
      if (mItems[i]->CostF < mItems[best]->CostF) best = i;
    SMapLocation* out = mItems[best];
    mItems[best] = mItems.back();
    mItems.pop_back();
    return out;
  }

 private:
  std::vector<SMapLocation*> mItems;
};

}  // namespace

std::wstring CMap::FindRoute(CBaseEpisod* episode) {
  // The search reads which places are opened and active, so these must be up to date first.
  RefreshStates(episode);
  CRouteList open, closed;
  CBaseLevel* level = episode ? episode->GetCurrentLevel() : nullptr;
  if (!level) return {};
  SMapLocation* start = nullptr;
  // The start is the location whose name with .xml added is the current level's name; without one
  // there is no route.
  for (SMapLocation& location : mLocations)
    if (location.Name + L".xml" == level->GetName()) start = &location;
  if (!start) return {};

  // A location reached from another gets a CostF 2 above it: the start has 1, its neighbours 3 and
  // theirs 5. TakeBest therefore prefers places with fewer steps behind them.
  start->CostG = 0.0f;
  start->CostH = 1.0f;
  start->CostF = 1.0f;
  start->RouteParent = nullptr;
  open.Add(start);
  SMapLocation* goal = nullptr;
  while (!goal && !open.Empty()) {
    SMapLocation* current = open.TakeBest();
    closed.Add(current);
    for (const SMapNeighbour& neighbour : current->Neighbours) {
      if (!IsLocationOpened(neighbour.Name)) continue;
      SMapLocation* next = LastByName(neighbour.Name);
      // Places already expanded are not entered again, which ends the search on circular maps and
      // keeps the start from becoming its own goal.
      if (!next || closed.Contains(next)) continue;
      open.Add(next);
      next->RouteParent = current;
      next->CostG = current->CostF + 1.0f;
      next->CostH = 1.0f;
      next->CostF = next->CostG + next->CostH;
      // The search stops as soon as a neighbour with actions is reached, without putting it
      // through the list first.
      if (HasActionAt(neighbour.Name)) {
        goal = next;
        break;
      }
    }
  }

  // Reset before the test for a goal, so a search that finds nothing leaves no old target behind.
  mRouteSteps = 0;
  mRouteTarget = -1;
  if (!goal) return {};
  mRouteTarget = Index(LastByName(goal->Name));
  SMapLocation* first = goal;
  // Walks back from the goal to the place directly after the start. For A to B to C the goal C
  // leads back to B, with mRouteSteps at 1; a goal next to the start gives 0. The guard ends the
  // walk if the parents ever form a loop.
  for (int guard = 0; first->RouteParent && first->RouteParent != start && guard < kMaxLocations; ++guard) {
    first = first->RouteParent;
    ++mRouteSteps;
  }
  // The answer is the portal in the current scene that leads to this first step, not the goal
  // itself.
  for (const SMapNeighbour& neighbour : start->Neighbours)
    if (neighbour.Name == first->Name) return neighbour.Portal;
  return {};
}

void CMap::SetHintTarget() {
  mFlightState = 1;
  mFlightTimer = 0.0f;
  mFlightTarget = qvxmath::Vec3(0.0f, 0.0f, 0.0f);
  // A target outside the list, or one without a click area on the map, leaves the flight at the
  // origin.
  if (mRouteTarget >= 0 && mRouteTarget < GetLocationCount() && mLocations[static_cast<size_t>(mRouteTarget)].Click)
    mFlightTarget = mLocations[static_cast<size_t>(mRouteTarget)].Click->GetPosition3D();
}

void CMap::SetCurrentLocation(const std::wstring& sceneFile) {
  for (SMapLocation& location : mLocations) {
    if (location.SceneFile != sceneFile) continue;
    // A scene that is not on the map counts as its ParentBack, so the player's marker stands where
    // that larger place is drawn. This changes the user data; the Current flags follow at the next
    // RefreshStates.
    if (location.InMap != 0)
      mCurrentUser.MapLocation = location.Name;
    else
      SetCurrentByName(location.ParentBack, 1);
  }
}

void CMap::SetCurrentLocationByName(const std::wstring& name) { SetCurrentByName(name, 0); }

void CMap::SetCurrentByName(const std::wstring& name, int depth) {
  // A ParentBack chain longer than the list of locations runs in a circle.
  if (depth > kMaxLocations) {
    KEST_LOG_WARNING(L"Map: the ParentBack chain of %s runs in a circle", name.c_str());
    return;
  }
  // An unknown name matches nothing and leaves MapLocation as it was.
  for (SMapLocation& location : mLocations) {
    if (location.Name != name) continue;
    if (location.InMap != 0)
      mCurrentUser.MapLocation = location.Name;
    else
      SetCurrentByName(location.ParentBack, depth + 1);
  }
}

// ---- drawing ----------------------------------------------------------------------

void CMap::RenderAt(qvxgame::CStaticObject3D* model, const qvxmath::Vec3& at, float alpha) {
  if (!model) return;
  // One model is drawn at many places, so position and alpha are set anew before each drawing.
  model->SetPosition3D(at);
  model->SetAlpha(alpha);
  model->Render();
}

long CMap::Render() {
  // A nearly transparent map is not drawn at all, which covers the first moment of opening and the
  // end of closing.
  if (mMapAlpha < 0.01f) return 0;
  const bool bonusMap = ShowsBonusMap();
  SMapSet& set = bonusMap ? mBonus : mMain;
  if (set.Back) set.Back->Render();
  if (set.WideBack) set.WideBack->Render();
  if (mZnachki) mZnachki->Render();
  if (mDeystviya) mDeystviya->Render();
  if (mSvechi) mSvechi->Render();

  const bool showActions = mCurrentUser.MapSwitch1 != 0;
  if (!bonusMap) {
    for (qvxgame::CGUILabel* label : mMainLabels)
      if (label) label->Render();
    if (showActions && mMain.Tick) mMain.Tick->Render();
    if (mLCounterText) mLCounterText->Render();
    if (mLCounterCifra) mLCounterCifra->Render();
  } else {
    for (size_t i = 0; i < mBonusLabels.size(); ++i) {
      // The tick goes under the label it belongs to, hence its place inside this loop.
      if (i == 2 && showActions && mBonus.Tick) mBonus.Tick->Render();
      if (mBonusLabels[i]) mBonusLabels[i]->Render();
    }
  }

  // Grey marks go in a loop of their own before the coloured ones, so no grey mark covers a
  // neighbour's colour.
  for (SMapLocation& location : mLocations)
    if (location.InMap && location.Shown && location.Opened && location.Click)
      RenderAt(mGrey.get(), location.Click->GetPosition3D(), mMapAlpha);
  for (SMapLocation& location : mLocations) {
    if (!location.InMap || !location.Shown || !location.Click) continue;
    const qvxmath::Vec3 at = location.Click->GetPosition3D();
    // Orange marks a place with actions, green the current one, and both orange models together a
    // place that is both. With the actions switched off, the current place is plain green.
    if (location.Active && !location.Current && showActions) RenderAt(mOrange.get(), at, mMapAlpha);
    if (location.Current && (!location.Active || !showActions)) RenderAt(mGreen.get(), at, mMapAlpha);
    if (location.Current && location.Active && showActions) {
      RenderAt(mOrange.get(), at, mMapAlpha);
      RenderAt(mOrange2.get(), at, mMapAlpha);
    }
    if ((location.Active || location.Current) && showActions && location.Effect) location.Effect->Render();
  }

  if (mBClose) mBClose->Render();
  // Name plates follow in a separate loop, so they lie over the markers of all locations. A hover
  // below zero is still the delay and draws nothing.
  for (SMapLocation& location : mLocations)
    if (location.InMap && location.Shown && location.Hover > 0.01f) RenderNamePlate(location);
  if (IOverlayHintBox* box = OverlayHintBox()) box->Render();
  if (mFlightState != 0 && mGamePanel) {
    qvxmath::Mat4 identity;  // a default matrix is all zeros
    mGamePanel->RenderHint(qvxmath::Mat4Identity(identity));
  }
  return 0;
}

void CMap::RenderNamePlate(SMapLocation& location) {
  if (location.Marker) {
    location.Marker->SetAlpha(mMapAlpha * location.Hover);
    location.Marker->Render();
  }
  if (!location.Click) return;
  // Hover can reach 1.01, so it is capped before the map's own fade is applied.
  const float plateAlpha = std::min(location.Hover, 1.0f) * mMapAlpha;
  qvxmath::Vec3 at = location.Click->GetPosition3D();
  at.z += 45.0f;
  float w = 0.0f;
  if (mLLocation) {
    mLLocation->SetText(location.Text);
    mLLocation->SetAlpha(plateAlpha);
    float height = 0.0f;
    mLLocation->GetTextSize(w, height);
    // From here on w is half the text width, the distance from the middle of the plate to either
    // end.
    w *= 0.5f;
  }
  // The plate stays on the screen.
  if (at.x + w > 512.0f) at.x = 500.0f - w;
  // With x at -450 and w at 100 the left end would lie at -550. Setting x to -400 puts it at -500,
  // 12 units inside the edge; the right side works the same way.
  if (at.x - w < -512.0f) at.x = w - 500.0f;
  qvxgame::CGameCore* core = GetGameCore();
  qvxcore::CRenderSystem* render = core ? core->GetRender() : mRenderSys;
  // Depth testing is on for the two alpha pieces and the plate's back, which are drawn in that
  // order, and off again before the ends and the text.
  if (render) render->SetZEnable(1);
  if (mAlphaRight) {
    mAlphaRight->SetPosition3D(at.x + w, at.y + 10.0f, at.z);
    mAlphaRight->RenderTruncateTexture();
  }
  if (mAlphaLeft) {
    mAlphaLeft->SetPosition3D(at.x - w, at.y + 10.0f, at.z);
    mAlphaLeft->RenderTruncateTexture();
  }
  RenderAt(mNameBack.get(), at, plateAlpha);
  if (render) render->SetZEnable(0);
  // The ends are drawn 3 units inwards, so they overlap the middle and leave no gap.
  RenderAt(mNameRight.get(), qvxmath::Vec3(at.x + w - 3.0f, at.y + 10.0f, at.z), plateAlpha);
  RenderAt(mNameLeft.get(), qvxmath::Vec3(at.x + 3.0f - w, at.y + 10.0f, at.z), plateAlpha);
  if (mLLocation) {
    // The label is shared by all plates, so it is moved here each time, and drawn last to lie on
    // top of its plate.
    mLLocation->SetPosition3D(at);
    mLLocation->Render();
  }
}
