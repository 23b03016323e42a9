#pragma once
// The library of the story scrolls the player has picked up: a backdrop and
// one small scroll per scroll found (at most 15), the one under the cursor
// highlighted; a click opens the scroll in the data window, the exit area
// closes the library. It fades its models in and out instead of sliding.
#include <array>
#include <memory>

#include "Logic/EpisodeServices.h"
#include "qvxgame/GUIForm.h"

class CBaseEpisod;
namespace qvxgame {
class CMouseCursor;
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace qvxgame

class CLibrary : public qvxgame::CGUIForm {
 public:
  static constexpr int kScrollCount = 15;
  enum EFadeState : int { FADE_OPEN = 0, FADE_IN = 1, FADE_OUT = -1, FADE_CLOSE_REQUESTED = -3 };

  CLibrary(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  ~CLibrary() override;

  using qvxgame::CGUIForm::Load;
  using qvxgame::CGUIForm::Update;
  long LoadProperty(const TiXmlElement* element, int flags) override;
  // 1 in the frame the library asks to close, else 0.
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void Release(int flags = 0) override;
  int UnLoad(int flags) override;
  void ReInit() override;

  virtual void ApplyFade();
  // 1 when a fade has just finished.
  virtual int UpdateFade(float dt);

  void Open(CBaseEpisod* episode);
  void Close();

  int GetFadeState() const { return mFadeState; }
  float GetFade() const { return mFade; }
  int GetHovered() const { return mHovered; }
  bool HasScrollClick(int slot) const { return mScrolls[static_cast<size_t>(slot)].Click != nullptr; }

  IEpisodeOverlay* GetEpisodeLink() const { return mLink.get(); }

 protected:
  virtual void PlayLibrarySound(const wchar_t* name);
  virtual bool IsMouse(int button, int query) const;

 private:
  struct SScrollSlot {
    std::unique_ptr<qvxgame::CStaticObject3D> Default, Selected;
    std::unique_ptr<qvxgame::CTriangleObject3D> Click;
  };

  int mFadeState = FADE_OPEN;
  float mFade = 0.0f;
  CBaseEpisod* mEpisode = nullptr;
  int mHovered = -1;
  std::unique_ptr<qvxgame::CTriangleObject3D> mBackArea;
  std::unique_ptr<qvxgame::CStaticObject3D> mBackArrow, mBack, mWideBack;
  std::array<SScrollSlot, kScrollCount> mScrolls;
  std::unique_ptr<IEpisodeOverlay> mLink;
};

extern CLibrary* mLibrary;
