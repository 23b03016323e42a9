#pragma once
// Journal pieces that play the demo's first chapter: each appends the
// clicks of one step of the story and enough time for the game to answer
// (a close-up opens and closes in about half a second, a level change fades
// out and in). Places are scene places as the demo's art puts the objects
// (Tools/DemoArt/DemoChapter.cpp); a close-up stands 50 units above the
// centre of the view once it has opened, so its objects are clicked there.
#include <string>

#include "WireJournal.h"

namespace wire {

// The demo's chapter scenes, where their objects are seen and clicked.
struct SChapter {
  // The hall (Data/Level/Back_1.xml).
  static constexpr float kDeskX = -40.0f, kDeskZ = -150.0f;
  static constexpr float kDoorLibraryX = -60.0f, kDoorLibraryZ = 120.0f;
  static constexpr float kArchGardenX = 250.0f, kArchGardenZ = 90.0f;
  static constexpr float kAmulet1X = 300.0f, kAmulet1Z = -180.0f;
  // The garden (Data/Level/Back_Garden.xml).
  static constexpr float kShearsX = -330.0f, kShearsZ = -220.0f;
  static constexpr float kHedgeX = 250.0f, kHedgeZ = -60.0f;
  static constexpr float kRoseX = 250.0f, kRoseZ = -110.0f;
  static constexpr float kArchHallX = -430.0f, kArchHallZ = 40.0f;
  static constexpr float kShedX = -150.0f, kShedZ = 150.0f;
  static constexpr float kOwlX = -150.0f, kOwlZ = 318.0f;  // on the shed's roof: it talks
  static constexpr float kAmulet2X = -150.0f, kAmulet2Z = -150.0f;
  // A close-up at rest: its own places move up by this much.
  static constexpr float kCloseUpRiseZ = 50.0f;
  // The desk close-up (Data/Regions/Back_1_reg_1.xml).
  static constexpr float kLetterX = 60.0f, kLetterZ = -40.0f;
  // The shed close-up (Data/Regions/Back_Garden_reg_1.xml).
  static constexpr float kAmulet3X = -250.0f, kAmulet3Z = -150.0f;
  static constexpr float kChestX = 150.0f, kChestZ = -60.0f;
  static constexpr float kMedalX = 150.0f, kMedalZ = -40.0f;
  // The close button of the close-up frame (Data/Regions/FormRegion.xml).
  static constexpr float kCloseX = 370.0f, kCloseZ = 270.0f;
};

// Time for a close-up to open or to close after a close request.
constexpr double kCloseUpSeconds = 1.5;
// Time for a close-up that has nothing left to do to close by itself: it
// stays a second, then shrinks away.
constexpr double kCloseUpDoneSeconds = 3.0;
// Time to leave a level and enter the next.
constexpr double kTravelSeconds = 3.0;

inline std::string Wait(double seconds) { return "wait " + std::to_string(seconds) + "\n"; }

// A click on a scene place, then a moment for the game to answer.
inline std::string ClickAt(const CScreen& screen, float x, float z, double seconds = 1.0) {
  return screen.ClickScene(x, z) + Wait(seconds);
}
// A click on a place of an open close-up.
inline std::string ClickInCloseUp(const CScreen& screen, float x, float z, double seconds = 1.0) {
  return ClickAt(screen, x, z + SChapter::kCloseUpRiseZ, seconds);
}

// The hall's desk opens its close-up.
inline std::string OpenDesk(const CScreen& screen) {
  return ClickAt(screen, SChapter::kDeskX, SChapter::kDeskZ, kCloseUpSeconds);
}
// The open close-up's close button.
inline std::string CloseCloseUp(const CScreen& screen) {
  return ClickAt(screen, SChapter::kCloseX, SChapter::kCloseZ + SChapter::kCloseUpRiseZ, kCloseUpSeconds);
}
// The first visit's tip on close-ups: shortly after the choice it lets
// only the desk take clicks. The desk is opened, which ends the tip, and
// closed again.
inline std::string FollowTheFirstTip(const CScreen& screen) {
  return Wait(1.0) + OpenDesk(screen) + CloseCloseUp(screen);
}

// From the first start into the hall: the main menu, a new player "Nora"
// (name entry and its OK), the opening clip and the chapter opening the
// hall, which then asks for the difficulty.
inline std::string NewGameToHall(const CScreen& screen, const std::string& player = "Nora") {
  std::string j = ToMainMenu();
  j += screen.ClickMenuButton(SMainMenu::kPlayZ);
  j += "frames 90\ntext \"" + player + "\"\nframes 2\n";
  j += screen.ClickInForm(-100, -80);  // "BOk"
  j += "frames 300\n";
  return j;
}

// A new game ready to play in the hall: the casual game chosen and the
// first tip followed.
inline std::string IntoHall(const CScreen& screen, const std::string& player = "Nora") {
  return NewGameToHall(screen, player) + ChooseCasual(screen) + FollowTheFirstTip(screen);
}

// The letter in the open desk close-up: the close-up is then done and
// closes by itself.
inline std::string TakeLetter(const CScreen& screen) {
  return ClickInCloseUp(screen, SChapter::kLetterX, SChapter::kLetterZ, kCloseUpDoneSeconds);
}
inline std::string HallToGarden(const CScreen& screen) {
  return ClickAt(screen, SChapter::kArchGardenX, SChapter::kArchGardenZ, kTravelSeconds);
}
inline std::string HallToLibrary(const CScreen& screen) {
  return ClickAt(screen, SChapter::kDoorLibraryX, SChapter::kDoorLibraryZ, kTravelSeconds);
}
inline std::string GardenToHall(const CScreen& screen) {
  return ClickAt(screen, SChapter::kArchHallX, SChapter::kArchHallZ, kTravelSeconds);
}
// The shears into the hand, onto the hedge, and the rose behind it.
inline std::string CutHedgeAndTakeRose(const CScreen& screen) {
  std::string j = ClickAt(screen, SChapter::kShearsX, SChapter::kShearsZ);
  j += ClickAt(screen, SChapter::kHedgeX, SChapter::kHedgeZ);
  j += ClickAt(screen, SChapter::kRoseX, SChapter::kRoseZ);
  return j;
}
inline std::string OpenShed(const CScreen& screen) {
  return ClickAt(screen, SChapter::kShedX, SChapter::kShedZ, kCloseUpSeconds);
}

// From the first start to the amulet made whole in the shed close-up (and
// held): the desk's letter and the hall's piece, the garden's piece, the
// shears on the hedge and the rose, the shed's piece. Ends in the garden
// with the shed close-up open.
inline std::string ToWholeAmulet(const CScreen& screen) {
  std::string j = IntoHall(screen);
  j += OpenDesk(screen) + TakeLetter(screen);
  j += ClickAt(screen, SChapter::kAmulet1X, SChapter::kAmulet1Z);
  j += HallToGarden(screen);
  j += ClickAt(screen, SChapter::kAmulet2X, SChapter::kAmulet2Z);
  j += CutHedgeAndTakeRose(screen);
  j += OpenShed(screen);
  j += ClickInCloseUp(screen, SChapter::kAmulet3X, SChapter::kAmulet3Z);
  return j;
}

// In the open shed close-up with the amulet held: the chest, then the
// medal inside; the shed is then done and closes by itself.
inline std::string OpenChestAndTakeMedal(const CScreen& screen) {
  std::string j = ClickInCloseUp(screen, SChapter::kChestX, SChapter::kChestZ);
  j += ClickInCloseUp(screen, SChapter::kMedalX, SChapter::kMedalZ, kCloseUpDoneSeconds);
  return j;
}

}  // namespace wire
