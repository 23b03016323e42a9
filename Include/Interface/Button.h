#pragma once
// A push button made of scene objects: a normal, a hover and a pressed model
// and a click mesh where the cursor must be. Scenes point it at their own
// objects, update it every frame and draw it from their custom drawing. It
// reports the frame a press begins and the frame a click completes; leaving
// the area while the button is held cancels the press.
namespace qvxgame {
class CGameCore;
class CMouseCursor;
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace qvxgame

class CButton {
 public:
  CButton();
  virtual ~CButton();

  // State, previous state, hover and highlight to 0.
  void ResetState();
  void SetNormalModel(qvxgame::CStaticObject3D* model) { mNormal = model; }
  void SetHoverModel(qvxgame::CStaticObject3D* model) { mHover = model; }
  void SetPressedModel(qvxgame::CStaticObject3D* model) { mPressed = model; }
  void SetPickArea(qvxgame::CTriangleObject3D* area) { mPickArea = area; }
  // Whether taking the hover switches the cursor to "cur_click" (on by default).
  void SetClickCursor(int on) { mClickCursor = on; }

  // The core every button reads the mouse buttons from; null until a scene sets it.
  static void SetGameCore(qvxgame::CGameCore* core);
  static qvxgame::CGameCore* GetGameCore();
  // Frees the hover claim: called once per frame before the buttons update,
  // so that only the first button under the cursor takes the hover.
  static void ResetHoverClaim();

  void Update(float dt, qvxgame::CMouseCursor* cursor);
  void Render();

  // The press began this frame.
  bool IsPressed() const;
  // A click completed on the button this frame.
  bool IsReleased() const;

  int GetState() const { return mState; }
  int GetPrevState() const { return mPrevState; }
  int IsHovered() const { return mHovered; }
  float GetHighlight() const { return mHighlight; }

  enum EState : int { STATE_IDLE = 0, STATE_HOVER = 1, STATE_PRESSED = 2 };

 protected:
  qvxgame::CStaticObject3D* mNormal = nullptr;
  qvxgame::CStaticObject3D* mHover = nullptr;
  qvxgame::CStaticObject3D* mPressed = nullptr;
  qvxgame::CTriangleObject3D* mPickArea = nullptr;
  int mPrevState = 0;
  int mState = 0;
  int mHovered = 0;
  int mClickCursor = 1;
  float mHighlight = 0.0f;

  static qvxgame::CGameCore* sGameCore;
  static int sHoverClaimed;
};
