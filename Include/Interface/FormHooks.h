#pragma once
// Calls the forms make into parts of the interface that own them elsewhere
// (the main menu's greeting, the panel's recharge times). Each is null until
// its owner sets it; a null call is skipped.
struct SFormHooks {
  // Shows the current profile's name in the main menu.
  void (*UpdatePlayerName)() = nullptr;
  // Picks the panel's hint and skip recharge times for the current difficulty.
  void (*SetRechargeTimes)() = nullptr;

  void CallUpdatePlayerName() const {
    if (UpdatePlayerName) UpdatePlayerName();
  }
  void CallSetRechargeTimes() const {
    if (SetRechargeTimes) SetRechargeTimes();
  }
};

extern SFormHooks mFormHooks;
