/*
 * Defines the shared hook table the game panel puts a callback in.
 */
#include "Interface/FormHooks.h"

SFormHooks mFormHooks;
