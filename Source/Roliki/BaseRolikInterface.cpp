// The clip's link to the game's clip interface form. The form in the game
// so far is a plain layout without skip button or subtitle line, so the
// link keeps the closing fade itself (fade time 1 s; while fading the
// progress rises by dt per second, otherwise it falls back twice as fast)
// and hands drawing and input to the form.
#include <algorithm>

#include "Game.h"
#include "Roliki/BaseRolik.h"

namespace {

class CRolikInterfaceLink final : public IRolikInterface {
 public:
  void Reset() override {
    mProgress = 1.0f;
    mFading = false;
  }
  void SetBarHeight(float) override {}
  void SetText(const std::wstring&) override {}
  void SetTextAlpha(float) override {}
  void StartFadeOut() override {
    if (mFading) return;
    mFading = true;
    mProgress = 0.0f;
  }
  bool IsFadedOut() const override { return mProgress > 1.0f; }
  float GetFadeTime() const override { return kFadeTime; }
  bool Update(float dt, qvxgame::CMouseCursor* cursor) override {
    if (mRolikInterfaceMenu) mRolikInterfaceMenu->Update(dt, cursor);
    if (mFading)
      mProgress += dt / kFadeTime;
    else
      mProgress = std::max(0.0f, mProgress - 2.0f * dt);
    return false;
  }
  void Render(bool) override {
    if (mRolikInterfaceMenu) mRolikInterfaceMenu->Render();
  }

 private:
  static constexpr float kFadeTime = 1.0f;
  float mProgress = 1.0f;
  bool mFading = false;
};

}  // namespace

IRolikInterface* GetRolikInterface() {
  static CRolikInterfaceLink link;
  return mRolikInterfaceMenu ? &link : nullptr;
}
