// A copy of the demo with one file of a gallery effect room damaged: the
// room's effect list, an animation export, an animation cache or a texture an
// effect draws. The player walks from the first hall to the effects hall,
// enters the room through its picture and leaves it by its sign. The damage
// is named in the log, the room opens all the same, the walk back to the hall
// goes on and the game closes normally.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "Scenario/GalleryJourney.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = KEST_BINARY_DIR "/demo";

enum class EHarm { None, Remove, Cut, Replace };

struct SEffectDamage {
  const char* label;
  const char* room;  // the effect room of the effects hall
  const char* file;  // under the demo folder
  EHarm harm;
  size_t keep;         // EHarm::Cut: the bytes kept
  const char* text;    // EHarm::Replace: the new content
  const char* logged;  // a warning or an error holds this
};

void PrintTo(const SEffectDamage& d, std::ostream* os) { *os << d.label; }

void Harm(const fs::path& file, const SEffectDamage& d) {
  switch (d.harm) {
    case EHarm::None:
      return;
    case EHarm::Remove:
      ASSERT_TRUE(fs::remove(file)) << file;
      return;
    case EHarm::Cut: {
      const std::string whole = testsupport::ReadFile(file);
      ASSERT_GT(whole.size(), d.keep) << file;
      testsupport::WriteFile(file, whole.substr(0, d.keep));
      return;
    }
    case EHarm::Replace:
      ASSERT_TRUE(fs::exists(file)) << file;
      testsupport::WriteFile(file, d.text);
      return;
  }
}

bool NamedAsFault(const std::vector<std::string>& entries, const std::string& text) {
  for (const auto& e : entries)
    if ((e.rfind("error|", 0) == 0 || e.rfind("warning|", 0) == 0) && e.find(text) != std::string::npos) return true;
  return false;
}

class EffectFault : public testing::TestWithParam<SEffectDamage> {};

constexpr const char* kGarbage = "\x01\x02 no effects here <<<>>> \xff\xfe";

}  // namespace

TEST_P(EffectFault, IsLoggedAndTheRoomStillOpensAndLeadsBack) {
  const SEffectDamage& damage = GetParam();
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CDataCopy data(kDemo);
  Harm(data / damage.file, damage);
  if (HasFatalFailure()) return;

  testsupport::CGameSession game(data.Root());
  wire::PrepareBonusPlayer(game);
  std::string j = wire::IntoGallery(screen) + wire::FromFirstHallTo(3);
  j += wire::ClickObject(std::string("TPO_") + damage.room, wire::kGalleryTravelSeconds + 1.0);
  j += wire::ClickObject("TPO_Back_Gallery_3", wire::kGalleryTravelSeconds);
  j += "frames 10\nclose\nframes 30\n";
  const testsupport::SGameRun run = game.Run(j, 300);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;

  const std::string log = game.ReadUserFile("log.html");
  const auto entries = testsupport::LogEntries(log);
  const auto trace = game.TraceLines();
  const std::string all = wire::TraceText(trace);
  const std::string roomFile = std::string(damage.room) + ".xml";
  const size_t hall = wire::TraceIndex(trace, "scene Back_Gallery_3.xml");
  const size_t inside = wire::TraceIndex(trace, "scene " + roomFile, hall);
  ASSERT_LT(inside, trace.size()) << all << log;
  const size_t sign = wire::TraceIndex(trace, "action " + roomFile + " mc_portal_Back_Gallery_3 1", inside);
  EXPECT_LT(wire::TraceIndex(trace, "scene Back_Gallery_3.xml", sign), trace.size()) << all << log;

  SUserInfo nora;
  ASSERT_TRUE(wire::FindProfile(game, L"Nora", nora)) << log;
  EXPECT_EQ(nora.EpisodName, L"Gallery");
  EXPECT_EQ(nora.Progress.CurrentBack, L"Back_Gallery_3.xml") << log;

  if (damage.harm == EHarm::None) {
    // The control: the room's effects load without a word.
    for (const auto& e : wire::UnexpectedErrors(entries)) ADD_FAILURE() << e;
    EXPECT_FALSE(NamedAsFault(entries, damage.logged)) << log;
    return;
  }
  EXPECT_TRUE(NamedAsFault(entries, damage.logged)) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, EffectFault,
    testing::Values(SEffectDamage{"Intact", "Back_Fx_Animation", "Data/Level/Back_Fx_Animation_anim.xml", EHarm::None,
                                  0, "", "Back_Fx_Animation_anim.xml"},
                    SEffectDamage{"EffectListCutShort", "Back_Fx_Animation", "Data/Level/Back_Fx_Animation_anim.xml",
                                  EHarm::Cut, 420, "", "Back_Fx_Animation_anim.xml"},
                    SEffectDamage{"EffectListGarbage", "Back_Fx_Animation", "Data/Level/Back_Fx_Animation_anim.xml",
                                  EHarm::Replace, 0, kGarbage, "Back_Fx_Animation_anim.xml"},
                    SEffectDamage{"EffectListWrongRoot", "Back_Fx_Animation", "Data/Level/Back_Fx_Animation_anim.xml",
                                  EHarm::Replace, 0,
                                  "<?xml version=\"1.0\"?>\n<Effects><Object Type=\"MAX_ANIM\"/></Effects>\n",
                                  "Back_Fx_Animation_anim.xml"},
                    SEffectDamage{"AnimationFileMissing", "Back_Fx_Animation", "Data/Animation/fx_kite.xml",
                                  EHarm::Remove, 0, "", "fx_kite.xml is missing"},
                    SEffectDamage{"AnimationFileCutShort", "Back_Fx_Animation", "Data/Animation/fx_kite.xml",
                                  EHarm::Cut, 200, "", "fx_kite.xml"},
                    SEffectDamage{"AnimationFileNotAnExport", "Back_Fx_Animation", "Data/Animation/fx_kite.xml",
                                  EHarm::Replace, 0, "<?xml version=\"1.0\"?>\n<Scene><Node name=\"Kite\"/></Scene>\n",
                                  "fx_kite.xml (Kite) holds no frames"},
                    SEffectDamage{"AnimationCacheCutShort", "Back_Fx_Animation", "Data/Animation/fx_ball.Ball.anim",
                                  EHarm::Cut, 100, "", "fx_ball.Ball.anim is short or damaged"},
                    SEffectDamage{"AnimationCacheGarbage", "Back_Fx_Animation", "Data/Animation/fx_ball.Ball.anim",
                                  EHarm::Replace, 0, kGarbage, "fx_ball.Ball.anim is short or damaged"},
                    SEffectDamage{"RainDropTextureMissing", "Back_Fx_Rain", "Data/Textures/fx_rain_drop.png",
                                  EHarm::Remove, 0, "", "fx_rain_drop.png"},
                    SEffectDamage{"FlameTextureMissing", "Back_Fx_Fire", "Data/Textures/fx_fire_flames32.png",
                                  EHarm::Remove, 0, "", "fx_fire_flames32.png"}),
    [](const auto& info) { return std::string(info.param.label); });

// A garbled mirror board: the mirrors' level names the file in the log,
// opens on the board's defaults, and the game closes normally.
TEST(MirrorBoardFault, AGarbledBoardIsLoggedAndTheLevelStillOpens) {
  const wire::CScreen screen = wire::ProbeScreen(kDemo);
  ASSERT_TRUE(screen.Valid());
  testsupport::CDataCopy data(kDemo);
  const fs::path board = data / "Data/Animation/a_b26_mg2_mirrors_info.xml";
  ASSERT_TRUE(fs::exists(board)) << board;
  testsupport::WriteFile(board, kGarbage);

  testsupport::CGameSession game(data.Root());
  wire::PrepareBonusPlayer(game);
  std::string j = wire::IntoGallery(screen) + wire::FromFirstHallTo(9);
  j += wire::ClickObject("TPO_Back_26_MG2", wire::kGalleryTravelSeconds + 1.0);
  j += "frames 30\nclose\nframes 30\n";
  const testsupport::SGameRun run = game.Run(j, 300);
  ASSERT_FALSE(run.timedOut) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;

  const std::string log = game.ReadUserFile("log.html");
  const auto trace = game.TraceLines();
  EXPECT_LT(wire::TraceIndex(trace, "scene Back_26_MG2.xml"), trace.size()) << wire::TraceText(trace) << log;
  EXPECT_TRUE(NamedAsFault(testsupport::LogEntries(log), "a_b26_mg2_mirrors_info")) << log;
}
