// The journal: spreads of the unlocked pages with their clamping, page
// numbers and turn buttons, the turn itself, page names that are no plain
// names, the fades and closing.
#include "OverlayTestSupport.h"

namespace overlaytest {
namespace {

class JournalTest : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    mJournal = Make<CTestJournal>(L"Dnevnik.xml");
  }
  // Destroys the journal while mGameCore is still set, because the base TearDown clears that
  // global. Without the reset the journal would live on until the fixture's members are destroyed,
  // when the global is already null.
  void TearDown() override {
    mJournal.reset();
    OverlayTest::TearDown();
  }
  void Pages(std::initializer_list<const wchar_t*> names) {
    mCurrentUser.JournalPages.clear();
    for (const wchar_t* n : names) mCurrentUser.JournalPages.emplace_back(n);
  }
  // Steps the opening fade in tenths of a second until its state is 0. The fade ends somewhere
  // between 0.9 and 1.1 seconds, so 30 steps leave ample room, and the bound keeps a fade that
  // never ends from hanging the test.
  void OpenFully() {
    mJournal->Open(nullptr);
    for (int i = 0; i < 30 && mJournal->GetFadeState() != 0; ++i) mJournal->UpdateFade(0.1f);
  }
  std::wstring LabelText(const wchar_t* name) const { return mJournal->GetChild(name)->GetText(); }
  bool Enabled(const wchar_t* name) const { return mJournal->GetChild(name)->GetEnable() != 0; }
  // Runs one frame with the named buttons clicked. The names are cleared after Update so that a
  // click lasts for a single frame and a later Update cannot see it again.
  long Frame(float dt, std::set<std::wstring> clicks = {}) {
    mJournal->Clicks = std::move(clicks);
    const long r = mJournal->Update(dt, &mMouse);
    mJournal->Clicks.clear();
    return r;
  }
  // Gives an empty string both when no page form is loaded and when the form has no Words child,
  // so an empty result alone does not tell which it was.
  std::wstring PageText() const {
    qvxgame::CGUIForm* page = mJournal->GetPageForm();
    return page && page->GetChild(L"Words") ? page->GetChild(L"Words")->GetText() : L"";
  }

  std::unique_ptr<CTestJournal> mJournal;
};

// An entry of pages names a whole spread: spread n takes pages[n - 1] and carries the numbers 2n -
// 1 and 2n. With two entries a saved 9 drops to 2, the labels read 3 and 4, and just the left
// button stays on. With no entries there is no upper bound, so a saved 4 stays and shows 7 and 8,
// while a saved 0 still rises to 1.
struct SSpreadCase {
  const char* what;
  std::vector<const wchar_t*> pages;
  int saved;
  int spread;
  const wchar_t* left;
  const wchar_t* right;
  bool leftOn, rightOn;
  const wchar_t* content;  // text of the spread's form; empty: no form
};

class JournalSpreadTest : public JournalTest, public ::testing::WithParamInterface<SSpreadCase> {};

TEST_P(JournalSpreadTest, OpeningShowsTheSavedSpreadClamped) {
  const SSpreadCase& c = GetParam();
  mCurrentUser.JournalPages.assign(c.pages.begin(), c.pages.end());
  mCurrentUser.JournalPage = c.saved;
  mJournal->Open(nullptr);
  EXPECT_EQ(mJournal->GetSpreadIndex(), c.spread) << c.what;
  // Open also writes the corrected index back to the profile, so a saved 9 with two spreads is
  // stored as 2 afterwards.
  EXPECT_EQ(mCurrentUser.JournalPage, c.spread) << c.what;
  EXPECT_EQ(LabelText(L"LPageLeft"), c.left) << c.what;
  EXPECT_EQ(LabelText(L"LPageRight"), c.right) << c.what;
  EXPECT_EQ(Enabled(L"BLeft"), c.leftOn) << c.what;
  EXPECT_EQ(Enabled(L"BRight"), c.rightOn) << c.what;
  EXPECT_EQ(PageText(), c.content) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Spreads, JournalSpreadTest,
    ::testing::Values(
        SSpreadCase{"an empty journal", {}, 0, 1, L"1", L"2", false, false, L""},
        SSpreadCase{"an empty journal keeps a saved index", {}, 4, 4, L"7", L"8", true, false, L""},
        SSpreadCase{"the first of two", {L"p001", L"p002"}, 0, 1, L"1", L"2", false, true, L"First spread"},
        SSpreadCase{"a saved index above the count opens the last",
                    {L"p001", L"p002"},
                    9,
                    2,
                    L"3",
                    L"4",
                    true,
                    false,
                    L"Second spread"},
        SSpreadCase{"a page whose file is missing stays empty", {L"p001", L"p404"}, 2, 2, L"3", L"4", true, false, L""},
        SSpreadCase{"a page name that climbs out of the data tree is not read",
                    {L"..\\Interface\\Note\\p001", L"p002"},
                    1,
                    1,
                    L"1",
                    L"2",
                    false,
                    true,
                    L""},
        SSpreadCase{"a page name with a path is not read", {L"Note/p001"}, 1, 1, L"1", L"2", false, false, L""}));

TEST(JournalPagePath, OnlyPlainNamesBecomeFileNames) {
  EXPECT_EQ(CDnevnik::PagePath(L"p_01"), L"Data\\Interface\\Note\\p_01.xml");
  // One unfit character turns the whole name down: the result is an empty path, not a path with
  // that character removed.
  for (const wchar_t* bad : {L"", L"..", L"a.b", L"a\\b", L"a/b", L"/etc/passwd", L"C:x", L"p 1", L"p\u00e9"})
    EXPECT_EQ(CDnevnik::PagePath(bad), L"") << bad;
}

TEST_F(JournalTest, TurningFadesTheSpreadOutAndTheNextIn) {
  Pages({L"p001", L"p002"});
  OpenFully();
  ASSERT_EQ(PageText(), L"First spread");
  EXPECT_EQ(Frame(0.01f, {L"BRight"}), 0);
  EXPECT_EQ(mJournal->GetTurnDirection(), 1);
  // A second click while the turn runs is ignored.
  Frame(0.02f, {L"BRight"});
  EXPECT_EQ(mJournal->GetSpreadIndex(), 1);
  // The index changes in the middle of a turn. It is still 1 after the 0.02 s frame; this frame
  // moves it to 2, sets the direction back to 0 and leaves the turn value at 0, from which the new
  // spread fades in.
  Frame(0.05f);
  EXPECT_EQ(mJournal->GetSpreadIndex(), 2);
  EXPECT_EQ(mJournal->GetTurnDirection(), 0);
  EXPECT_EQ(PageText(), L"Second spread");
  EXPECT_EQ(LabelText(L"LPageLeft"), L"3");
  EXPECT_FALSE(Enabled(L"BRight"));
  EXPECT_FLOAT_EQ(mJournal->GetTurnValue(), 0.0f);
  Frame(0.1f);
  EXPECT_FLOAT_EQ(mJournal->GetTurnValue(), 1.0f);
  EXPECT_EQ(mCurrentUser.JournalPage, 2);
  // The disabled button does not turn past the last spread.
  Frame(0.01f, {L"BRight"});
  EXPECT_EQ(mJournal->GetTurnDirection(), 0);
  Frame(0.01f, {L"BLeft"});
  Frame(0.1f);
  EXPECT_EQ(mJournal->GetSpreadIndex(), 1);
}

TEST_F(JournalTest, FadesAndClosing) {
  Pages({L"p001"});
  mJournal->Open(nullptr);
  EXPECT_EQ(mJournal->UpdateFade(0.9f), 0);
  EXPECT_EQ(Frame(0.01f, {L"BClose"}), 0);  // no input while opening
  EXPECT_EQ(mJournal->UpdateFade(0.2f), 1);
  EXPECT_EQ(Frame(0.01f, {L"BClose"}), 1);
  // The button only requests the close here. The two UpdateFade calls below add up to 1.1 s, and
  // the second one reports the end.
  EXPECT_EQ(mJournal->GetFadeState(), CDnevnik::FADE_CLOSE_REQUESTED);
  EXPECT_EQ(mJournal->Sounds.back(), L"I_Zakrytie_dnevnika");
  EXPECT_EQ(mJournal->UpdateFade(0.5f), 0);
  EXPECT_EQ(mJournal->UpdateFade(0.6f), 1);
  EXPECT_EQ(mJournal->GetPageForm(), nullptr);  // unloaded with the textures

  // The chapter's close (the panel's button) starts the closing at once.
  OpenFully();
  mEpisodeJournal->Close();
  EXPECT_EQ(Frame(0.01f), 1);
  EXPECT_EQ(mJournal->GetFadeState(), CDnevnik::FADE_CLOSING);
  EXPECT_FLOAT_EQ(mJournal->GetFade(), 1.0f);
}

TEST_F(JournalTest, AnOpenHintBoxBlocksTheButtons) {
  CTestHintBox box;
  box.Open = true;
  mOverlayHintBox = &box;
  Pages({L"p001", L"p002"});
  OpenFully();
  EXPECT_EQ(Frame(0.01f, {L"BClose", L"BRight"}), 0);
  EXPECT_EQ(mJournal->GetTurnDirection(), 0);
  box.Open = false;
  // With the box shut, a non-zero result from its Update still makes the journal read the check
  // box: a set Check turns ShowTips to 0. The click on BClose in that same frame is carried out as
  // well, hence the 1.
  box.Result = 0x80;
  box.Check = true;
  EXPECT_EQ(Frame(0.01f, {L"BClose"}), 1);
  EXPECT_EQ(mCurrentUser.ShowTips, 0);
}

}  // namespace
}  // namespace overlaytest
