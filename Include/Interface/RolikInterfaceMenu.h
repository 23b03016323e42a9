#pragma once
// The overlay shown while a video clip plays: letterbox bars above and below
// the picture, a skip button in the top bar, a subtitle line in the bottom
// bar and a darkening model that fades the screen out at the clip's end or
// after a skip. The clip player resets it when a clip starts, feeds it the
// subtitle and ends the clip once the fade-out has finished.
#include <memory>
#include <string>

#include "qvxgame/GUIForm.h"

namespace qvxgame {
class CStaticObject3D;
}

class CRolikInterfaceMenu : public qvxgame::CGUIForm {
 public:
  CRolikInterfaceMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  ~CRolikInterfaceMenu() override;

  using qvxgame::CGUIForm::Load;
  long Load(const std::wstring& file, int flags) override;
  long Render() override;
  // 1 in the frame the skip button is clicked, else 0.
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  void Release(int flags = 0) override;
  void ReInit() override;

  // At the start of a clip: skip shown and enabled, no fade, no subtitle.
  void Reset();
  // How far the bars are pushed out from their layout places (design units).
  void SetBarHeight(float offset);
  void SetText(const std::wstring& text) override;
  void SetTextAlpha(float alpha);
  void StartFadeOut();
  bool IsFadedOut() const { return mFadeProgress > 1.0f; }

  float GetBarOffset() const { return mBarOffset; }
  float GetFadeProgress() const { return mFadeProgress; }
  int IsFading() const { return mFading; }
  float GetVerticalOffset() const { return mVerticalOffset; }
  float GetHorizontalOffset() const { return mHorizontalOffset; }
  qvxgame::CGUIBaseObject* GetSkipButton() const { return mSkip; }
  qvxgame::CGUIBaseObject* GetSubtitle() const { return mSubtitle; }
  qvxgame::CStaticObject3D* GetDarkening() const { return mDarkening.get(); }

 private:
  void Layout();

  qvxgame::CGUIBaseObject* mSkip = nullptr;
  qvxgame::CGUIBaseObject* mSubtitle = nullptr;
  std::unique_ptr<qvxgame::CStaticObject3D> mDarkening;
  float mBarOffset = 0.0f;
  int mSkipEnabled = 1;
  float mVerticalOffset = 0.0f;
  float mPrevVerticalOffset = 0.0f;
  float mHorizontalOffset = 0.0f;
  float mPrevHorizontalOffset = 0.0f;
  float mFadeProgress = 1.0f;
  int mFading = 0;
  float mFadeTime = 1.0f;
};

extern CRolikInterfaceMenu* mRolikInterfaceMenu;
