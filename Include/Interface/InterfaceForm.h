#pragma once
// The frame every menu, dialog and notice of the game shares: loading and
// binding of named children, command registration, the opening and closing
// animation, the hand-off of a requested game state at the end of the
// closing, the Esc and Enter keys, and the notice variant that only watches
// its "BOk" button.
#include <memory>
#include <string>

#include "Interface/FormAnimation.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/ScriptFunctions.h"

namespace qvxgame {
class CGameCore;
class CMouseCursor;
class CStaticObject3D;
}  // namespace qvxgame

// Virtual keys the forms test.
enum : int { VK_FORM_ENTER = 13, VK_FORM_ESCAPE = 27 };

class CInterfaceForm : public qvxgame::CGUIForm {
 public:
  // What the end of the closing does (bits).
  enum EEndAction : int {
    END_NONE = 0,
    END_HANDOFF = 1,    // mNextGameState := mPendingGameState
    END_HIDE = 2,       // visible flag := 0
    END_EXIT_MENU = 4,  // mExitMenuShown := 0
  };

  CInterfaceForm(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  ~CInterfaceForm() override;

  long LoadProperty(const TiXmlElement* element, int flags) override;
  // Forms that only watch "BOk" update that button; the others run their
  // children and then their keys. 0 while animating.
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  // The dimmer (when the form has one), then the form.
  long Render() override;
  void Release(int flags = 0) override;

  // One animation step (dt 0 places the form at its current pose).
  virtual void UpdateAnimation(float dt);
  // Opens the form: to its show point, phase 0, opening, the opening sound.
  virtual void Show();
  // Starts the closing from the fully open pose, with the closing sound.
  virtual void Close();

  int GetAnimState() const { return mAnimState; }
  float GetAnimPhase() const { return mAnimPhase; }
  bool IsAnimating() const { return mAnimState != 0; }
  const SFormMotion& GetMotion() const { return mMotion; }
  qvxgame::CStaticObject3D* GetDimmer() const { return mDimmer.get(); }

  // Plays an interface sound once through the core's sound system.
  void PlayFormSound(const wchar_t* name) const;
  // True in the frame the virtual key went down.
  bool IsKeyDown(int key) const;

 protected:
  // Registers a command on the core's table; nothing without a core.
  void AddCommand(const wchar_t* name, qvxgame::FScriptCommand function);
  // The child of that name as the given kind, null when missing or of
  // another kind.
  template <class T>
  T* GetChildAs(const wchar_t* name) const {
    return dynamic_cast<T*>(GetChild(name));
  }
  // Makes the "Alpha_ekran" screen dimmer; a model that does not load is
  // logged with the form's source place and the form goes on.
  void CreateDimmer(const char* source, int line);
  // The keys of an idle form, after (or, with mKeysFirst, before) its children.
  virtual void UpdateKeys() {}
  // The end-of-closing action; the default does what mEndAction says.
  virtual void OnClosed();
  // Sets visible, alpha, scale and position as the animation pose says.
  void ApplyPose(const SFormPose& pose);

  int mAnimState = 0;
  float mAnimPhase = 0.0f;
  SFormMotion mMotion;
  // Where Show places the form (sliding forms only).
  qvxmath::Vec3 mShowPoint{4.0f, 0.0f, 4.0f};
  int mEndAction = END_HANDOFF;
  // Notices watch only "BOk" and return 0 from Update.
  bool mPopup = false;
  // Forms whose Esc is tested before the children run.
  bool mKeysFirst = false;
  // Notices and overlays also set the visible flag in Show.
  bool mShowSetsVisible = false;
  // Notices take one animation step with dt 0 at once in Show.
  bool mShowPlacesAtOnce = false;
  qvxgame::CGUIBaseObject* mOkButton = nullptr;
  std::unique_ptr<qvxgame::CStaticObject3D> mDimmer;
};
