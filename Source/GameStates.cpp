/*
 * Defines the shared game state variables: loading comes first, the main menu is the default
 * return state.
 */
#include "GameStates.h"

int mGameState = GS_LOADING;
int mNextGameState = GS_LOADING;
int mPendingGameState = GS_LOADING;
int mReturnGameState = GS_MAIN_MENU;
int mExitRequest = 0;
int mExitMenuShown = 0;
int mStateUnderExitMenu = 0;
