// The clip's link to the game's clip interface form: bars, skip button,
// subtitle line and the closing fade all live in the form.
#include "Game.h"
#include "Interface/RolikInterfaceMenu.h"
#include "Roliki/BaseRolik.h"

namespace {

class CRolikInterfaceLink final : public IRolikInterface {
 public:
  void Reset() override { mRolikInterfaceMenu->Reset(); }
  void SetBarHeight(float height) override { mRolikInterfaceMenu->SetBarHeight(height); }
  void SetText(const std::wstring& text) override { mRolikInterfaceMenu->SetText(text); }
  void SetTextAlpha(float alpha) override { mRolikInterfaceMenu->SetTextAlpha(alpha); }
  void StartFadeOut() override { mRolikInterfaceMenu->StartFadeOut(); }
  bool IsFadedOut() const override { return mRolikInterfaceMenu->IsFadedOut(); }
  float GetFadeTime() const override { return 1.0f; }
  bool Update(float dt, qvxgame::CMouseCursor* cursor) override { return mRolikInterfaceMenu->Update(dt, cursor) == 1; }
  void Render(bool) override { mRolikInterfaceMenu->Render(); }
};

}  // namespace

IRolikInterface* GetRolikInterface() {
  static CRolikInterfaceLink link;
  return mRolikInterfaceMenu ? &link : nullptr;
}
