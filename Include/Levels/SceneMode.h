#pragma once

// A scene's blocking activities, queued in CBaseBack::ModeQueue; the front one
// runs and the next starts when it ends. The numbers are the ones scene data and
// saved scripts use, so they stay as they are.
enum ESceneMode : int {
  SM_NONE = 0,            // the queue is empty
  SM_MINIGAME = 1,        // a hosted mini-game
  SM_CAMERA_MOVE = 2,     // a camera zoom in or out
  SM_WAIT = 3,            // a scripted wait, then an action
  SM_REGION = 4,          // a close-up is open
  SM_REGION_CLOSING = 5,  // a close-up is closing
  SM_ITEM_MENU = 6,       // the found-item window
  SM_PATH_WAIT = 7,       // a path animation that blocks
  SM_MAGNIFIER = 8,       // magnifier zoom: in, hold, out
  SM_FADE_OUT = 9,        // fade to dark before an exclusive mini-game
  SM_FADE_IN = 10,        // fade back from dark after it
  SM_REGION_DONE = 11,    // a close-up is closing after its completion
  SM_TUTORIAL = 12,       // a tutorial dialog
};
