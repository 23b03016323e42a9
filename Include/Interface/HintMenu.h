#pragma once
// The tutorial and hint messages: a message box with an optional title,
// buttons and a do-not-show-again check box, placed next to a point of the
// screen with an arrow that points at it and bobs towards it. Messages are
// defined once in a message file and shown by name; requests queue, and the
// box on screen is always the front request.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Logic/PredmetInfo.h"
#include "qvxgame/TextManager.h"
#include "qvxmath/Rect2.h"
#include "qvxmath/Vec3.h"

namespace qvxcore {
class CRenderSystem;
}
namespace qvxgame {
class CGameCore;
class CGUIMessageBox;
class CModelAnimation3D;
class CMouseCursor;
class CStaticObject3D;
}  // namespace qvxgame

// Copies the corners and both scale factors; width and height follow from
// the corners.
void CopyRect2D(qvxmath::Rect2& destination, const qvxmath::Rect2& source);

// One message (also the defaults every message starts from).
struct SHintText {
  std::wstring Text;
  std::wstring Title;
  qvxgame::SInitInfoKeyText TextKey;
  qvxgame::SInitInfoKeyText TitleKey;
  std::wstring ButtonOk;
  std::wstring ButtonCancel;
  std::wstring ButtonClose;
  std::wstring CheckText;
  qvxgame::SInitInfoKeyText CheckKey;
  int CheckShown = 0;
  float MaxLenghtText = 400.0f;
  float MaxLenghtTitle = 300.0f;
  int PerenosText = 0;
  int PerenosTitle = 0;
  std::wstring SoundOpen;
  std::wstring SoundClose;
};

// One request to show a message.
struct SHintRequest {
  enum EState : int { STATE_NEW = -1, STATE_FADE_IN = 0, STATE_SHOWN = 1, STATE_FADE_OUT = 2 };
  std::wstring SoundOpen;
  std::wstring SoundClose;
  std::wstring Name;
  qvxmath::Vec3 Target{0.0f, 0.0f, 0.0f};  // x horizontal, z vertical
  int Arrow = 1;
  int Automatic = 0;
  float Distance = 0.0f;
  int Side = 0;      // 0, 1, 2
  int Vertical = 0;  // 0, 4, 8
  int State = STATE_NEW;
  float Fade = 0.0f;
  float FadeSpeed = 0.0f;
};

class CHintMenu {
 public:
  explicit CHintMenu(qvxgame::CGameCore* core);
  ~CHintMenu();
  CHintMenu(const CHintMenu&) = delete;
  CHintMenu& operator=(const CHintMenu&) = delete;

  // Reads the message file; false (logged where the file is at fault) on failure.
  bool Load(const std::wstring& path);
  // Everything back to the state after construction.
  void Clear();

  // Selects a message by its exact name (letter case counts); 1 when found.
  int SelectHint(const std::wstring& name);
  // Queues the selected message at a target point; 0 without a box or a
  // selected message. The front request opens at once.
  int ShowAt(const qvxmath::Vec3& target, int clearQueue, int arrow, int automatic, float distance, float fadeSpeed,
             int side, int vertical);
  // One frame; event bits of the box, 0x80 once the box closed itself and
  // every frame while nothing is queued.
  long Update(float dt, qvxgame::CMouseCursor* cursor);
  // Closes the box: "all" empties the queue; otherwise the front request
  // fades out at fadeSpeed, or is removed at once when fadeSpeed <= 0.
  void Close(int all, float fadeSpeed);
  void Render();

  int IsOpen() const { return mOpen; }
  int GetCheck() const;
  const std::wstring& GetSelectedName() const { return mCurrent.Name; }
  // The box's screen rectangle while a request is queued; otherwise a zero
  // rectangle with both scale factors 1.
  qvxmath::Rect2 GetRectRender2D(int flag) const;
  // Lays the box out again after a display change; negative without a box.
  long ReInit();
  void ReLoadTexts();

  // For the owners and tests.
  qvxgame::CGUIMessageBox* GetBox() const { return mBox.get(); }
  qvxgame::CStaticObject3D* GetArrowModel() const { return mArrowModel.get(); }
  qvxgame::CModelAnimation3D* GetArrowAnimation() const { return mArrowAnim.get(); }
  int IsArrowShown() const { return mArrowShown; }
  float GetArrowLength() const { return mArrowLength; }
  const qvxmath::Vec3& GetArrowDirection() const { return mDirection; }
  int IsBobEnabled() const { return mBobEnabled; }
  float GetBobSpeed() const { return mBobSpeed; }
  float GetBobDistance() const { return mBobDistance; }
  const SHintText& GetDefaults() const { return mDefaults; }
  // Null when there is no message of that exact name.
  const SHintText* FindHint(const std::wstring& name) const;
  size_t GetHintCount() const { return mHints.size(); }
  const std::vector<SHintRequest>& GetQueue() const { return mQueue; }

  // The arrow's angle about the vertical axis for a side and a vertical
  // code; false when that placement has no arrow (side 1, vertical 4).
  static bool ArrowAngle(int side, int vertical, float& angle);

 private:
  int PrepareBox(SHintRequest& request);
  int PlaceNear(const qvxmath::Vec3& target, int arrow, int automatic, float distance, int side, int vertical);
  void ReadProperties(const TiXmlElement* element, SHintText& hint, const std::wstring& section) const;
  std::wstring Lookup(const qvxgame::SInitInfoKeyText& key) const;
  void SetAlphaAll(float alpha);
  void PlaySound(const std::wstring& name) const;
  void RemoveFront();
  void LoadArrow(const TiXmlElement* arrow);

  qvxgame::CGameCore* mCore = nullptr;
  qvxcore::CRenderSystem* mRender = nullptr;
  std::unique_ptr<qvxgame::CGUIMessageBox> mBox;
  std::unique_ptr<qvxgame::CModelAnimation3D> mArrowAnim;
  std::unique_ptr<qvxgame::CStaticObject3D> mArrowModel;
  std::wstring mArrowAnimName;
  int mBobEnabled = 0;
  float mBobSpeed = 0.0f;
  float mBobDistance = 0.0f;
  qvxmath::Vec3 mDirection{0.0f, 0.0f, 0.0f};
  qvxmath::Vec3 mBobBase{0.0f, 0.0f, 0.0f};
  float mBobPhase = 0.0f;
  std::map<std::wstring, SHintText> mHints;
  SHintText mDefaults;
  int mArrowShown = 0;
  int mOpen = 0;
  SHintRequest mCurrent;
  std::vector<SHintRequest> mQueue;
  float mArrowLength = 0.0f;
};

// The three message boxes the controller makes at start-up: levels, the
// panel, the journal and the map; the panel and close-ups; mini-games.
extern CHintMenu* mHintMenu;
extern CHintMenu* mRegionHintMenu;
extern CHintMenu* mMiniGameHintMenu;
