#pragma once
// The window that shows the text and picture of one story scroll. It flies
// out of the point where the scroll was clicked (in the library or in a
// scene), waits for a mouse press anywhere and flies back to where it came
// from, or towards the panel's scroll button. While it is visible the
// controller updates and draws it and holds the game. The layout is
// optional: without it the global is null and nothing is shown.
#include <array>
#include <memory>

#include "Interface/InterfaceForm.h"
#include "Logic/EpisodeServices.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CGUILabel;
}

class CDataWindow : public CInterfaceForm {
 public:
  static constexpr int kImageCount = 15;

  CDataWindow(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  ~CDataWindow() override;

  long LoadProperty(const TiXmlElement* element, int flags) override;
  // Always 0.
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  int UnLoad(int flags) override;

  void UpdateAnimation(float dt) override;
  using CInterfaceForm::Show;
  virtual void Show(float x, float y, float z, int toPanel, int textIndex);
  void Close() override;

  const qvxmath::Vec3& GetFrom() const { return mFrom; }
  const qvxmath::Vec3& GetBack() const { return mBack; }
  int GetTextIndex() const { return mTextIndex; }
  bool FliesToPanel() const { return mToPanel != 0; }
  qvxgame::CGUIBaseObject* GetImage(int number) const;
  // What a scene's scroll pick-up calls on the window.
  IEpisodeDataWindow* GetEpisodeLink() const { return mLink.get(); }

 protected:
  virtual void PlayWindowSound(const wchar_t* name);
  virtual bool IsMouse(int button, int query) const;

 private:
  void ShowImage(int number, int visible);

  qvxmath::Vec3 mFrom{0.0f, 0.0f, 0.0f};
  qvxmath::Vec3 mTo{0.0f, 0.0f, 0.0f};
  qvxmath::Vec3 mBack{0.0f, 0.0f, 0.0f};
  int mToPanel = 0;
  int mTextIndex = 0;
  qvxgame::CGUILabel* mTextLabel = nullptr;
  std::array<qvxgame::CGUIBaseObject*, kImageCount> mImages{};
  std::unique_ptr<IEpisodeDataWindow> mLink;
};

extern CDataWindow* mDataWindow;
