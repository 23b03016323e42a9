// The logic object and its content catalogue.
#include "Logic/Logic.h"

#include <memory>

#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/SceneFactory.h"
#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/FrameMiniGame.h"
#include "Regions/BaseRegion.h"
#include "Roliki/BaseRolik.h"
#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxgame/DialogManager.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/TextManager.h"

CLogic* mLogic = nullptr;
// The lists below own their objects: the Load methods of CLogic fill them and Reset deletes them.
// Pointers got from them, such as the one in MiniGame, are borrowed and have to be dropped before
// the list is emptied.
std::vector<CBaseLevel*> mLevels;
std::vector<CBaseRegion*> mRegions;
qvxgame::CGUIForm* mRegionFrameForm = nullptr;
std::vector<CBaseMiniGame*> mMiniGames;
std::map<std::wstring, CBaseRolik*> mRoliki;
qvxgame::CDialogManager* mDialogManager = nullptr;
// Borrowed, not owned. DeleteRoliki sets it to null when it points at an entry of mRoliki.
CBaseRolik* mFadingRolik = nullptr;

namespace {

// A missing attribute and an empty one both give an empty string; HasAttr tells them apart.
std::wstring Attr(const TiXmlElement* e, const wchar_t* name) {
  const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(std::wstring_view(name));
  return a ? a->ValueUtf8() : std::wstring();
}

bool HasAttr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name)) != nullptr;
}

template <class T>
void DeleteAll(std::vector<T*>& list) {
  for (T* p : list) delete p;
  list.clear();
}

void DeleteRoliki() {
  // Checked before the deletes, while the pointers can still be compared. A fading film that is
  // not in the map is left alone.
  if (mFadingRolik) {
    for (const auto& [name, rolik] : mRoliki)
      if (rolik == mFadingRolik) mFadingRolik = nullptr;
  }
  for (auto& [name, rolik] : mRoliki) delete rolik;
  mRoliki.clear();
}

}  // namespace

CLogic::CLogic() = default;

CLogic::~CLogic() {
  Reset();
  // Reset leaves these two item maps as they are, so they outlive a restart and go only here.
  ReplacePredmets.clear();
  HogPredmets.clear();
  EpisodInfos.clear();
  Steps.clear();
}

// Returns to the state before loading, and may be called when little or nothing has been loaded,
// as deleting null and clearing empty lists do nothing. The episode goes first, while the levels,
// regions and games still exist, and the borrowed MiniGame and Rolik are dropped before their
// owners are emptied.
void CLogic::Reset() {
  CurrentEpisodName.clear();
  CurrentStep = -1;
  EpisodInfos.clear();
  Steps.clear();
  DeleteEpisod();
  MiniGame = nullptr;
  Rolik = nullptr;
  DeleteAll(mLevels);
  DeleteAll(mRegions);
  delete mRegionFrameForm;
  mRegionFrameForm = nullptr;
  DeleteAll(mMiniGames);
  DeleteRoliki();
  delete mDialogManager;
  mDialogManager = nullptr;
  FindPredmets.clear();
  PushPredmets.clear();
  FreePredmets.clear();
}

// Gives the host a turn between two pieces of loading. False means stop, and without a callback
// the load always goes on.
bool CLogic::Step() { return !Host.LoadStep || Host.LoadStep(); }

void CLogic::DeleteEpisod() {
  // Setting the pointer to null afterwards lets Reset or another caller come here again without a
  // double delete.
  delete Episod;
  Episod = nullptr;
}

bool CLogic::LoadSteps(const std::wstring& path) { return ReadStepsFile(path, Steps); }

// Fails only when the list file or its root is missing or the host stops the load; a scene that
// does not load is just left out. After a stop, the levels read so far stay in mLevels until Reset
// or the next load deletes them.
bool CLogic::LoadLevels() {
  DeleteAll(mLevels);
  TiXmlDocument doc(kLevelsFile);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"No load file for info levels.");
    return false;
  }
  const TiXmlElement* root = doc.FirstChildElementUpper(std::wstring_view(L"Levels"));
  if (!root) {
    KEST_LOG_ERROR(L"No find teg levels.");
    return false;
  }
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(std::wstring_view(L"Level"), nullptr); e;
       e = root->IterateChildrenElementUpper(std::wstring_view(L"Level"), e)) {
    if (!HasAttr(e, L"Xml")) continue;
    const std::wstring xml = Attr(e, L"Xml");
    // Held by a unique_ptr until the level has loaded, so that the ways out in between free it.
    // release then hands it over to mLevels.
    std::unique_ptr<CBaseLevel> level(CreateLevel(xml));
    if (!level || !level->LoadBack(L"Data\\Level\\" + xml)) {
      // One broken scene file must not keep the whole game from starting:
      // the level is left out, and a way into it stays shut (the episode
      // logs that when the player takes it).
      KEST_LOG_ERROR(L"Load level %s", xml.c_str());
      if (!Step()) return false;
      continue;
    }
    // The file name from the list serves as the level's name, without the folder that was put
    // before it for loading.
    level->SetName(xml);
    mLevels.push_back(level.release());
    if (!Step()) return false;
  }
  return true;
}

// Loads the frame form first and the regions after it. If the form fails, the method ends before
// the old regions are touched.
bool CLogic::LoadRegions() {
  delete mRegionFrameForm;
  mRegionFrameForm = new qvxgame::CGUIForm(Host.Core, nullptr);
  if (mRegionFrameForm->Load(kRegionFormFile, 3) < 0) {
    KEST_LOG_ERROR(L"Load form for regions");
    return false;
  }
  DeleteAll(mRegions);
  TiXmlDocument doc(kRegionsFile);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"No load file for info regions.");
    return false;
  }
  const TiXmlElement* root = doc.FirstChildElementUpper(std::wstring_view(L"Regions"));
  if (!root) {
    KEST_LOG_ERROR(L"No find teg Regions.");
    return false;
  }
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(std::wstring_view(L"Region"), nullptr); e;
       e = root->IterateChildrenElementUpper(std::wstring_view(L"Region"), e)) {
    if (!HasAttr(e, L"Xml")) continue;
    const std::wstring xml = Attr(e, L"Xml");
    std::unique_ptr<CBaseRegion> region(CreateRegion(xml));
    if (!region || !region->LoadBack(L"Data\\Regions\\" + xml)) {
      // As for a level: a broken close-up is left out and the game starts;
      // its level cannot open it.
      KEST_LOG_ERROR(L"Load region %s", xml.c_str());
      if (!Step()) return false;
      continue;
    }
    // The name is the Xml attribute as written, and FindRegion has to be asked for that.
    region->SetName(xml);
    mRegions.push_back(region.release());
    if (!Step()) return false;
  }
  return true;
}

bool CLogic::LoadMiniGames() {
  // The running game points into the list that is about to be deleted, so it is dropped first.
  MiniGame = nullptr;
  DeleteAll(mMiniGames);
  TiXmlDocument doc(kMiniGamesFile);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"No load file for info mini games.");
    return false;
  }
  const TiXmlElement* root = doc.FirstChildElementUpper(std::wstring_view(L"MiniGame"));
  if (!root) {
    KEST_LOG_ERROR(L"No find teg MiniGame.");
    return false;
  }
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(std::wstring_view(L"Game"), nullptr); e;
       e = root->IterateChildrenElementUpper(std::wstring_view(L"Game"), e)) {
    if (!HasAttr(e, L"Name")) continue;
    const std::wstring name = Attr(e, L"Name");
    // No puzzle has a class of its own yet: every game plays as its frame.
    std::unique_ptr<CBaseMiniGame> game = std::make_unique<CFrameMiniGame>(Host.Core);
    game->SetName(name);
    // A negative result means failure, and it ends the whole load, unlike a broken level or
    // region, which is skipped. The failed game is freed by its unique_ptr, and the games before
    // it stay in the list.
    if (game->Init(8) < 0) {
      KEST_LOG_ERROR(L"Init mini game %s", name.c_str());
      return false;
    }
    mMiniGames.push_back(game.release());
    if (!Step()) return false;
  }
  return true;
}

bool CLogic::LoadRoliki() {
  Rolik = nullptr;
  DeleteRoliki();
  TiXmlDocument doc(kRolikiFile);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"No load file for info roliki.");
    return false;
  }
  const TiXmlElement* root = doc.FirstChildElementUpper(std::wstring_view(L"Roliki"));
  if (!root) {
    KEST_LOG_ERROR(L"No find teg Roliki.");
    return false;
  }
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(std::wstring_view(L"Rolik"), nullptr); e;
       e = root->IterateChildrenElementUpper(std::wstring_view(L"Rolik"), e)) {
    const std::wstring name = Attr(e, L"Name");
    const std::wstring file = Attr(e, L"File");
    // The name is checked before the object is made: emplace would refuse a second film of the
    // same name, and the new object would then have no owner. The first entry with a name wins.
    if (name.empty() || file.empty() || mRoliki.count(name)) continue;
    auto* rolik = new CBaseRolik(Host.Core, name, file);
    rolik->SetName(name);
    mRoliki.emplace(name, rolik);
  }
  return true;
}

// Makes the manager anew on each call. If its file fails to load, the empty manager stays in place
// until Reset or the next call deletes it.
bool CLogic::LoadDialogs() {
  delete mDialogManager;
  mDialogManager = new qvxgame::CDialogManager(Host.Core);
  if (mDialogManager->Load(kDialogsFile, 3) < 0) {
    KEST_LOG_ERROR(L"No load dialog for gamepanel personages.");
    return false;
  }
  return true;
}

// The :: is needed to reach the free function, because inside the class the plain name means this
// method, which takes only a path.
bool CLogic::LoadLogic(const std::wstring& path) { return ::LoadLogic(path, EpisodInfos, Host.LoadStep); }

// Ignores case and gives the first match, or null. The game still belongs to mMiniGames, so the
// caller must not delete it.
CBaseMiniGame* CLogic::FindMiniGame(const std::wstring& name) const {
  for (CBaseMiniGame* game : mMiniGames)
    if (game && qvxcore::SameNameNoCase(game->GetName(), name)) return game;
  return nullptr;
}

// Also gives null for a region that LoadRegions left out because its file was broken, so callers
// have to test the result.
CBaseRegion* CLogic::FindRegion(const std::wstring& name) const {
  for (CBaseRegion* region : mRegions)
    if (region && qvxcore::SameNameNoCase(region->GetName(), name)) return region;
  return nullptr;
}

bool CLogic::StartMiniGame(const std::wstring& name) {
  // Dropped before the search, so an unknown name leaves no game running, while State keeps its
  // old value.
  MiniGame = nullptr;
  CBaseMiniGame* game = FindMiniGame(name);
  if (!game) return false;
  MiniGame = game;
  // Load comes before Start, and State changes last, when the game is already set and started.
  MiniGame->Load(3);
  MiniGame->Start();
  State = LS_MINIGAME;
  return true;
}

// Passes the call on to whatever is loaded, so it also works before the first load or after Reset.
// Films are laid out anew through Layout. The result is always true.
bool CLogic::ReInit() {
  if (mDialogManager) mDialogManager->ReInit();
  for (CBaseLevel* level : mLevels)
    if (level) level->ReInit();
  for (CBaseMiniGame* game : mMiniGames)
    if (game) game->ReInit();
  for (auto& [name, rolik] : mRoliki)
    if (rolik) rolik->Layout();
  if (mRegionFrameForm) mRegionFrameForm->ReInit();
  return true;
}

// Fetches the texts again by key, for the item maps held here and then for each loaded object. An
// item with an empty key keeps its text, since there is nothing to look it up by.
void CLogic::ReLoadTexts() {
  // The two maps share one type and both have panel and level hint texts, so one loop serves them.
  // It goes over pointers because a list of the maps themselves would hold copies, and the new
  // texts would be lost.
  for (SPredmetMap* map : {&PushPredmets, &FreePredmets})
    for (auto& [name, item] : *map) {
      if (!IsTextKeyEmpty(item.TextPanelKey)) item.TextPanel = Text(item.TextPanelKey);
      if (!IsTextKeyEmpty(item.TextLevelHintKey)) item.TextLevelHint = Text(item.TextLevelHintKey);
    }
  for (auto& [name, item] : FindPredmets)
    if (!IsTextKeyEmpty(item.TextPanelKey)) item.TextPanel = Text(item.TextPanelKey);
  for (auto& [name, item] : HogPredmets)
    if (!IsTextKeyEmpty(item.Key)) item.Text = Text(item.Key);
  if (mDialogManager) mDialogManager->ReLoadTexts();
  for (CBaseLevel* level : mLevels)
    if (level) level->ReLoadTexts();
  for (CBaseMiniGame* game : mMiniGames)
    if (game) game->ReLoadTexts();
  for (auto& [name, rolik] : mRoliki)
    if (rolik) rolik->RefreshTexts();
  if (mRegionFrameForm) mRegionFrameForm->ReLoadTexts();
}

// Gives an empty string when there is no core or no text manager, so callers need no check of
// their own.
std::wstring CLogic::Text(const SInitInfoKeyText& key) const {
  qvxgame::CTextManager* texts = Host.Core ? Host.Core->GetTextManager() : nullptr;
  return texts ? texts->GetText(key) : std::wstring();
}
