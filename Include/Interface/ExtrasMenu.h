#pragma once
// The extras: concept art, the strategy guide and desktop wallpapers. Over
// the main menu all three sections are offered; over the game only the
// guide (or concept art when the guide is disabled). Pictures and wallpapers
// stay locked until the main story has been completed.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Interface/InterfaceForm.h"
#include "qvxcore/Texture.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace qvxgame

class CExtrasMenu : public CInterfaceForm {
 public:
  static constexpr int kConceptCount = 13;
  static constexpr int kShots = 3;
  // The guide pages up to the bonus chapter; the rest stay hidden while
  // the bonus is locked.
  static constexpr int kMainStoryPages = 72;
  enum ESection { SECTION_CONCEPT = 1, SECTION_GUIDE = 2, SECTION_WALLPAPERS = 3 };

  struct SPage {
    std::wstring key;  // at most 49 characters
    int shots[kShots] = {0, 0, 0};
  };
  struct SItem {
    float hover = 0.0f;
    int hoverFlag = 0;
    std::unique_ptr<qvxgame::CStaticObject3D> small, big;
    std::unique_ptr<qvxgame::CTriangleObject3D> click;
    qvxmath::Vec3 smallPos, bigPos;  // layout positions
  };
  struct SGallery {
    std::vector<SItem> items;
    int selected = -1;
    float zoom = 0.0f;
    int closing = 0;
  };

  CExtrasMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  ~CExtrasMenu() override;

  long LoadProperty(const TiXmlElement* element, int flags) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  int UnLoad(int flags) override;
  void ReLoadTexts() override;
  void UpdateAnimation(float dt) override;
  using CInterfaceForm::Show;
  virtual void Show(int inGame);

  // The screenshot numbers a page key names ("12", "3,7", "4-6"), filled
  // into shots in order; slots the key does not name keep their value.
  static void ParseShots(const std::wstring& key, int shots[kShots]);
  // The text of a guide page with the marker in front of every line.
  static std::wstring MarkLines(const std::wstring& text, const std::wstring& marker);
  // The page a chapter button jumps to (-1 for a name that is no chapter).
  static int ChapterPage(const std::wstring& button);

  int GetSection() const { return mSection; }
  int GetPage() const { return mPage; }
  int GetPageCount() const { return mPageCount; }
  int GetChapterList() const { return mChapterList; }
  const std::vector<SPage>& GetPages() const { return mPages; }
  const SGallery& GetGallery(int section) const { return section == SECTION_WALLPAPERS ? mWallpapers : mConcepts; }
  float GetFormAlpha() const { return mAlpha; }
  int GetZoomedShot() const { return mZoomed; }
  const std::wstring& GetShotTexture(int slot) const { return mShotNames[slot]; }

 private:
  void LoadGallery(SGallery& gallery, const wchar_t* format, int count);
  void LoadThumbnails(SGallery& gallery, int flags);
  void UnLoadThumbnails(SGallery& gallery, int flags);
  void ResetGallery(SGallery& gallery);
  bool GalleryBusy(const SGallery& gallery) const;
  void SelectSection(int section, const wchar_t* button);
  void UpdateGallery(SGallery& gallery, float dt, qvxgame::CMouseCursor* cursor);
  void UpdateWallpapers(float dt, qvxgame::CMouseCursor* cursor);
  void UpdateGuide(float dt, qvxgame::CMouseCursor* cursor);
  void RenderGallery(SGallery& gallery);
  void RenderGuide();
  void ShowPage();
  void GoToPage(int page);
  bool BonusUnlocked() const;
  bool Pressed(int query) const;
  bool ChildClicked(const wchar_t* name, float dt, qvxgame::CMouseCursor* cursor);
  void ShiftNavigation(float dz);

  int mInGame = 0;
  float mAlpha = 1.0f;
  int mSection = SECTION_GUIDE;
  bool mGuideOn = false;
  SGallery mConcepts, mWallpapers;

  std::vector<SPage> mPages;
  int mPageCount = 0;
  int mPage = 0;
  int mChapterList = 1;
  std::wstring mMarker;
  qvxcore::CTexture mShotTextures[kShots];
  std::wstring mShotNames[kShots];
  std::unique_ptr<qvxgame::CStaticObject3D> mSmallScreens[kShots];
  std::unique_ptr<qvxgame::CTriangleObject3D> mSmallClicks[kShots];
  std::unique_ptr<qvxgame::CStaticObject3D> mBigScreen;
  qvxmath::Vec3 mSmallPos[kShots];
  qvxmath::Vec3 mBigPos;
  int mShotHover[kShots] = {0, 0, 0};
  float mGlow[kShots] = {0, 0, 0};
  int mZoomed = 0;
  float mZoomValue = 0.0f;
};

extern CExtrasMenu* mExtrasMenu;
