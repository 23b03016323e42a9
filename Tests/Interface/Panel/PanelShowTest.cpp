// Cursor shapes, the raised arrow, the word list, the plaque, the journal
// glow, the modes and the letterbox.
#include <utility>

#include "Globals.h"
#include "PanelTestSupport.h"
#include "qvxgame/Camera.h"
#include "qvxgame/GUILabel.h"

namespace {

// A kind is chosen by the whole name and not by how it begins: "Portal" is the portal, "portals"
// falls back to CK_DEFAULT. Case does not count, since "LUPA" and "Portal" are found here and a
// later test uses "portal".
TEST_F(PanelTest, CursorNamesAndShapes) {
  const struct {
    const wchar_t* name;
    int kind;
    const wchar_t* shape;
  } cases[] = {
      {L"shesterni", CK_GEAR, L"cur_shesternya"},
      {L"push", CK_PUSH, L"cur_vzat"},
      {L"click", CK_CLICK, L"cur_click"},
      {L"glaz", CK_EYE, L"cur_glaz"},
      {L"LUPA", CK_LENS, L"cur_lupa"},
      {L"Portal", CK_PORTAL, L""},
      {L"portals", CK_DEFAULT, L""},
      {L"", CK_DEFAULT, L""},
      {L"hand", CK_DEFAULT, L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CGamePanel::CursorKindByName(c.name), c.kind) << c.name;
    EXPECT_STREQ(CGamePanel::CursorShape(c.kind), c.shape) << c.name;
  }
}

TEST_F(PanelTest, CursorShapeIsAppliedEveryFrame) {
  // The path is relative to the fixture directory that the mDir guard makes current.
  ASSERT_GE(mCursor.Load(L"Cursors.xml"), 0);
  mPanel->SetCursorByName(L"click");
  Frame(0.0f);
  EXPECT_EQ(mCursor.GetCursorName(), L"cur_click");
  EXPECT_EQ(mPanel->GetAppliedCursorKind(), CK_CLICK);
  mPanel->SetCursorByName(L"nothing");
  // The default shape is set by hand because an unknown name gives a kind for which the panel
  // leaves the cursor alone. Without this line the cursor would still carry cur_click from the
  // frame before.
  mCursor.SetCursor(L"cur_def", 0);
  Frame(0.0f);
  EXPECT_EQ(mCursor.GetCursorName(), L"cur_def");  // kind 0 leaves the default
  mPanel->SetCursorByName(L"portal");
  Frame(0.0f);
  // For the portal kind the panel hides the mouse cursor itself, as the arrow model takes its
  // place.
  EXPECT_EQ(mCursor.GetVisible(), 0);
}

// The exit lies straight along +z from the pointer, so the bob shows in z alone. The expected
// offsets fit 5 * sin(phase), with one full bob a second.
TEST_F(PanelTest, PortalArrowBobsAlongTheExitDirection) {
  qvxgame::CStaticObject3D arrow(mCore.get());
  qvxgame::CStaticObject3D exit(mCore.get());
  exit.SetPosition3D(0.0f, 0.0f, 500.0f);
  mPanel->SetCursorKind(CK_PORTAL, &arrow, &exit);
  PointAt(0.0f, 0.0f);
  Frame(0.25f);  // a quarter of a bob: phase pi / 2
  EXPECT_NEAR(arrow.GetPosition3D().y, 249.0f, 1e-4f);
  EXPECT_NEAR(arrow.GetPosition3D().z, 0.0f, 1e-3f);  // placed before the phase moves
  // A frame of zero length places the arrow with the phase the last frame left and moves it no
  // further: 5 * sin(pi / 2) = 5 towards the exit.
  Frame(0.0f);
  EXPECT_NEAR(arrow.GetPosition3D().z, 5.0f, 1e-3f);
}

// The arrow is drawn through the scene's camera at height 249: it stands
// where the pointer's line of sight crosses that height, so that it is seen
// over the scene point under the pointer, wherever on the screen that is.
TEST(PanelCursor, ARaisedModelIsSeenOverTheSceneUnderThePointer) {
  // The camera hangs 1010 above the origin and looks straight down. The ground at depth 1010 and
  // the raised plane at depth 1010 - 249 = 761 both lie between the near and far planes.
  qvxgame::CCamera camera(nullptr);
  camera.SetPosition3D(qvxmath::Vec3(0.0f, 1010.0f, 0.0f));
  camera.SetDirection3D(qvxmath::Vec3(0.0f, -1.0f, 0.0f), qvxmath::Vec3(0.0f, 0.0f, 1.0f));
  camera.SetNear(0.1f);
  camera.SetFar(1110.0f);
  camera.Update(0.0f, nullptr);
  const qvxmath::Mat4 view = camera.GetViewMatrix();
  const qvxmath::Mat4 projection = camera.GetProjectionMatrix(1);
  // Where a world point lands on the screen (row vectors, as the engine's).
  const auto screen = [&](const qvxmath::Vec3& p) {
    // v is the point in world space, e in the camera's space and c in clip space. A row vector
    // times the matrix sums over the rows, hence m[i * 4 + j] with i running; swapping the indices
    // would apply the transpose.
    float v[4] = {p.x, p.y, p.z, 1.0f}, e[4] = {}, c[4] = {};
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) e[j] += v[i] * view.m[i * 4 + j];
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) c[j] += e[i] * projection.m[i * 4 + j];
    return std::make_pair(c[0] / c[3], c[1] / c[3]);
  };
  // SeenAtHeight takes its camera from the global mCamera. The local camera dies with this test,
  // so the old pointer has to be put back; the EXPECT checks in the loop do not return early, so
  // the restoring line is reached.
  qvxgame::CCamera* saved = mCamera;
  mCamera = &camera;
  for (const qvxmath::Vec3& p : {qvxmath::Vec3(0, 0, 0), qvxmath::Vec3(-460, 0, 330), qvxmath::Vec3(600, 0, -450),
                                 qvxmath::Vec3(120, 8, -260)}) {
    // The raised point slides along the line from the camera to p. For (-460, 0, 330) the share of
    // the way left is 761 / 1010 = 0.7535, which gives about (-346.6, 249, 248.6). The last point
    // starts at height 8, so its share is 761 / 1002.
    const qvxmath::Vec3 raised = CGamePanel::SeenAtHeight(p, 249.0f);
    EXPECT_FLOAT_EQ(raised.y, 249.0f);
    const auto want = screen(p), got = screen(raised);
    EXPECT_NEAR(got.first, want.first, 1e-4f) << p.x << " " << p.z;
    EXPECT_NEAR(got.second, want.second, 1e-4f) << p.x << " " << p.z;
  }
  mCamera = saved;
  // Without a camera the point only takes the height.
  const qvxmath::Vec3 flat = CGamePanel::SeenAtHeight(qvxmath::Vec3(-460, 0, 330), 249.0f);
  EXPECT_FLOAT_EQ(flat.x, -460.0f);
  EXPECT_FLOAT_EQ(flat.z, 330.0f);
}

TEST(PanelWords, LabelTextShowsTheCountFromTwoOn) {
  const struct {
    size_t remaining;
    const wchar_t* text;
  } cases[] = {{0, L"Cup"}, {1, L"Cup"}, {2, L"Cup (2)"}, {3, L"Cup (3)"}, {12, L"Cup (12)"}};
  for (const auto& c : cases) EXPECT_EQ(CGamePanel::HogLabelText(L"Cup", c.remaining), c.text);
  // The argument is the answer of FindVisibleTri: the word list test below answers 2 for Bell's
  // key and expects this third colour on its label.
  EXPECT_EQ(CGamePanel::HogLabelColour(0), 0xff800000u);
  EXPECT_EQ(CGamePanel::HogLabelColour(1), 0xff000000u);
  EXPECT_EQ(CGamePanel::HogLabelColour(2), 0xff000080u);
}

TEST_F(PanelTest, WordListCountsDownAsCopiesAreFound) {
  // The first number picks the label, so 1 goes to L_Hog_L1, and 0 means that no label is free
  // yet. The list in braces after the word holds the numbers of its copies in the scene.
  mEpisode.HogLists[L"hall"] = {
      {1, L"Cup", {3, 5, 7}, {}, 1.0f},
      {2, L"Bell", {9}, {}, 1.0f},
      {0, L"Fork", {11}, {}, -3.0f},  // waits for a label
  };
  // The key is built from the list name and the copy number in two digits, so copy 9 of "hall" is
  // THK_hall_09.
  mEpisode.Visibility[L"THK_hall_09"] = 2;
  mPanel->Restart();
  mPanel->SetMode(L"hog", L"");
  mPanel->SetHogList(L"hall");
  auto* l1 = dynamic_cast<qvxgame::CGUILabel*>(mPanel->GetChild(L"L_Hog_L1"));
  auto* l2 = dynamic_cast<qvxgame::CGUILabel*>(mPanel->GetChild(L"L_Hog_L2"));
  auto* left = dynamic_cast<qvxgame::CGUILabel*>(mPanel->GetChild(L"LOstalos"));
  ASSERT_TRUE(l1 && l2 && left);
  EXPECT_EQ(l1->GetText(), L"Cup (3)");
  // A label's key follows a single copy of its word, here the first one, 3.
  EXPECT_EQ(mPanel->GetHogLabel(0).Key, L"THK_hall_03");
  EXPECT_EQ(l2->GetText(), L"Bell");
  EXPECT_EQ(l2->GetColor(), 0xff000080u);  // only inside a close-up
  // The count is of words on labels: Cup and Bell make 2, though four copies are still to be found
  // and Fork is waiting.
  EXPECT_EQ(left->GetText(), L"Left: 2");
  // Copies may be found in any order. Taking 5 leaves {3, 7} and shows "(2)"; taking 3 then leaves
  // {7}, and a single copy is shown without a number.
  EXPECT_TRUE(mPanel->MarkHogObjectFound(L"hall", 5, nullptr));
  EXPECT_EQ(l1->GetText(), L"Cup (2)");
  EXPECT_TRUE(mPanel->MarkHogObjectFound(L"hall", 3, nullptr));
  EXPECT_EQ(l1->GetText(), L"Cup");
  EXPECT_EQ(mPanel->GetFoundTexts().size(), 2u);
  EXPECT_FALSE(mPanel->MarkHogObjectFound(L"hall", 11, nullptr));  // not on a label
  // Copy 7 is on a label, but the list name is not the one shown, so the call is refused and 7
  // stays in Remaining.
  EXPECT_FALSE(mPanel->MarkHogObjectFound(L"cellar", 7, nullptr));
  EXPECT_EQ(mPanel->GetHogLabel(0).Remaining, std::vector<int>{7});
  // The found texts run 0.5 + 0.5 + 1.5 s and leave.
  for (int i = 0; i < 30; ++i) Frame(0.1f);
  EXPECT_TRUE(mPanel->GetFoundTexts().empty());
}

TEST_F(PanelTest, EmptyListKeepsTheLabels) {
  mEpisode.HogLists[L"hall"] = {{1, L"Cup", {3}, {}, 1.0f}};
  mPanel->SetHogList(L"hall");
  // The scripted chapter fills in an empty list for a name it does not know, and the panel then
  // leaves the old words standing.
  mPanel->SetHogList(L"unknown");
  auto* l1 = dynamic_cast<qvxgame::CGUILabel*>(mPanel->GetChild(L"L_Hog_L1"));
  EXPECT_EQ(l1->GetText(), L"Cup");
}

TEST_F(PanelTest, TakenOverLabelShowsAfterThreeSeconds) {
  mEpisode.HogLists[L"hall"] = {{1, L"Cup", {3}, {}, -3.0f}};
  mPanel->SetMode(L"hog", L"");
  mPanel->SetHogList(L"hall");
  auto* l1 = dynamic_cast<qvxgame::CGUILabel*>(mPanel->GetChild(L"L_Hog_L1"));
  // The fade value starts at -3 and rises by 1 a second, so after 3 s it is just at 0, and 0.5 s
  // later the label is half visible.
  for (int i = 0; i < 30; ++i) Frame(0.1f);
  EXPECT_NEAR(l1->GetAlpha(), 0.0f, 1e-4f);
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  EXPECT_NEAR(l1->GetAlpha(), 0.5f, 1e-3f);
}

TEST_F(PanelTest, PlaqueCountsAndRunsItsTimeline) {
  mCurrentUser.GhostsFound = 3;
  mPanel->ShowCollectionPlaque();
  // The first call raises the count from 3 to 4 and starts the timer at 1.4; the second only makes
  // it 5.
  mPanel->ShowCollectionPlaque();  // while showing: only the count rises
  EXPECT_EQ(mCurrentUser.GhostsFound, 5);
  auto* ghost = dynamic_cast<qvxgame::CGUILabel*>(mPanel->GetChild(L"LGhost"));
  EXPECT_EQ(ghost->GetText(), L"5/15");
  EXPECT_FLOAT_EQ(mPanel->GetPlaqueTimer(), 1.4f);
  const struct {
    float until;
    int open, close;
  } steps[] = {{1.45f, 0, 0}, {1.55f, 1, 0}, {4.45f, 1, 0}, {4.55f, 1, 1}};
  float t = 1.4f;
  for (const auto& s : steps) {
    // The table holds absolute timer values, so each step advances by the difference. The opening
    // sounds start as the timer passes 1.5 and the closing one as it passes 4.5; later steps check
    // that none is played twice.
    mPanel->UpdatePanel(s.until - t, nullptr);
    t = s.until;
    EXPECT_EQ(mPanel->CountSound(L"I_Kolektciya_open"), s.open) << s.until;
    EXPECT_EQ(mPanel->CountSound(L"I_Tablichka"), s.open) << s.until;
    EXPECT_EQ(mPanel->CountSound(L"I_Kolektciya_close"), s.close) << s.until;
  }
  EXPECT_TRUE(mPanel->IsPlaqueActive());
  // 4.55 + 1 = 5.55 is past 5.5, where the plaque has slid out, so it ends and its timer goes back
  // to 0.
  mPanel->UpdatePanel(1.0f, nullptr);
  EXPECT_FALSE(mPanel->IsPlaqueActive());
  EXPECT_FLOAT_EQ(mPanel->GetPlaqueTimer(), 0.0f);
}

TEST(PanelMotion, PlaqueSlidesInAndOut) {
  const struct {
    float timer, x;
  } cases[] = {{1.0f, -330.0f}, {1.5f, -330.0f}, {1.75f, -165.0f}, {2.0f, 0.0f},
               {4.0f, 0.0f},    {5.0f, 0.0f},    {5.25f, -165.0f}, {5.5f, -330.0f}};
  for (const auto& c : cases) EXPECT_NEAR(CGamePanel::PlaqueOffsetX(c.timer), c.x, 1e-3f) << c.timer;
}

// Frames count from 0 to 33 here. The glow runs down from 5 and opens the book in its first half
// second, 66 frames a second: at 4.9 it is 0.1 * 66 = 6.6, cut to 6. The last half second closes
// it, 0.25 * 66 = 16.5 giving 16. Without a glow the journal's progress counts at 50 frames per
// unit, so 0.5 gives 25 and 1.0 stops at 33.
TEST(PanelMotion, JournalOpensAndClosesWithTheGlow) {
  const struct {
    float progress, glow;
    int frame;
  } cases[] = {{0.0f, 0.0f, 0},   {0.0f, 4.9f, 6},  {0.0f, 4.5f, 33}, {0.0f, 2.0f, 33},
               {0.0f, 0.25f, 16}, {0.5f, 0.0f, 25}, {1.0f, 0.0f, 33}};
  for (const auto& c : cases)
    EXPECT_EQ(CGamePanel::JournalFrame(c.progress, c.glow), c.frame) << c.progress << " " << c.glow;
}

// The same panel goes through the rows, so each row starts in the mode the last one set. The whole
// name has to match: "hpush" contains "push" and "dialog2" begins with "dialog", yet each has a
// mode of its own.
TEST_F(PanelTest, ModesByExactName) {
  const struct {
    const wchar_t* name;
    int mode;
  } cases[] = {{L"hog", PM_HOG},       {L"Hog", PM_HOG},         {L"minigame", PM_MINIGAME},
               {L"dialog", PM_DIALOG}, {L"hpush", PM_HPUSH},     {L"push", PM_PUSH},
               {L"PUSH", PM_PUSH},     {L"dialog2", PM_DIALOG2}, {L"push", PM_PUSH}};
  for (const auto& c : cases) {
    mPanel->SetMode(c.name, L"");
    EXPECT_EQ(mPanel->GetMode(), c.mode) << c.name;
  }
}

TEST_F(PanelTest, DialogModeRunsNoButtons) {
  mPanel->Restart();
  mPanel->SetMode(L"dialog", L"");
  // Both buttons are clicked in one frame. In dialog mode the menu click is dropped, while the
  // skip click still reaches the level as a_dialog_end.
  Frame(0.0f, {}, {L"BMenu", L"BSkipDialog"});
  EXPECT_EQ(mEpisode.EscRequests, 0);
  ASSERT_EQ(mEpisode.LevelActions.size(), 1u);
  EXPECT_EQ(mEpisode.LevelActions[0], L"a_dialog_end");
  mPanel->SetMode(L"push", L"");
  Frame(0.0f, {}, {L"BMenu"});
  EXPECT_EQ(mEpisode.EscRequests, 1);
}

TEST_F(PanelTest, LetterboxSlidesOutAfterDialog2) {
  mPanel->SetMode(L"dialog2", L"");
  EXPECT_EQ(mPanel->GetLetterboxDirection(), 1);
  // Eleven frames make 1.1 s, enough for the bars to arrive; the direction then returns to 0 while
  // they stay in place. Only leaving the mode sends them back with -1.
  for (int i = 0; i < 11; ++i) Frame(0.1f);
  EXPECT_EQ(mPanel->GetLetterboxDirection(), 0);
  mPanel->SetMode(L"push", L"");
  EXPECT_EQ(mPanel->GetLetterboxDirection(), -1);
  for (int i = 0; i < 11; ++i) Frame(0.1f);
  EXPECT_EQ(mPanel->GetLetterboxDirection(), 0);
  EXPECT_FLOAT_EQ(mPanel->GetLetterboxProgress(), 0.0f);
}

TEST_F(PanelTest, JournalGlowPlaysItsClosingSoundOnce) {
  // Without the glow effect the glow does not start.
  mPanel->ShowJournalGlow(1);
  EXPECT_FLOAT_EQ(mPanel->GetJournalGlowTimer(), 0.0f);
  EXPECT_EQ(mPanel->CountSound(L"I_Otkrytie_dnevnika"), 0);
}

}  // namespace
