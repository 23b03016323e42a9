// What every scene class answers: a test run (mode 1) is answered 1 and
// changes nothing, an unknown name is answered 1, and the factory makes
// each class from its scene file name in any letter case.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Levels/Level_08_MG.h"
#include "Levels/Level_4_MG2.h"
#include "Levels/Level_5.h"
#include "Logic/SceneFactory.h"
#include "ScriptTestSupport.h"

namespace {

class ScriptContract : public scripttest::ScriptScene {};

// A scene class on an empty scene, and a fingerprint of its puzzle state.
struct SClassCase {
  const wchar_t* file;
  const wchar_t* className;
  std::function<CBaseLevel*()> make;
  std::function<std::string(CBaseLevel&)> state;
  std::vector<const wchar_t*> names;  // the actions the class knows
};

std::string RopeState(CBaseLevel& l) {
  auto& r = dynamic_cast<CLevel_5&>(l);
  return std::to_string(r.active) + std::to_string(r.skipping) + std::to_string(r.pulling) +
         std::to_string(r.order.Step());
}
std::string StoneState(CBaseLevel& l) {
  auto& s = dynamic_cast<CLevel_08_MG&>(l);
  std::string out = std::to_string(s.active) + std::to_string(s.knowsPattern);
  for (int v : s.stones.States()) out += std::to_string(v);
  return out;
}
std::string StormState(CBaseLevel& l) {
  auto& s = dynamic_cast<CLevel_4_MG2&>(l);
  return std::to_string(s.Flicker.active) + std::to_string(s.Flicker.timers[0]);
}

const std::vector<SClassCase>& Cases() {
  static const std::vector<SClassCase> cases = {
      {L"Back_5.xml",
       L"CLevel_5",
       [] { return new CLevel_5(); },
       RopeState,
       {L"a_back_start", L"a_skip", L"a_start_mgverevka_b5"}},
      {L"Back_08_MG.xml", L"CLevel_08_MG", [] { return new CLevel_08_MG(); }, StoneState, {L"a_back_start", L"a_skip"}},
      {L"Back_4_MG2.xml",
       L"CLevel_4_MG2",
       [] { return new CLevel_4_MG2(); },
       StormState,
       {L"a_back_start", L"a_skip", L"B4_MG2_start_molnii"}},
  };
  return cases;
}

TEST_F(ScriptContract, ATestRunIsAnsweredOneAndChangesNothing) {
  SetFlag(L"find", L"open_game_mgverevka_b5fake", SADANIE_OPEN);
  SetFlag(L"find", L"B8MGActiveNow", SADANIE_OPEN);
  for (const SClassCase& c : Cases()) {
    SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
    std::unique_ptr<CBaseLevel> level(c.make());
    const std::string before = c.state(*level);
    for (const wchar_t* name : c.names) EXPECT_EQ(level->OnAction(name, 1), 1);
    EXPECT_EQ(c.state(*level), before);
    // Run for real, the same names do change it (so the fingerprint sees them).
    for (const wchar_t* name : c.names) EXPECT_EQ(level->OnAction(name, 0), 1);
    const std::string after = c.state(*level);
    for (const wchar_t* name : c.names) EXPECT_EQ(level->OnAction(name, 1), 1);
    EXPECT_EQ(c.state(*level), after);
    // Names it does not know are answered 1 and change nothing.
    EXPECT_EQ(level->OnAction(L"no_such_action", 0), 1);
    EXPECT_EQ(level->OnAction(L"", 0), 1);
    EXPECT_EQ(c.state(*level), after);
  }
}

TEST_F(ScriptContract, TheFactoryMakesEachClassByItsFileNameInAnyCase) {
  for (const SClassCase& c : Cases()) {
    std::wstring upper = c.file, lower = c.file;
    for (wchar_t& ch : upper) ch = static_cast<wchar_t>(towupper(ch));
    for (wchar_t& ch : lower) ch = static_cast<wchar_t>(towlower(ch));
    for (const std::wstring& file : {std::wstring(c.file), upper, lower}) {
      std::unique_ptr<CBaseLevel> level(CreateLevel(file));
      ASSERT_NE(level, nullptr);
      std::unique_ptr<CBaseLevel> expected(c.make());
      EXPECT_EQ(typeid(*level), typeid(*expected)) << std::string(file.begin(), file.end());
      EXPECT_STREQ(LevelClassFor(file), c.className);
    }
  }
  // A name off the list gets the plain level.
  std::unique_ptr<CBaseLevel> other(CreateLevel(L"Back_5_extra.xml"));
  EXPECT_EQ(typeid(*other), typeid(CBaseLevel));
  EXPECT_EQ(LevelClassFor(L"Back_5_extra.xml"), nullptr);
}

}  // namespace
