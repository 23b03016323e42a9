#pragma once
// The gallery of the demo's bonus chapter, played headless: a player who
// has finished the story (the bonus unlocked) starts the bonus part from the
// play menu and lands in the gallery's first hall; pictures, puzzle pieces
// and arches are clicked by name ("click-object"), so the journals do not
// depend on where the art puts them.
#include <string>
#include <vector>

#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "WireJournal.h"

namespace wire {

// Time for a level change: the fade out and in, with a little to spare.
constexpr double kGalleryTravelSeconds = 3.0;

// A profile that has seen the story's end and unlocked the bonus, casual,
// tips off; the game starts with it.
inline void PrepareBonusPlayer(testsupport::CGameSession& game, const std::wstring& name = L"Nora") {
  SUserInfo player;
  player.Name = name;
  player.Difficulty = DIFFICULTY_CASUAL;
  player.ShowTips = 0;
  player.MainStoryCompleted = 2;
  player.BonusUnlocked = 1;
  CUserManager users(game.UserDataFolder().wstring());
  users.Load();
  users.Save(player);
  testsupport::WriteFile(game.UserDataFolder() / "game.ini",
                         "[Game]\nPlayerName=" + std::string(name.begin(), name.end()) + "\n");
}

// From the start to the gallery's first hall: the main menu's Play, then the
// play menu's bonus chapter.
inline std::string IntoGallery(const CScreen& screen) {
  std::string j = ToMainMenu();
  j += screen.ClickMenuButton(SMainMenu::kPlayZ);
  j += "frames 90\n";
  j += screen.ClickInForm(150, 20);  // "The bonus chapter"
  j += "wait 4\n";
  return j;
}

inline std::string ClickObject(const std::string& name, double seconds = 0.5) {
  return "click-object " + name + "\nwait " + std::to_string(seconds) + "\n";
}

// From the first hall to hall "n" through the arches, hall by hall.
inline std::string FromFirstHallTo(int n) {
  std::string j;
  for (int hall = 2; hall <= n; ++hall)
    j += ClickObject("TPO_Back_Gallery_" + std::to_string(hall), kGalleryTravelSeconds);
  return j;
}

// The lines of the trace that begin with "prefix".
inline std::vector<std::string> TraceWith(const std::vector<std::string>& trace, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : trace)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

inline size_t TraceIndex(const std::vector<std::string>& trace, const std::string& line, size_t from = 0) {
  for (size_t i = from; i < trace.size(); ++i)
    if (trace[i] == line) return i;
  return trace.size();
}

inline std::string TraceText(const std::vector<std::string>& trace) {
  std::string all;
  for (const auto& l : trace) all += l + "\n";
  return all;
}

}  // namespace wire
