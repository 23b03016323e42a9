#pragma once
// The library of the story scrolls the player has picked up: a backdrop and
// one small scroll per scroll found (at most 15), the one under the cursor
// highlighted; a click opens the scroll in the data window, the exit area
// closes the library. It fades its models in and out instead of sliding.
#include <array>
#include <memory>

#include "Interface/OverlayForm.h"

class CLibrary : public COverlayForm {
 public:
  static constexpr int kScrollCount = 15;
  // The library's words for the opening and the closing fade.
  static constexpr EFadeState FADE_IN = FADE_OPENING;
  static constexpr EFadeState FADE_OUT = FADE_CLOSING;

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

  void ApplyFade() override;

  void Open(CBaseEpisod* episode) override;
  void Close() override;

  int GetHovered() const { return mHovered; }
  bool HasScrollClick(int slot) const { return mScrolls[static_cast<size_t>(slot)].Click != nullptr; }

 protected:
  virtual void PlayLibrarySound(const wchar_t* name);

 private:
  struct SScrollSlot {
    std::unique_ptr<qvxgame::CStaticObject3D> Default, Selected;
    std::unique_ptr<qvxgame::CTriangleObject3D> Click;
  };

  int mHovered = -1;
  std::unique_ptr<qvxgame::CStaticObject3D> mBack, mWideBack;
  std::array<SScrollSlot, kScrollCount> mScrolls;
};

extern CLibrary* mLibrary;
