#pragma once
// A close-up lock that opens when its buttons are pressed in one fixed
// order. The order can be entered only once the player has read the note
// (a story flag); before that each press runs an action that says the code
// is needed, and the lock resets. A wrong press resets the lock after half
// a second, the right order opens it after a short delay, and an action of
// the scripts can play the solution by itself. The locks of the story share
// this design and differ in the values of their table.
#include <string>
#include <vector>

#include "Regions/BaseRegion.h"

class CSequenceLockRegion : public CBaseRegion {
 public:
  // How the buttons are made and behave.
  enum EKind : int {
    // Push buttons (pushed, normal and highlight models): a pressed button
    // stays down while the order is right.
    KIND_PUSH_BUTTONS = 0,
    // Keyboard keys with a note each: a pressed key pops up after 0.3 s and
    // the scene behind shows it down.
    KIND_KEYS = 1,
  };
  struct STable {
    EKind Kind;
    std::vector<int> Combination;  // button indexes in order
    const wchar_t* Anchor;         // the custom-render entry
    const wchar_t* NoteFlag;       // "find" task: the code is known
    const wchar_t* WonFlag;        // "find" task: 3 once opened
    const wchar_t* StartAction;
    const wchar_t* SkipAction;    // plays the solution by itself
    const wchar_t* NoNoteAction;  // a press without the note
    const wchar_t* WinAction;
  };
  struct SLockButton {
    qvxgame::CStaticObject3D* Pushed = nullptr;  // push buttons
    qvxgame::CStaticObject3D* Normal = nullptr;  // push buttons; the key's model
    qvxgame::CStaticObject3D* Highlight = nullptr;
    qvxgame::CTriangleObject3D* Area = nullptr;
    std::wstring Sound;  // keys: their own note
    int Pressed = 0;
    int Hover = 0;
    bool TakesPart = false;
  };

  explicit CSequenceLockRegion(STable table);

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  void RenderObject(SBackObject& entry) override;

  const STable& Table() const { return mTable; }

  int Running = 0;
  int Skip = 0;
  int Note = 0;
  int WinPending = 0;
  int Count = -1;  // the step of the last press in the combination
  int Correct = 0;
  int Last = -1;  // the button pressed last
  int ResetPending = 0;
  float Timer = 0.0f;  // every delay of the lock
  std::vector<SLockButton> Buttons;

 protected:
  // Looks the buttons up by their names.
  virtual void BindButtons() = 0;

 private:
  void SetUp();
  void PlayByItself(float dt);
  void ReadPresses(float dt, qvxgame::CMouseCursor* cursor);
  bool IsKeys() const { return mTable.Kind == KIND_KEYS; }

  STable mTable;
};
