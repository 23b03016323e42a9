#pragma once
// A form drawn over the level that fades in when it opens and out when it
// closes (the journal, the library). It answers the chapter through its link,
// kept in the chapter's slot for it while the form lives, and closes by its
// back area: the portal cursor over it, a click leaves.
#include <memory>

#include "Logic/EpisodeServices.h"
#include "qvxgame/GUIForm.h"

class CBaseEpisod;
namespace qvxgame {
class CMouseCursor;
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace qvxgame

class COverlayForm : public qvxgame::CGUIForm {
 public:
  enum EFadeState : int { FADE_OPEN = 0, FADE_OPENING = 1, FADE_CLOSING = -1, FADE_CLOSE_REQUESTED = -3 };

  COverlayForm(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent, IEpisodeOverlay*& slot);
  ~COverlayForm() override;

  virtual void Open(CBaseEpisod* episode) = 0;
  virtual void Close() = 0;
  virtual void ApplyFade() = 0;
  // 1 when the opening or the closing fade has just ended; the end of the
  // closing fade unloads the form.
  virtual int UpdateFade(float dt);

  // The back area and arrow go with the form's own pieces.
  int UnLoad(int flags) override;
  void Release(int flags = 0) override;

  int GetFadeState() const { return mFadeState; }
  float GetFade() const { return mFade; }
  IEpisodeOverlay* GetEpisodeLink() const { return mLink.get(); }

 protected:
  virtual bool IsMouse(int button, int query) const;
  // The opening fade starts from nothing over the chapter's level.
  void BeginOpen(CBaseEpisod* episode);
  // The alpha of the form's pieces: they come in over the first half of the
  // opening fade and go over the second half of the closing one.
  float PieceAlpha() const;
  // The frame after Close: the closing fade starts; true then.
  bool BeginRequestedClose();
  // The back area under the cursor shows the portal cursor; true when its
  // click closed the form.
  bool ClickedBackArea(qvxgame::CMouseCursor* cursor);

  int mFadeState = FADE_OPEN;
  float mFade = 0.0f;
  CBaseEpisod* mEpisode = nullptr;
  std::unique_ptr<qvxgame::CTriangleObject3D> mBackArea;
  std::unique_ptr<qvxgame::CStaticObject3D> mBackArrow;

 private:
  IEpisodeOverlay*& mSlot;
  std::unique_ptr<IEpisodeOverlay> mLink;
};
