#pragma once
// The found-item window: the item's model grows out of a frame with the
// item's name and, for items that come in pieces, the number of pieces. A
// click anywhere or its OK button closes it; the scene then hands the item
// to the inventory, which flies it out of the window.
#include <string>

#include "qvxcore/Mesh.h"
#include "qvxgame/GUIForm.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

class CPredmetMenu : public qvxgame::CGUIForm {
 public:
  enum EState : int { STATE_OPENING = 1, STATE_SHOWN = 0, STATE_CLOSING = -1, STATE_CLOSED = -2 };

  CPredmetMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  ~CPredmetMenu() override;

  long Render() override;
  // 0 while opening or shown, -1 in the frame the closing starts, -2 once closed.
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  void Release(int flags = 0) override;
  int GetVisible() const override;
  long LoadProperty(const TiXmlElement* element, int flags) override;

  virtual void UpdateAnimation(float dt);
  virtual const std::wstring& GetPredmetName() const { return mName; }
  // Opens the window on an item of the catalogue; false when it is not there.
  virtual bool SetPredmet(const std::wstring& name, int replace);
  // Where the item's flight into the inventory starts.
  virtual qvxmath::Vec3 GetItemPosition() const;

  int GetState() const { return mState; }
  float GetPhase() const { return mPhase; }
  int GetReplace() const { return mReplace; }
  const qvxmath::Vec3& GetPlace() const { return mPlace; }
  const qvxmath::Mat4& GetMatrix() const { return mMatrix; }
  const qvxcore::CMesh& GetMesh() const { return mMesh; }
  // Whether a left press was seen while the window was shown.
  static int GetPressFlag();

 private:
  qvxgame::CGUIBaseObject* mText = nullptr;
  qvxgame::CGUIBaseObject* mOk = nullptr;
  qvxgame::CGUIBaseObject* mCount = nullptr;
  qvxcore::CMesh mMesh;
  qvxcore::CMesh mSpareMesh;
  qvxmath::Mat4 mMatrix;
  int mState = 0;
  int mReplace = 0;
  std::wstring mName;
  float mPhase = 0.0f;
  qvxmath::Vec3 mPlace{0.0f, 0.0f, 0.0f};
};
