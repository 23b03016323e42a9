#pragma once
// Journals that click the demo's forms: the window the game opened is read
// from its "game.ini", and layout places (centred on 0, z up) are turned into
// window pixels the way the game's cursor turns them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "DisplayModes.h"
#include "Interface/MainMenu.h"
#include "Logic/EpisodInfo.h"
#include "Logic/UserInfo.h"
#include "Logic/UserManager.h"
#include "Support/GameRun.h"

namespace wire {

// Where every sliding form comes to rest once it has opened.
constexpr float kFormRestX = 4.0f;
constexpr float kFormRestZ = 4.0f;

// The demo's main menu (Data/Interface/MainMenu.xml): its button column.
struct SMainMenu {
  static constexpr float kButtonX = 380.0f;
  static constexpr float kPlayZ = 200.0f, kOptionsZ = 120.0f, kChangeZ = 40.0f, kQuitZ = -40.0f;
};

inline int IniInt(const std::string& ini, const std::string& key, int fallback) {
  std::istringstream in(ini);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + "=", 0) == 0) return std::stoi(line.substr(key.size() + 1));
  }
  return fallback;
}

class CScreen {
 public:
  // The window of a game started once in "probe" (its game.ini).
  explicit CScreen(const std::string& ini) {
    mWidth = IniInt(ini, "Width", 0);
    mHeight = IniInt(ini, "Height", 0);
    const int full = IniInt(ini, "FullScreen", 0);
    const int wide = IniInt(ini, "Wide", 0);
    // The null backend's desktop is the mode it opens in full screen.
    ComputeLayoutSize(mWidth, mHeight, full, wide, mWidth, mHeight, mLayoutW, mLayoutH);
  }
  bool Valid() const { return mWidth > 0 && mHeight > 0 && mLayoutW > 0 && mLayoutH > 0; }
  // The layout's size the window shows (screenshots map places with it).
  float LayoutWidth() const { return mLayoutW; }
  float LayoutHeight() const { return mLayoutH; }
  // "click X Y" for a layout place.
  std::string Click(float x, float z) const {
    const long px = std::lround(x * mWidth / mLayoutW + mWidth * 0.5f);
    const long py = std::lround(mHeight * 0.5f - z * mHeight / mLayoutH);
    return "click " + std::to_string(px) + " " + std::to_string(py) + "\n";
  }
  // "move X Y" to a layout place (a drag's next point while a button is down).
  std::string Move(float x, float z) const {
    const long px = std::lround(x * mWidth / mLayoutW + mWidth * 0.5f);
    const long py = std::lround(mHeight * 0.5f - z * mHeight / mLayoutH);
    return "move " + std::to_string(px) + " " + std::to_string(py) + "\n";
  }
  // The layout x the game reads back from the pixel that Click(x, z) uses.
  float ClickedX(float x) const {
    const long px = std::lround(x * mWidth / mLayoutW + mWidth * 0.5f);
    return (float(px) - mWidth * 0.5f) * mLayoutW / mWidth;
  }
  // "click X Y" for a button of the main menu's column. The column moves
  // down by half of the layout's height above 768 (up to 960); the null
  // backend's full-screen mode has no wide factor.
  std::string ClickMenuButton(float z) const {
    const float shift = (std::min(960.0f, mLayoutH) - 768.0f) * -0.5f;
    return Click(SMainMenu::kButtonX, z + shift);
  }
  // "click X Y" for a place of a level scene (x right, z up, as the scene
  // file places its objects): the scene is drawn, and picked, one scene unit
  // to one layout unit, so a wide or small layout shows less or more of it.
  std::string ClickScene(float x, float z) const { return Click(x, z); }
  // A control of a sliding form at rest.
  std::string ClickInForm(float x, float z) const { return Click(kFormRestX + x, kFormRestZ + z); }

 private:
  int mWidth = 0, mHeight = 0;
  float mLayoutW = 0.0f, mLayoutH = 0.0f;
};

// Starts the demo once for a few frames to learn the window it opens.
inline CScreen ProbeScreen(const std::filesystem::path& demo) {
  testsupport::CGameSession probe(demo);
  testsupport::SGameRun run = probe.Run("frames 2\nclose\n");
  EXPECT_FALSE(run.timedOut) << run.output;
  return CScreen(probe.ReadUserFile("game.ini"));
}

// The value of "key=" in an ini text, and whether it is written as "%f"
// writes it (digits, a point, six decimals).
inline bool IniFloat(const std::string& ini, const std::string& key, float& value) {
  const size_t at = ini.find("\n" + key + "=");
  if (at == std::string::npos) return false;
  const size_t begin = at + key.size() + 2;
  const std::string text = ini.substr(begin, ini.find('\n', begin) - begin);
  const size_t point = text.find('.');
  if (point == std::string::npos || text.size() - point - 1 != 6) return false;
  if (text.find_first_not_of("0123456789.") != std::string::npos) return false;
  value = std::stof(text);
  return true;
}

inline bool HasEntry(const std::vector<std::string>& entries, const std::string& text) {
  for (const auto& e : entries)
    if (e.find(text) != std::string::npos) return true;
  return false;
}

// The log's error entries other than the "Update game." that the normal
// close reports.
inline std::vector<std::string> UnexpectedErrors(const std::vector<std::string>& entries) {
  std::vector<std::string> errors;
  for (const auto& e : entries)
    if (e.rfind("error|", 0) == 0 && e.rfind("error|Update game.|", 0) != 0) errors.push_back(e);
  return errors;
}

inline size_t IndexOf(const std::vector<std::string>& entries, const std::string& text) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].find(text) != std::string::npos) return i;
  return entries.size();
}

// From the start of the game to the main menu taking clicks: loading, a
// click on the start screen, then its fade (1 s), the intro clip (which
// cannot be skipped while there is no player) and the button column's fade
// (2.5 s from the clip's end), with a little to spare.
inline std::string ToMainMenu() {
  const double seconds = 1.0 + CMainMenu::kIntroLength + 2.5 + 0.5;
  return "frames 600\nclick 10 10\nwait " + std::to_string(seconds) + "\n";
}

// The saved profile of a player of the session's user folder; false when
// there is none.
inline bool FindProfile(const testsupport::CGameSession& game, const std::wstring& name, SUserInfo& out) {
  CUserManager users(game.UserDataFolder().wstring());
  users.Load();
  return users.Find(name, out) >= 0;
}

// A simple task's state in a profile; SADANIE_NONE when it has none.
inline int TaskState(const SUserInfo& profile, const wchar_t* tag, const wchar_t* name) {
  const SSadanieSimple* task = nullptr;
  if (!profile.Progress.FindSadanieSimple(tag, name, task) || task == nullptr) return SADANIE_NONE;
  return task->State;
}

// The choice a new profile's first scene offers shortly after the hall
// opens (Data/Interface/SelectDifficultyMenu.xml): "Casual", once the form
// has come to rest, then its closing.
inline std::string ChooseCasual(const CScreen& screen) { return screen.ClickInForm(-110, -60) + "frames 60\n"; }

}  // namespace wire
