#pragma once
// The game's top-level states and the globals through which forms, the logic
// object and the controller request and apply them.

enum EGameState : int {
  GS_MAIN_MENU = 0,
  GS_OPTIONS = 2,
  GS_CREDITS = 4,
  GS_USER_MENU = 5,
  GS_USER_NAME_NEW = 6,
  GS_USER_NAME_PLAY = 7,
  GS_GAME = 8,
  GS_QUIT = 9,
  GS_ESC_MENU = 10,
  GS_VIDEO_APPLY = 11,
  GS_VIDEO_APPLY_WIDE = 12,
  GS_USER_DELETE = 13,
  GS_USER_EXIST = 14,
  GS_LOADED = 16,
  GS_VIDEO_REQUEST_WIDE = 21,
  GS_VIDEO_REQUEST = 22,
  GS_SAVE_OPTIONS = 23,
  GS_VIDEO_REVERT = 24,
  GS_VIDEO_REVERTING = 25,
  GS_USER_NAME_FIRST = 28,
  GS_USER_TOO_MANY = 29,
  GS_ESC_EXIT = 95,
  GS_ESC_CONTINUE = 96,
  GS_MAIN_MENU_START = 99,
  GS_LOADING = 100,
  GS_EXTRAS_IN_GAME = 102,
};

// The current state.
extern int mGameState;
// The state requested for the next application (end of CGame::Render).
extern int mNextGameState;
// A state chosen by a form command; the form's closing animation copies it
// into mNextGameState when it ends.
extern int mPendingGameState;
// Where options and display changes return: 10 from the pause menu, else 0.
extern int mReturnGameState;
// 0 none; 1 quit now (window closed); 2 show the exit confirmation.
extern int mExitRequest;
// 1 while the exit confirmation is up; no state is applied meanwhile.
extern int mExitMenuShown;
// The state under the exit confirmation.
extern int mStateUnderExitMenu;
