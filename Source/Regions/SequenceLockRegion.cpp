/*
 * Runs a lock whose buttons or piano-like keys must be pressed in a set order. A derived class
 * supplies the table and fills Buttons, and both kinds share the logic here. ReadPresses keeps
 * Count, the step reached, and Last, the button pressed, and compares them with the combination.
 * OnUpdate turns the outcome into a delayed reset or a delayed win, and PlayByItself takes over
 * after a skip. One Timer serves all the waits.
 */
#include "Regions/SequenceLockRegion.h"

#include "Levels/SceneScript.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"

CSequenceLockRegion::CSequenceLockRegion(STable table) : mTable(std::move(table)) {}

int CSequenceLockRegion::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (IsActionName(name, L"a_back_start")) {
    SetUp();
  } else if (IsActionName(name, mTable.StartAction)) {
    Running = 1;
  } else if (IsActionName(name, mTable.SkipAction)) {
    Skip = 1;
    Running = 0;
    if (IsKeys()) Timer = 0.0f;
  }
  return 1;
}

void CSequenceLockRegion::SetUp() {
  Timer = 0.0f;
  Running = 1;
  Skip = WinPending = Correct = ResetPending = Note = 0;
  Last = -1;
  Count = -1;
  // BindButtons only appends, so the list must be emptied first or a second start would double it.
  Buttons.clear();
  BindButtons();
  for (SLockButton& b : Buttons) b.Pressed = b.Hover = 0;
  SetObjectCustomRender(mTable.Anchor, 1);
  const int note = StoryFlag(L"find", mTable.NoteFlag);
  const int won = StoryFlag(L"find", mTable.WonFlag);
  // Note is set nowhere else, and without it no press counts as right.
  if (note == 1 && won == 1) Note = 1;
  if (note == 1 && won == 3) Running = 0;  // opened before
}

void CSequenceLockRegion::PlayByItself(float dt) {
  const std::vector<int>& steps = mTable.Combination;
  auto press = [this, &steps](int step, int on) {
    // A step beyond the combination, or one naming a button that does not exist, is passed over.
    if (step < static_cast<int>(steps.size()) && steps[step] < static_cast<int>(Buttons.size()))
      Buttons[steps[step]].Pressed = on;
  };
  if (!IsKeys()) {
    Running = 0;
    // Push buttons have no sequence to show: all go down together, and half a second later the
    // lock opens.
    for (SLockButton& b : Buttons) b.Pressed = 1;
    Timer += dt;
    if (Timer > 0.5f) {
      RunSceneAction(*this, mTable.WinAction);
      Skip = 0;
    }
    return;
  }
  // One key down at a time along the combination; the windows overlap, so
  // each later one takes the key of the earlier one back up.
  Timer += dt;
  Running = 0;
  press(0, 1);
  const int last = static_cast<int>(steps.size()) - 1;
  for (int k = 0; k < last; ++k) {
    // Window k opens at 0.3 * k and closes at 0.6 * (k + 1). At 0.7 the windows 1 and 2 are open:
    // the first puts step 2 down, the second lifts it and puts step 3 down, so step 3 is what
    // remains.
    if (!(Timer > 0.3f * static_cast<float>(k) && Timer <= 0.6f * static_cast<float>(k + 1))) continue;
    if (k == 0) {
      press(0, 1);
    } else {
      press(0, 0);
      press(k, 0);
      press(k + 1, 1);
    }
  }
  // With seven steps the last window opens at 1.5, just before this limit. A longer combination
  // would be cut short.
  if (Timer > 1.6f) {
    RunSceneAction(*this, mTable.WinAction);
    Timer = 0.0f;
    Skip = 0;
    Note = 0;
  }
}

void CSequenceLockRegion::ReadPresses(float dt, qvxgame::CMouseCursor* cursor) {
  // Right presses stay down for push buttons until the row is broken. Keys come up by themselves
  // through the timer below.
  if (!Correct)
    for (SLockButton& b : Buttons) b.Pressed = 0;
  const qvxmath::Vec3 p = cursor ? cursor->GetPosition3D(1) : qvxmath::Vec3(1e9f, 0, 1e9f);
  for (int i = 0; i < static_cast<int>(Buttons.size()); ++i) {
    SLockButton& b = Buttons[static_cast<size_t>(i)];
    if (b.TakesPart && cursor && !b.Pressed && IsHit(b.Area, p)) {
      if (!IsKeys()) b.Hover = 1;
      ShowClickCursor(cursor);
      if (MousePressed(0)) {
        b.Pressed = 1;
        ++Count;
        Last = i;
        PlaySceneSound(IsKeys() ? b.Sound : std::wstring(L"30_Nazhimaem_na_knopku"));
        if (!Note) RunSceneAction(*this, mTable.NoNoteAction);
      }
    } else if (!IsKeys() && b.TakesPart) {
      b.Hover = 0;
    }
    if (IsKeys() && b.Pressed) {
      Timer += dt;
      if (Timer > 0.3f) {
        b.Pressed = 0;
        Timer = 0.0f;
      }
    }
  }
  const int steps = static_cast<int>(mTable.Combination.size());
  if (Count == steps - 1 && Note) {
    WinPending = 1;
    if (!IsKeys()) Running = 0;
  }
  // For 1, 2, 0, 3 a first press of button 1 gives Count 0 and Last 1, which fits. Button 0 next
  // gives Count 1, where 2 is wanted, and the row is lost. Frames without a press compare the same
  // pair again, so a right row stays right.
  if (Count >= 0 && Count < steps && mTable.Combination[static_cast<size_t>(Count)] == Last && Note) {
    Correct = 1;
    ResetPending = 0;
  } else {
    Correct = 0;
    // Last is still -1 when nothing has been pressed, and then there is nothing to reset.
    if (Last != -1) ResetPending = 1;  // a wrong press, or any press without the note
    Last = -1;
    Count = -1;
  }
}

void CSequenceLockRegion::OnUpdate(float dt, qvxgame::CMouseCursor* cursor) {
  if (Skip && Note) PlayByItself(dt);
  // Push buttons stop Running at the last press, so their win is timed here, outside the running
  // part. Keys keep running and are timed further down.
  if (!IsKeys() && !Running && WinPending) {
    Timer += dt;
    if (Timer > 0.5f) {
      RunSceneAction(*this, mTable.WinAction);
      Timer = 0.0f;
      WinPending = 0;
    }
  }
  if (Running) {
    // Presses are ignored during the reset wait. A wrong button therefore stays visibly down until
    // ReadPresses runs again and lifts it.
    if (!ResetPending) ReadPresses(dt, cursor);
    if (ResetPending) {
      Timer += dt;
      if (Timer > 0.5f) {
        ResetPending = 0;
        Timer = 0.0f;
        if (!IsKeys()) PlaySceneSound(L"30_Knopki_sbrosilis");
      }
    }
    if (IsKeys() && WinPending && Running) {
      Timer += dt;
      if (Timer > 0.3f) {
        Timer = 0.0f;
        WinPending = 0;
        Running = 0;
        RunSceneAction(*this, mTable.WinAction);
      }
    }
  }
  CBaseRegion::OnUpdate(dt, cursor);
}

void CSequenceLockRegion::RenderObject(SBackObject& entry) {
  CBaseRegion::RenderObject(entry);
  if (!IsEntryNamed(entry, mTable.Anchor)) return;
  if (IsKeys()) {
    for (auto it = Buttons.rbegin(); it != Buttons.rend(); ++it) {
      if (it->Pressed || !it->Normal) continue;  // the scene behind shows it down
      // PlayByItself clears Running, so during a skip the line below is what draws the keys that
      // are up.
      if (Running) it->Normal->Render();
      if (Skip) it->Normal->Render();
    }
    return;
  }
  for (SLockButton& b : Buttons) {
    if (!b.TakesPart) continue;
    // Not tied to Running, so the buttons remain shown as pushed after the lock has stopped.
    if (b.Pressed && b.Pushed) b.Pushed->Render();
    if (b.Hover) {
      if (!b.Pressed && Running && Note && b.Highlight) b.Highlight->Render();
    } else if (!b.Pressed && Running && b.Normal) {
      b.Normal->Render();
    }
  }
}
