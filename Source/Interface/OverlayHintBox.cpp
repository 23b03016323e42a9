/*
 * Lets overlays drive a hint box through one interface, either a box installed in mOverlayHintBox
 * or an adapter that forwards to the level's mHintMenu.
 */
#include "Interface/OverlayHintBox.h"

#include "Interface/HintMenu.h"

namespace {

// The level's hint box as the overlays use it.
class CLevelHintBox final : public IOverlayHintBox {
 public:
  long Update(float dt, qvxgame::CMouseCursor* cursor) override { return mHintMenu->Update(dt, cursor); }
  bool IsOpen() override { return mHintMenu->IsOpen() != 0; }
  bool GetCheck() override { return mHintMenu->GetCheck() != 0; }
  void CloseAll() override { mHintMenu->Close(1, 0.0f); }
  void Render() override { mHintMenu->Render(); }
  void ShowMessage(const std::wstring& name, const qvxmath::Vec3& at, int arrow, int side, int vertical,
                   float fadeSpeed) override {
    // When the name cannot be selected, ShowAt is skipped.
    if (!mHintMenu->SelectHint(name)) return;
    mHintMenu->ShowAt(at, 0, arrow, 0, 0.0f, fadeSpeed, side, vertical);
  }
};

}  // namespace

IOverlayHintBox* OverlayHintBox() {
  static CLevelHintBox level;
  // An installed box wins even while a level menu exists. With neither, the result is null, so
  // callers must test it.
  if (mOverlayHintBox) return mOverlayHintBox;
  return mHintMenu ? &level : nullptr;
}
