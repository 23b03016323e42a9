// The texture flip-book: the numbered frames it finds (gaps skipped), its
// frame timing, and what it does with missing keys or a missing model.
#include "Objects/AnimTexture3D.h"

#include "FrameEffectTestSupport.h"
#include "qvxgame/StaticObject3D.h"

namespace effecttest {
namespace {

// Loads flip-book effects from short attribute strings and checks them through their getters, the
// recorded draws and the log. The fixture's Load wraps the keys in a Properties element and passes
// kModels, so a test states just the attributes it is about. Update moves the frame index by
// elapsed seconds, and Render draws the frame that index points to. The draw record is shared by
// the whole program, so it is cleared before each Render whose draws are examined.
class FlipBook : public EffectData {
 protected:
  long Load(CAnimTexture3D& book, const std::string& keys) {
    return book.Load(Props("<Properties " + keys + "/>"), kModels, 0);
  }
};

TEST_F(FlipBook, FindsTheNumberedFramesAndSkipsTheGaps) {
  CAnimTexture3D book(nullptr);
  // Taken before loading, so the later comparison measures just what this load adds to the count.
  const int errors = rendertest::Errors();
  ASSERT_EQ(Load(book,
                 "NameModel=\"Screen\" BaseTexture=\"Data\\Tex\\screen\" ExtTexture=\".png\" DeltaTime=\"0.1\" "
                 "Render=\"MT_ALPHA\" Alpha=\"2\""),
            0);
  // Frames 03 and 04 are missing, and the found ones are packed together: screen05 gets index 2,
  // not 4.
  EXPECT_EQ(book.GetFrameCount(), 3);
  EXPECT_EQ(book.GetFrameNames(), (std::vector<std::wstring>{L"Data\\Tex\\screen01.png", L"Data\\Tex\\screen02.png",
                                                             L"Data\\Tex\\screen05.png"}));
  EXPECT_EQ(rendertest::Errors(), errors) << "a gap in the numbers is no error";
  ASSERT_NE(book.GetModel(), nullptr);
  EXPECT_EQ(book.GetModel()->GetMesh()->Parts()[0].renderSetting, L"MT_ALPHA");
  EXPECT_EQ(book.GetModel()->GetMesh()->Parts()[0].alpha, 1.0f);  // "Alpha" 2 acts as 1

  // Frames in order, looping; each draw shows the current frame's picture.
  std::vector<std::wstring> shown;
  // One pass more than there are frames, so the indices run 0, 1, 2 and the fourth draw proves the
  // wrap to 0.
  for (int i = 0; i < 4; ++i) {
    qvxcore::ClearRecordedDraws();
    book.Render();
    ASSERT_EQ(qvxcore::GetRecordedDraws().size(), 1u);
    shown.push_back(qvxcore::GetRecordedDraws()[0].texture);
    book.Update(0.1f, nullptr);
  }
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"Data\\Tex\\screen01.png", L"Data\\Tex\\screen02.png",
                                              L"Data\\Tex\\screen05.png", L"Data\\Tex\\screen01.png"}));
}

TEST_F(FlipBook, AnUpdateAdvancesWholeIntervalsAndKeepsTheRest) {
  CAnimTexture3D book(nullptr);
  ASSERT_EQ(Load(book, "NameModel=\"Screen\" BaseTexture=\"Data\\Tex\\screen\" ExtTexture=\".png\" DeltaTime=\"0.1\""),
            0);
  book.Update(0.35f, nullptr);
  EXPECT_EQ(book.GetFrameIndex(), 0);  // three frames on from 0 wraps back round
  EXPECT_NEAR(book.GetTimer(), 0.05f, 1e-5f);
  // The kept 0.05 plus 0.06 makes 0.11, which crosses one interval of 0.1; without the carried
  // rest 0.06 alone would not advance.
  book.Update(0.06f, nullptr);
  EXPECT_EQ(book.GetFrameIndex(), 1);
  // No interval, or no frames: nothing moves.
  CAnimTexture3D still(nullptr);
  ASSERT_EQ(Load(still, "NameModel=\"Screen\" BaseTexture=\"Data\\Tex\\screen\" ExtTexture=\".png\""), 0);
  still.Update(1.0f, nullptr);
  EXPECT_EQ(still.GetFrameIndex(), 0);
  EXPECT_EQ(still.GetTimer(), 0.0f);
  CAnimTexture3D none(nullptr);
  // Finding no frames is not a load failure, so Update and Render must cope with an empty frame
  // list.
  ASSERT_EQ(Load(none, "NameModel=\"Screen\" BaseTexture=\"Data\\Tex\\nothing\" DeltaTime=\"0.1\""), 0);
  EXPECT_EQ(none.GetFrameCount(), 0);
  none.Update(1.0f, nullptr);
  qvxcore::ClearRecordedDraws();
  none.Render();
  EXPECT_TRUE(qvxcore::GetRecordedDraws().empty());
}

TEST_F(FlipBook, MissingKeysOrModelAreLogged) {
  struct SCase {
    const char* keys;
    long result;
    const wchar_t* message;
  } cases[] = {
      {"BaseTexture=\"Data\\Tex\\screen\"", kEffectFail, L"No find attribute NameModel"},
      {"NameModel=\"Screen\"", kEffectFail, L"No find attribute BaseTexture"},
      // The effect stays in the scene, logs and draws nothing.
      {"NameModel=\"Nope\" BaseTexture=\"Data\\Tex\\screen\"", 0, L"Load animation texture mesh model."},
  };
  for (const SCase& c : cases) {
    CAnimTexture3D book(nullptr);
    EXPECT_EQ(Load(book, c.keys), c.result) << c.keys;
    // The log is not cleared between cases, so each row needs a message of its own that an earlier
    // row cannot have written.
    EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, c.message)) << c.keys;
    qvxcore::ClearRecordedDraws();
    book.Update(1.0f, nullptr);
    book.Render();
    EXPECT_TRUE(qvxcore::GetRecordedDraws().empty()) << c.keys;
  }
  CAnimTexture3D book(nullptr);
  EXPECT_EQ(book.Load(nullptr, kModels, 0), kEffectFail);
  // Done last, since it affects every load after it. Both required keys are present below, so the
  // failure can't come from them.
  rec.reset();  // no render system
  EXPECT_EQ(Load(book, "NameModel=\"Screen\" BaseTexture=\"Data\\Tex\\screen\""), kEffectFail);
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Null render system"));
}

}  // namespace
}  // namespace effecttest
