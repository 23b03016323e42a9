/*
 * Runs the extras window with its three sections: a concept gallery, a wallpaper gallery and a
 * paged guide with screenshots. LoadProperty reads the guide pages and builds the models, Show
 * resets the state and starts the opening, and Update passes input to the current section once no
 * animation or child menu is in the way. Render draws from the same selection and zoom values that
 * Update changes, and those values also lock the section and close buttons while a picture is
 * enlarged. When the closing motion ends, the loaded pictures are unloaded.
 */
#include "Interface/ExtrasMenu.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "AppConfig.h"
#include "Helpers.h"
#include "Interface/BonusDisableMenu.h"
#include "Interface/WallpaperMenu.h"
#include "Interface/WallpaperSetter.h"
#include "Logic/UserInfo.h"
#include "TiXml/TiXml.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TextManager.h"
#include "qvxgame/TriangleObject3D.h"

CExtrasMenu* mExtrasMenu = nullptr;

namespace {

constexpr const wchar_t* kModels = L"Extras_window.QVXM";
constexpr const wchar_t* kClicks = L"Extras_window.QVXT";
constexpr size_t kMaxKeyLength = 49;
constexpr float kNavigationShift = 63.0f;

// Pages count from zero while the number on screen is one higher, so a chapter with page 2 opens
// the page labelled 3. The bonus chapter starts right after the story pages, and UpdateGuide
// recognises it by that page number.
struct SChapter {
  const wchar_t* button;
  int page;
};
constexpr SChapter kChapters[] = {
    {L"B_obshiePodskazki", 0}, {L"B_glava1", 2},
    {L"B_glava2", 11},         {L"B_glava3", 28},
    {L"B_glava4", 41},         {L"B_glava5", 46},
    {L"B_glava6", 53},         {L"B_glava7", 61},
    {L"B_glava8", 65},         {L"B_bonusniyLevel", CExtrasMenu::kMainStoryPages},
};

// The format must take exactly one int, and the result has to fit in 63 characters plus the
// terminator.
std::wstring Format(const wchar_t* format, int i) {
  wchar_t buffer[64];
  std::swprintf(buffer, 64, format, i);
  return buffer;
}

// Reads digits up to the first other character, so "12abc" gives 12. Text without a leading number
// gives 0, which the guide treats as an empty screenshot slot.
int LeadingInt(const std::wstring& s) { return static_cast<int>(std::wcstol(s.c_str(), nullptr, 10)); }

}  // namespace

CExtrasMenu::CExtrasMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent) : CInterfaceForm(core, parent) {
  mMotion.closeScale = 0.0f;
  mMotion.dimmerFactor = 0.5f;
  mEndAction = END_HIDE;
  mShowSetsVisible = true;
}

CExtrasMenu::~CExtrasMenu() = default;

// Takes screenshot numbers out of a page key. "12,15,18" is a list and fills the slots in order,
// "12-14" is a range giving 12, 13 and 14, and "7" fills the first slot alone. Slots the key does
// not reach keep the value they had.
void CExtrasMenu::ParseShots(const std::wstring& key, int shots[kShots]) {
  std::vector<std::wstring> parts;
  SplitString(key, L",", parts);
  if (parts.size() >= 2) {
    for (size_t i = 0; i < parts.size() && i < static_cast<size_t>(kShots); ++i) shots[i] = LeadingInt(parts[i]);
    return;
  }
  SplitString(key, L"-", parts);
  if (parts.size() == 1) {
    shots[0] = LeadingInt(parts[0]);
  } else if (parts.size() == 2) {
    const int a = LeadingInt(parts[0]), b = LeadingInt(parts[1]);
    int slot = 0;
    // The counter is wider than int so that a range ending at the largest int cannot overflow. A
    // longer range stops when the slots run out, and a reversed one such as "9-7" writes nothing.
    for (long long n = a; n <= b && slot < kShots; ++n) shots[slot++] = static_cast<int>(n);
  }
}

// Puts the marker in front of each line: with marker "* ", the text "a\nb" becomes "* a\n* b". The
// first line gets its marker before the split and the others when they are joined. Empty text
// stays empty, so no lone marker appears.
std::wstring CExtrasMenu::MarkLines(const std::wstring& text, const std::wstring& marker) {
  if (text.empty()) return text;
  std::vector<std::wstring> lines;
  SplitString(marker + text, L"\n", lines);
  std::wstring out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += L"\n" + marker;
    out += lines[i];
  }
  return out;
}

int CExtrasMenu::ChapterPage(const std::wstring& button) {
  for (const SChapter& c : kChapters)
    if (button == c.button) return c.page;
  // GoToPage ignores negative pages, so an unknown button leads nowhere.
  return -1;
}

// Item 0 of the concepts loads ST_concept1, ST_concept1_big and ST_concept1_T. A piece that fails
// to load becomes null but its item stays, so an index keeps matching the number in the name. The
// rest positions are saved because RenderGallery moves the big picture between them.
void CExtrasMenu::LoadGallery(SGallery& gallery, const wchar_t* format, int count) {
  gallery.items.clear();
  gallery.items.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    SItem& item = gallery.items[static_cast<size_t>(i)];
    const std::wstring name = Format(format, i + 1);
    item.small = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
    if (!item.small->LoadModel(kModels, name, 8, 0)) item.small.reset();
    item.big = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
    if (!item.big->LoadModel(kModels, name + L"_big", 8, 0)) item.big.reset();
    item.click = std::make_unique<qvxgame::CTriangleObject3D>(GetGameCore());
    if (!item.click->LoadModel(kClicks, name + L"_T", 8, 0)) item.click.reset();
    if (item.small) {
      item.small->SetRender2D(true);
      item.smallPos = item.small->GetPosition3D();
    }
    if (item.big) {
      item.big->SetRender2D(true);
      item.bigPos = item.big->GetPosition3D();
    }
  }
}

long CExtrasMenu::LoadProperty(const TiXmlElement* element, int flags) {
  const long result = CInterfaceForm::LoadProperty(element, flags);
  mGuideOn = ConfigApp.GetGuideOn() != 0;
  if (!mGuideOn) {
    if (auto* b1 = GetChild(L"B1")) b1->AddPositionX3D(100.0f);
    if (auto* b3 = GetChild(L"B3")) b3->AddPositionX3D(-100.0f);
    if (auto* b2 = GetChild(L"B2")) b2->SetVisible(0);
  }
  CreateDimmer("Interface\\ExtrasMenu", 318);

  mPages.clear();
  if (element) {
    for (const TiXmlElement* p = element->IterateChildrenElementUpper(L"Page", nullptr); p;
         p = element->IterateChildrenElementUpper(L"Page", p)) {
      SPage page;
      const auto& attrs = p->GetAttributeSet();
      if (const TiXmlAttribute* a = attrs.FindUpper(std::wstring_view(L"Text"))) page.key = a->ValueUtf8();
      // The key is cut before it is stored and parsed, so the text lookup and the screenshot
      // numbers work from the same shortened key.
      if (page.key.size() > kMaxKeyLength) page.key.resize(kMaxKeyLength);
      const wchar_t* names[kShots] = {L"scr1", L"scr2", L"scr3"};
      for (int i = 0; i < kShots; ++i)
        if (const TiXmlAttribute* a = attrs.FindUpper(std::wstring_view(names[i]))) page.shots[i] = a->IntValue();
      // Runs after the scr1 to scr3 attributes are read, so numbers found in the key replace them.
      ParseShots(page.key, page.shots);
      mPages.push_back(page);
    }
  }
  if (qvxgame::CTextManager* texts = GetGameCore() ? GetGameCore()->GetTextManager() : nullptr)
    mMarker = texts->GetText(L"t_Marker", L"k_guide");

  LoadGallery(mConcepts, L"ST_concept%i", kConceptCount);
  LoadGallery(mWallpapers, L"ST_wallpaper%i", kWallpaperCount);
  for (int i = 0; i < kShots; ++i) {
    const std::wstring name = Format(L"Screen_small_0%i", i + 1);
    mSmallScreens[i] = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
    if (!mSmallScreens[i]->LoadModel(kModels, name, 9, 0)) {
      mSmallScreens[i].reset();
    } else {
      mSmallScreens[i]->SetRender2D(true);
      mSmallPos[i] = mSmallScreens[i]->GetPosition3D();
    }
    mSmallClicks[i] = std::make_unique<qvxgame::CTriangleObject3D>(GetGameCore());
    if (!mSmallClicks[i]->LoadModel(kClicks, name + L"_T", 9, 0)) mSmallClicks[i].reset();
  }
  mBigScreen = std::make_unique<qvxgame::CStaticObject3D>(GetGameCore());
  if (!mBigScreen->LoadModel(kModels, L"Screen_big", 9, 0)) {
    mBigScreen.reset();
  } else {
    mBigScreen->SetRender2D(true);
    mBigPos = mBigScreen->GetPosition3D();
  }
  return result;
}

bool CExtrasMenu::BonusUnlocked() const { return mCurrentUser.BonusUnlocked != 0; }

bool CExtrasMenu::Pressed(int query) const {
  qvxgame::CGameCore* core = GetGameCore();
  return core && core->GetInput() && core->GetInput()->IsButton(0, query);
}

// Updates the child as well as asking it, so a child that is not asked in a frame gets no update
// from here. The click is not cleared, unlike in the journal's version.
bool CExtrasMenu::ChildClicked(const wchar_t* name, float dt, qvxgame::CMouseCursor* cursor) {
  qvxgame::CGUIBaseObject* child = GetChild(name);
  if (!child) return false;
  child->Update(dt, cursor);
  return (child->GetEvent() & qvxgame::GUI_EVENT_CLICK) != 0;
}

// The big pictures are left out on purpose of size: UpdateGallery loads one when it is opened.
void CExtrasMenu::LoadThumbnails(SGallery& gallery, int flags) {
  for (SItem& item : gallery.items) {
    if (item.small) item.small->Load(flags);
    if (item.click) item.click->Load(flags);
  }
}

void CExtrasMenu::UnLoadThumbnails(SGallery& gallery, int flags) {
  for (SItem& item : gallery.items) {
    if (item.small) item.small->UnLoad(flags);
    if (item.click) item.click->UnLoad(flags);
  }
}

void CExtrasMenu::ResetGallery(SGallery& gallery) {
  gallery.selected = -1;
  gallery.zoom = 0.0f;
  gallery.closing = 0;
}

// The zoom counts as well as the selection, so the gallery stays busy until an enlarged picture
// has shrunk away completely.
bool CExtrasMenu::GalleryBusy(const SGallery& g) const { return g.selected != -1 || g.zoom >= 0.001f; }

void CExtrasMenu::Show(int inGame) {
  mPageCount = static_cast<int>(mPages.size());
  const float bonusAlpha = BonusUnlocked() ? 1.0f : 0.5f;
  // While the bonus is locked the guide ends before the bonus chapter, but
  // never claims pages the layout does not have.
  if (!BonusUnlocked()) mPageCount = std::min(mPageCount, kMainStoryPages);
  if (auto* bonus = GetChild(L"B_bonusniyLevel")) bonus->SetAlpha(bonusAlpha);
  // The page is kept between visits, so it may lie beyond a guide that is now shorter: with 10
  // pages, page 12 becomes 9. An empty guide gives 0.
  if (mPage >= mPageCount) mPage = std::max(0, mPageCount - 1);

  mInGame = inGame;
  SetVisible(1);
  ClearState();
  mAnimPhase = 0.0f;
  mAnimState = 1;
  PlayFormSound(L"I_Otkrytie_okna");
  auto* title = GetChild(L"Title");
  auto* b2 = mGuideOn ? GetChild(L"B2") : nullptr;
  if (title && b2) title->SetText(b2->GetText());
  mSection = SECTION_GUIDE;
  // Without the guide the window opens on the concepts. Their thumbnails must be loaded here,
  // since this path does not go through SelectSection.
  if (!mGuideOn) {
    mSection = SECTION_CONCEPT;
    LoadThumbnails(mConcepts, 3);
  }
  ResetGallery(mConcepts);
  ResetGallery(mWallpapers);
  ShowPage();
  UpdateAnimation(0.0f);
}

void CExtrasMenu::UpdateAnimation(float dt) {
  SFormPose pose;
  const CFormAnimation::EResult r = CFormAnimation::Step(mAnimState, mAnimPhase, dt, mMotion, pose);
  if (r == CFormAnimation::STEP_NONE) return;
  if (r == CFormAnimation::STEP_OPENED || r == CFormAnimation::STEP_CLOSED) SetRender2D(true);
  mAlpha = pose.alpha;
  SetAlpha(mAlpha);
  if (mDimmer) mDimmer->SetAlpha(0.5f * mAlpha);
  if (auto* bonus = GetChild(L"B_bonusniyLevel")) bonus->SetAlpha(BonusUnlocked() ? mAlpha : 0.5f * mAlpha);
  if (r == CFormAnimation::STEP_CLOSED) {
    SetVisible(0);
    // SelectSection does not unload the section it leaves, so both galleries may be loaded by now
    // and both are released.
    UnLoadThumbnails(mConcepts, 3);
    UnLoadThumbnails(mWallpapers, 3);
    UnLoad(2);
  }
}

void CExtrasMenu::SelectSection(int section, const wchar_t* button) {
  auto* title = GetChild(L"Title");
  auto* b = GetChild(button);
  if (title && b) title->SetText(b->GetText());
  mSection = section;
  if (section == SECTION_CONCEPT) {
    LoadThumbnails(mConcepts, 3);
    ResetGallery(mConcepts);
  } else if (section == SECTION_WALLPAPERS) {
    LoadThumbnails(mWallpapers, 3);
    ResetGallery(mWallpapers);
  }
}

long CExtrasMenu::Update(float dt, qvxgame::CMouseCursor* cursor) {
  if (!GetVisible()) return 0;
  if (mAnimState != 0) {
    UpdateAnimation(dt);
    return 0;
  }
  // An open child menu takes all input, so the same click cannot also reach the window beneath it.
  if (mWallpaperMenu && mWallpaperMenu->GetVisible()) {
    mWallpaperMenu->Update(dt, cursor);
    return 0;
  }
  if (mBonusDisableMenu && mBonusDisableMenu->GetVisible()) {
    mBonusDisableMenu->Update(dt, cursor);
    return 0;
  }
  const bool galleriesIdle = mConcepts.selected == -1 && mWallpapers.selected == -1;
  if (!mInGame && galleriesIdle && mZoomed == 0) {
    if (ChildClicked(L"B1", dt, cursor)) SelectSection(SECTION_CONCEPT, L"B1");
    if (mGuideOn && ChildClicked(L"B2", dt, cursor)) SelectSection(SECTION_GUIDE, L"B2");
    if (ChildClicked(L"B3", dt, cursor)) SelectSection(SECTION_WALLPAPERS, L"B3");
  }
  if (!GalleryBusy(mConcepts) && !GalleryBusy(mWallpapers) && mZoomed == 0) {
    if (ChildClicked(L"BClose", dt, cursor)) {
      Close();
      // Leaving here keeps the click that closes the window from also acting on the current
      // section.
      return 0;
    }
  }
  if (mSection == SECTION_CONCEPT) UpdateGallery(mConcepts, dt, cursor);
  if (mSection == SECTION_WALLPAPERS) UpdateGallery(mWallpapers, dt, cursor);
  if (mSection == SECTION_GUIDE) UpdateGuide(dt, cursor);
  if (mSection == SECTION_WALLPAPERS) UpdateWallpapers(dt, cursor);
  return 0;
}

// Has three phases: picking a thumbnail, showing the big picture, and closing it. The zoom runs
// from 0 to 1 in a second, but RenderGallery finishes the picture's growth at 0.5 and uses the
// second half to fade in the close button.
void CExtrasMenu::UpdateGallery(SGallery& g, float dt, qvxgame::CMouseCursor* cursor) {
  const int count = static_cast<int>(g.items.size());
  if (g.selected == -1 && g.zoom < 0.001f) {
    int hovered = -1;
    for (int i = 0; i < count; ++i) {
      SItem& item = g.items[static_cast<size_t>(i)];
      item.hoverFlag = 0;
      float h = 0.0f;
      // No break here: where click areas overlap, the item with the highest index wins.
      if (item.click && cursor && item.click->PickOrthoPointY(cursor->GetPosition3D(1), h)) hovered = i;
    }
    if (hovered >= 0) g.items[static_cast<size_t>(hovered)].hoverFlag = 1;
    for (SItem& item : g.items) item.hover = std::clamp(item.hover + (item.hoverFlag ? 4.0f : -4.0f) * dt, 0.0f, 1.0f);
    if (hovered >= 0 && Pressed(qvxcore::INPUT_RELEASED)) {
      PlayFormSound(L"I_Vydelenie_stroki");
      if (BonusUnlocked()) {
        g.zoom = 0.0f;
        g.selected = hovered;
        if (auto& big = g.items[static_cast<size_t>(hovered)].big) big->Load(3);
        if (auto* close = GetChild(L"BCloseSmall")) close->ClearState();
      } else if (mBonusDisableMenu) {
        mBonusDisableMenu->Show();
      }
    }
  } else {
    g.zoom = std::min(g.zoom + dt, 1.0f);
    qvxgame::CGUIBaseObject* close = GetChild(L"BCloseSmall");
    // Input waits until the close button is almost fully visible. The button is asked first, so a
    // click on it closes the picture and a release elsewhere moves on to the next one.
    if (g.zoom > 0.95f && close && !g.closing) {
      close->Update(dt, cursor);
      if (close->GetEvent() & qvxgame::GUI_EVENT_CLICK) {
        g.closing = 1;
        // At 0.5 the picture is still drawn at full size, so the closing starts without a jump and
        // skips the part where only the button would fade.
        g.zoom = 0.5f;
        PlayFormSound(L"I_Vydelenie_stroki");
      } else if (Pressed(qvxcore::INPUT_RELEASED) && g.selected >= 0 && count > 0) {
        PlayFormSound(L"I_Vydelenie_stroki");
        // The old picture is unloaded before the next is loaded, so a single big picture is held
        // at a time. After the last index the modulo returns to 0.
        if (auto& big = g.items[static_cast<size_t>(g.selected)].big) big->UnLoad(3);
        g.selected = (g.selected + 1) % count;
        if (auto& big = g.items[static_cast<size_t>(g.selected)].big) big->Load(3);
      }
    }
  }
  if (g.closing) {
    // In later frames the step above still adds dt, so the net speed is one per second and closing
    // from 0.5 takes about half a second.
    g.zoom -= 2.0f * dt;
    if (g.zoom < 0.0f) {
      if (g.selected >= 0 && g.selected < count)
        if (auto& big = g.items[static_cast<size_t>(g.selected)].big) big->UnLoad(3);
      g.closing = 0;
      g.zoom = 0.0f;
      g.selected = -1;
    }
  }
}

void CExtrasMenu::UpdateWallpapers(float dt, qvxgame::CMouseCursor* cursor) {
  // UpdateGallery has already run in this frame, so a click that just opened a wallpaper makes the
  // gallery busy and cannot also hit a size label.
  if (GalleryBusy(mWallpapers)) return;
  for (int i = 1; i <= kWallpaperCount; ++i) {
    for (int s = 0; s < kWallpaperSizeCount; ++s) {
      const std::wstring label = Format(s == 0 ? L"L_wallpaper%i_1024x768" : L"L_wallpaper%i_1280x800", i);
      if (!ChildClicked(label.c_str(), dt, cursor)) continue;
      if (BonusUnlocked())
        SetWallpaper(WallpaperDataName(i, s), 0, false);
      else if (mBonusDisableMenu)
        mBonusDisableMenu->Show();
      return;
    }
  }
}

void CExtrasMenu::ShiftNavigation(float dz) {
  for (const wchar_t* name : {L"BLeft", L"BRight", L"BHome"})
    if (auto* c = GetChild(name)) c->AddPositionZ3D(dz);
}

void CExtrasMenu::GoToPage(int page) {
  if (page < 0 || page >= mPageCount) return;
  mPage = page;
  ShowPage();
}

void CExtrasMenu::UpdateGuide(float dt, qvxgame::CMouseCursor* cursor) {
  // Outside the game the buttons are drawn 63 units lower or higher than their layout place, so
  // they are moved there for the hit test and back again. RenderGuide applies the same shift.
  // There must be no return between the two calls, or the buttons would drift further every frame.
  if (!mInGame) ShiftNavigation(kNavigationShift);
  int target = -1;
  if (mPage > 0 && ChildClicked(L"BLeft", dt, cursor)) target = mPage - 1;
  if (target < 0 && mPage < mPageCount - 1 && ChildClicked(L"BRight", dt, cursor))
    target = (mPage + 1 < mPageCount) ? mPage + 1 : 0;
  if (!mChapterList && ChildClicked(L"BHome", dt, cursor)) mChapterList = 1;
  if (!mInGame) ShiftNavigation(-kNavigationShift);
  if (target >= 0) GoToPage(target);

  if (mChapterList) {
    for (const SChapter& c : kChapters) {
      if (c.page == kMainStoryPages && !BonusUnlocked()) continue;
      if (!ChildClicked(c.button, dt, cursor)) continue;
      // A chapter whose page the guide does not have stays in the list.
      if (c.page >= mPageCount) continue;
      mChapterList = 0;
      GoToPage(c.page);
      break;
    }
  }

  for (int& h : mShotHover) h = 0;
  const SPage* page =
      (mPage >= 0 && mPage < static_cast<int>(mPages.size())) ? &mPages[static_cast<size_t>(mPage)] : nullptr;
  // mZoomed holds slot number plus one, and its sign is the direction: slot 1 is 2 while growing
  // and -2 while shrinking, and 0 means no zoom. Slots start at 1 here because zero could not
  // carry a sign.
  if (mZoomed == 0) {
    for (int i = 0; i < kShots; ++i) {
      if (!page || page->shots[i] == 0 || !mSmallClicks[i] || !cursor) continue;
      float h = 0.0f;
      if (!mSmallClicks[i]->PickOrthoPointY(cursor->GetPosition3D(1), h)) continue;
      mShotHover[i] = 1;
      if (Pressed(qvxcore::INPUT_PRESSED)) {
        mZoomed = i + 1;
        mZoomValue = 0.0f;
        if (mBigScreen)
          for (auto& part : mBigScreen->GetMesh()->Parts()) part.texture = mShotNames[i];
        PlayFormSound(L"I_Vydelenie_stroki");
        break;
      }
    }
  } else if (Pressed(qvxcore::INPUT_PRESSED) && mZoomed > 0) {
    mZoomed = -mZoomed;
    PlayFormSound(L"I_Vydelenie_stroki");
  }
  for (int i = 0; i < kShots; ++i) {
    if (!page || page->shots[i] == 0) continue;
    mGlow[i] = std::clamp(mGlow[i] + (mShotHover[i] ? 5.0f * dt : -2.0f * dt), 0.0f, 1.0f);
  }
  // Growing takes a third of a second and shrinking a sixth. The slot is given up only after the
  // value falls below zero, so the picture is drawn until then.
  if (mZoomed > 0) {
    mZoomValue = std::min(1.0f, mZoomValue + 3.0f * dt);
  } else if (mZoomed < 0) {
    mZoomValue -= 6.0f * dt;
    if (mZoomValue < 0.0f) {
      mZoomed = 0;
      mZoomValue = 0.0f;
    }
  }
}

// Fills the guide for mPage and ends any zoom or glow, since those belong to the screenshots of
// the previous page. A page outside the list gives empty text and no screenshots.
void CExtrasMenu::ShowPage() {
  if (auto* number = GetChild(L"LNomer")) number->SetText(std::to_wstring(mPage + 1));
  const SPage* page =
      (mPage >= 0 && mPage < static_cast<int>(mPages.size())) ? &mPages[static_cast<size_t>(mPage)] : nullptr;
  std::wstring text;
  if (page) {
    if (qvxgame::CTextManager* texts = GetGameCore() ? GetGameCore()->GetTextManager() : nullptr)
      text = texts->GetText(page->key, L"k_guide");
  }
  if (auto* label = GetChild(L"LGuideText")) label->SetText(MarkLines(text, mMarker));
  for (int i = 0; i < kShots; ++i) {
    mShotHover[i] = 0;
    mGlow[i] = 0.0f;
  }
  mZoomed = 0;
  mZoomValue = 0.0f;
  qvxcore::CRenderSystem* render = GetGameCore() ? GetGameCore()->GetRender() : nullptr;
  for (int i = 0; i < kShots; ++i) {
    const int n = page ? page->shots[i] : 0;
    if (n == 0) continue;
    wchar_t name[32];
    // Screenshot 7 becomes scr007.jpg. The name is kept because UpdateGuide later puts it on the
    // big screen model.
    std::swprintf(name, 32, L"scr%.3d.jpg", n);
    mShotNames[i] = name;
    mShotTextures[i].Release();
    if (render) render->LoadTexture(name, mShotTextures[i], 1, 0);
    if (mSmallScreens[i])
      for (auto& part : mSmallScreens[i]->GetMesh()->Parts()) part.texture = name;
  }
}

void CExtrasMenu::ReLoadTexts() {
  CInterfaceForm::ReLoadTexts();
  // The guide text is composed in code, so it has to be fetched and marked again; this also ends a
  // zoom in progress.
  ShowPage();
}

void CExtrasMenu::RenderGallery(SGallery& g) {
  // The hovered thumbnail is drawn in the second pass so that it and its shadow lie over its
  // neighbours.
  for (int pass = 0; pass < 2; ++pass) {
    for (SItem& item : g.items) {
      if (!item.small || (item.hoverFlag != 0) != (pass == 1)) continue;
      const float h = item.hover;
      item.small->RenderShadow(15.0f * h, -15.0f * h, 0.5f * mAlpha);
      item.small->SetAlpha(mAlpha);
      item.small->Render();
      item.small->RenderAsOverlay(0.2f * h * mAlpha);
    }
  }
  if (g.selected < 0 || g.selected >= static_cast<int>(g.items.size()) || !(g.zoom > 0.001f)) return;
  SItem& item = g.items[static_cast<size_t>(g.selected)];
  // At zoom 0.25 this gives 0.5: the picture is half size, half transparent and midway between its
  // thumbnail and its final place. The close button appears only above 0.5 and reaches half alpha
  // at 0.75.
  const float w = std::min(2.0f * g.zoom, 1.0f);
  if (auto* dark = GetChild(L"Window_dark")) {
    dark->SetAlpha(w);
    dark->Render();
  }
  if (item.big) {
    item.big->SetAlpha(w);
    item.big->SetPosition3D(item.smallPos * (1.0f - w) + item.bigPos * w);
    item.big->SetScaleX(w);
    item.big->SetScaleZ(w);
    item.big->Render();
    item.big->SetPosition3D(item.bigPos);
    item.big->SetScaleX(1.0f);
    item.big->SetScaleZ(1.0f);
  }
  if (auto* close = GetChild(L"BCloseSmall")) {
    close->SetAlpha(std::max(0.0f, 2.0f * (g.zoom - 0.5f)));
    close->Render();
  }
}

void CExtrasMenu::RenderGuide() {
  // The chapter list replaces the page, so nothing else of the guide is drawn while it is open.
  if (mChapterList) {
    for (const SChapter& c : kChapters)
      if (auto* b = GetChild(c.button)) b->Render();
    return;
  }
  const bool shift = !mInGame;
  // A negative alpha means the child keeps its own. The shift is undone after drawing, which
  // leaves the layout position unchanged for the next use.
  auto draw = [&](const wchar_t* name, float alpha, bool moves) {
    auto* c = GetChild(name);
    if (!c) return;
    if (alpha >= 0.0f) c->SetAlpha(alpha);
    if (moves && shift) c->AddPositionZ3D(kNavigationShift);
    c->Render();
    if (moves && shift) c->AddPositionZ3D(-kNavigationShift);
  };
  // Children take the form's alpha on top of their own.
  draw(L"BLeft", mPage == 0 ? 0.4f : 1.0f, true);
  draw(L"BRight", mPage >= mPageCount - 1 ? 0.4f : 1.0f, true);
  draw(L"BHome", -1.0f, true);
  draw(L"BFonPage", -1.0f, true);
  draw(L"LNomer", -1.0f, true);
  draw(L"LGuideText", -1.0f, false);
  const SPage* page =
      (mPage >= 0 && mPage < static_cast<int>(mPages.size())) ? &mPages[static_cast<size_t>(mPage)] : nullptr;
  // Undoes the encoding of mZoomed: both 2 and -2 give slot 1. That slot is left out of the small
  // screenshots because the big screen stands in for it.
  const int zoomedSlot = mZoomed > 0 ? mZoomed - 1 : mZoomed < 0 ? -mZoomed - 1 : -1;
  for (int i = 0; i < kShots; ++i) {
    if (!page || page->shots[i] == 0 || !mSmallScreens[i] || i == zoomedSlot) continue;
    mSmallScreens[i]->SetAlpha(mAlpha);
    mSmallScreens[i]->Render();
    if (mGlow[i] > 0.01f) mSmallScreens[i]->RenderAsOverlay(0.5f * mGlow[i] * mAlpha);
  }
  if (zoomedSlot >= 0) {
    const float v = mZoomValue;
    if (auto* dark = GetChild(L"Window_dark")) {
      dark->SetAlpha(v);
      dark->Render();
    }
    if (mBigScreen) {
      // The big screen starts at 0.3 of its size over the small one: v = 0.5 gives a scale of 0.65
      // at the midpoint between the two places.
      const float s = v + (1.0f - v) * 0.3f;
      mBigScreen->SetPosition3D(mBigPos * v + mSmallPos[zoomedSlot] * (1.0f - v));
      mBigScreen->SetScaleX(s);
      mBigScreen->SetScaleZ(s);
      mBigScreen->Render();
      if (mGlow[zoomedSlot] > 0.01f) mBigScreen->RenderAsOverlay(0.5f * mGlow[zoomedSlot]);
    }
  }
}

long CExtrasMenu::Render() {
  if (!GetVisible()) return 0;
  if (mDimmer) mDimmer->Render();
  const wchar_t* backs[] = {L"Concept_back", L"Guide_back", L"Wallpapers_back"};
  auto draw = [&](const wchar_t* name) {
    if (auto* c = GetChild(name)) c->Render();
  };
  draw(L"BFon");
  // The order of the names has to match the section numbers 1 to 3; the check keeps other values
  // from indexing outside the array.
  if (mSection >= 1 && mSection <= 3) draw(backs[mSection - 1]);
  draw(L"Podlojka_title");
  draw(L"Title");
  if (!mInGame) {
    draw(L"B1");
    if (mGuideOn) draw(L"B2");
    draw(L"B3");
  }
  draw(L"BClose");
  if (mSection == SECTION_CONCEPT) RenderGallery(mConcepts);
  if (mSection == SECTION_WALLPAPERS) {
    draw(L"L_textZagolovok");
    for (int i = 1; i <= kWallpaperCount; ++i) {
      draw(Format(L"L_wallpaper%i_1024x768", i).c_str());
      draw(Format(L"L_wallpaper%i_1280x800", i).c_str());
    }
    RenderGallery(mWallpapers);
  }
  if (mSection == SECTION_GUIDE) RenderGuide();
  // The child menus are drawn last so that they cover the window, matching Update, where they take
  // the input first.
  if (mWallpaperMenu && mWallpaperMenu->GetVisible()) mWallpaperMenu->Render();
  if (mBonusDisableMenu && mBonusDisableMenu->GetVisible()) mBonusDisableMenu->Render();
  return 0;
}

// These models and textures are held by this class rather than as layout children, so they are
// unloaded here before the base class handles the form.
int CExtrasMenu::UnLoad(int flags) {
  for (int i = 0; i < kShots; ++i) {
    if (mSmallScreens[i]) mSmallScreens[i]->UnLoad(2);
    mShotTextures[i].Release();
  }
  if (mBigScreen) mBigScreen->UnLoad(2);
  for (SGallery* g : {&mConcepts, &mWallpapers}) {
    for (SItem& item : g->items) {
      if (item.small) item.small->UnLoad(2);
      if (item.big) item.big->UnLoad(2);
    }
  }
  return CInterfaceForm::UnLoad(flags);
}
