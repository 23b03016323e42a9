#pragma once
// The demo's first chapter played from the first start to its end: the
// journey's pieces (ChapterJourney.h) for the hall and the garden, and here
// the rest: the hall's find objects, the lamp's lock in its mini-game
// frame, a pause through the Esc menu, the journal and the map from the
// panel, the library's scroll, the scroll library and the shelf's
// hidden-object list, whose last piece ends the chapter. Places are scene places as the demo's art puts the objects and
// the panel's and overlays' controls.
#include <string>

#include "ChapterJourney.h"

namespace wire {

struct SChapterEnd {
  // The hall's find objects (Data/Level/Back_1.xml).
  static constexpr float kKeyX = 120.0f, kKeyZ = -260.0f;
  static constexpr float kCandleX = -480.0f, kCandleZ = -60.0f;
  // The hall's lamp and its lock's mini-game frame: the frame's skip
  // button stands on the screen (Data/MiniGame/MGButtons_v_01.xml); the
  // journey clicks it by name, the screen tour where a player sees it.
  static constexpr float kLampX = 380.0f, kLampZ = 160.0f;
  static constexpr float kFrameSkipX = 290.0f, kFrameSkipZ = 330.0f;
  // The game panel's buttons (Data/Interface/GamePanel.xml).
  static constexpr float kMenuX = -440.0f, kMenuZ = -362.0f;        // "BMenu"
  static constexpr float kJournalX = -440.0f, kJournalZ = -310.0f;  // "BDnevnik"
  static constexpr float kMapX = -350.0f, kMapZ = -310.0f;          // "BMap"
  static constexpr float kScrollsX = -350.0f, kScrollsZ = -360.0f;  // "B_svitok"
  // The Esc menu's "BContinue" (Data/Interface/EscMenu.xml), in its form.
  static constexpr float kContinueX = 0.0f, kContinueZ = 0.0f;
  // The overlays: the map's markers, the back arrow they share, the scroll
  // library's first scroll.
  static constexpr float kMapLibraryX = -300.0f, kMapLibraryZ = 200.0f;
  static constexpr float kMapHallX = -100.0f, kMapHallZ = 20.0f;
  static constexpr float kBackArrowX = -460.0f, kBackArrowZ = 330.0f;
  static constexpr float kScroll1X = -320.0f, kScroll1Z = 200.0f;
  // The library (Data/Level/Back_Library.xml): its scroll and the shelf's
  // five pieces.
  static constexpr float kSceneScrollX = -260.0f, kSceneScrollZ = -60.0f;
  struct SPlace {
    float x, z;
  };
  static constexpr SPlace kShelf[] = {
      {-380.0f, 170.0f}, {300.0f, 230.0f}, {40.0f, -40.0f}, {-120.0f, -200.0f}, {420.0f, -230.0f}};
};

// Time from the last task's click to the main menu: the chapter's check a
// moment later, the level's fade out, the story's next step and the menu's
// fade in, with room to spare.
constexpr double kChapterEndSeconds = 6.0;

// Rests the pointer on a place for a few frames (the panel slides up under
// it, a marker lights up), then clicks it and gives the game a moment.
inline std::string PressAt(const CScreen& screen, float x, float z, double seconds = 1.5) {
  const std::string click = screen.ClickScene(x, z);
  return "move" + click.substr(5) + "frames 20\n" + click + Wait(seconds);
}

// The hall: the key, the candle, the desk's letter and the amulet's piece.
inline std::string HallTasks(const CScreen& screen) {
  std::string j = ClickAt(screen, SChapterEnd::kKeyX, SChapterEnd::kKeyZ);
  j += ClickAt(screen, SChapterEnd::kCandleX, SChapterEnd::kCandleZ);
  j += OpenDesk(screen) + TakeLetter(screen);
  j += ClickAt(screen, SChapter::kAmulet1X, SChapter::kAmulet1Z);
  return j;
}

// The lamp's lock in its mini-game frame, skipped: the lock opens and the
// hall comes back. The frame opens after the scene's fade and its
// overlay's (about three seconds), and closes as long.
inline std::string LampLockSkipped(const CScreen& screen) {
  std::string j = screen.ClickScene(SChapterEnd::kLampX, SChapterEnd::kLampZ) + Wait(3.0);
  j += "click-object BSkip\n" + Wait(3.0);
  return j;
}

// The panel's menu button pauses the game in the Esc menu; its "Continue"
// goes back to the level.
inline std::string PauseAndContinue(const CScreen& screen) {
  std::string j = PressAt(screen, SChapterEnd::kMenuX, SChapterEnd::kMenuZ, 2.0);
  j += screen.ClickInForm(SChapterEnd::kContinueX, SChapterEnd::kContinueZ) + Wait(2.0);
  return j;
}

// The journal from the panel, then closed by its back arrow.
inline std::string ReadJournal(const CScreen& screen) {
  return PressAt(screen, SChapterEnd::kJournalX, SChapterEnd::kJournalZ) +
         PressAt(screen, SChapterEnd::kBackArrowX, SChapterEnd::kBackArrowZ);
}

// In the garden: the amulet's piece there, the shears on the hedge and the
// rose, the shed's piece making the amulet whole, the chest and the medal.
inline std::string InGarden(const CScreen& screen) {
  std::string j = ClickAt(screen, SChapter::kAmulet2X, SChapter::kAmulet2Z);
  j += CutHedgeAndTakeRose(screen);
  j += OpenShed(screen);
  j += ClickInCloseUp(screen, SChapter::kAmulet3X, SChapter::kAmulet3Z);
  j += OpenChestAndTakeMedal(screen);
  return j;
}
// The garden's tasks, from the hall and back.
inline std::string GardenTasks(const CScreen& screen) {
  return HallToGarden(screen) + InGarden(screen) + GardenToHall(screen);
}

// The map from the panel; the library's marker closes it and travels there.
inline std::string MapToLibrary(const CScreen& screen) {
  return PressAt(screen, SChapterEnd::kMapX, SChapterEnd::kMapZ) +
         PressAt(screen, SChapterEnd::kMapLibraryX, SChapterEnd::kMapLibraryZ, kTravelSeconds);
}

// A scroll's window holds the game until a click, which it takes; that
// click lands on the panel's map button (without the window the map would
// open), and a click after it on the map's hall marker lands in the scene.
inline std::string CloseScrollWindow(const CScreen& screen) {
  return PressAt(screen, SChapterEnd::kMapX, SChapterEnd::kMapZ) +
         PressAt(screen, SChapterEnd::kMapHallX, SChapterEnd::kMapHallZ);
}

// In the library: its scroll picked up, then read again in the scroll
// library, which its back arrow closes.
inline std::string LibraryScroll(const CScreen& screen) {
  std::string j = PressAt(screen, SChapterEnd::kSceneScrollX, SChapterEnd::kSceneScrollZ) + CloseScrollWindow(screen);
  j += PressAt(screen, SChapterEnd::kScrollsX, SChapterEnd::kScrollsZ);
  j += PressAt(screen, SChapterEnd::kScroll1X, SChapterEnd::kScroll1Z) + CloseScrollWindow(screen);
  j += PressAt(screen, SChapterEnd::kBackArrowX, SChapterEnd::kBackArrowZ);
  return j;
}

// The map from the panel; the hall's marker closes it and travels there.
inline std::string MapToHall(const CScreen& screen) {
  return PressAt(screen, SChapterEnd::kMapX, SChapterEnd::kMapZ) +
         PressAt(screen, SChapterEnd::kMapHallX, SChapterEnd::kMapHallZ, kTravelSeconds);
}

// The shelf's pieces but the last.
inline std::string ShelfButLast(const CScreen& screen) {
  std::string j;
  for (size_t i = 0; i + 1 < std::size(SChapterEnd::kShelf); ++i)
    j += screen.ClickScene(SChapterEnd::kShelf[i].x, SChapterEnd::kShelf[i].z) + "frames 40\n";
  return j;
}
// The shelf's last piece: the chapter's last task; the game then goes on
// to the story's next step.
inline std::string ShelfLastAndChapterEnd(const CScreen& screen) {
  const auto& last = SChapterEnd::kShelf[std::size(SChapterEnd::kShelf) - 1];
  return screen.ClickScene(last.x, last.z) + Wait(kChapterEndSeconds);
}

// From the first start with no profile to the last task's click: every
// task of the chapter but the shelf's last piece, with a pause and the
// journal, and ending in the library.
inline std::string WholeChapterButLast(const CScreen& screen) {
  std::string j = IntoHall(screen);
  j += HallTasks(screen);
  j += LampLockSkipped(screen);
  j += PauseAndContinue(screen);
  j += ReadJournal(screen);
  j += GardenTasks(screen);
  j += MapToLibrary(screen);
  j += LibraryScroll(screen);
  j += ShelfButLast(screen);
  return j;
}

// The whole chapter from the first start with no profile to its end and the
// main menu the story's next step brings. Ends with the game running: a
// caller adds "close" to quit.
inline std::string WholeChapterJournal(const CScreen& screen) {
  return WholeChapterButLast(screen) + ShelfLastAndChapterEnd(screen);
}

}  // namespace wire
