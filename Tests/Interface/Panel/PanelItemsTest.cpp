// The inventory: adding, paging, removal, taking and returning; the held
// scene object; the push lists.
#include "PanelTestSupport.h"

namespace {

// The order matters: GiveProfileItems fills the profile from the front, so the tests can tell an
// item's index by its name, such as Lamp at 2, Coin at 3 and Comb at 9.
const wchar_t* const kNames[] = {L"Key",  L"Rope", L"Lamp", L"Coin", L"Ring",
                                 L"Book", L"Cup",  L"Bell", L"Nail", L"Comb"};

// Fills the profile, not the panel: call it before Restart, which builds the inventory from the
// profile. It does not check n, which may be at most 10, the length of kNames.
void GiveProfileItems(int n) {
  for (int i = 0; i < n; ++i) mCurrentUser.Predmets.push_back({kNames[i], i});
}

TEST_F(PanelTest, SceneStartWithTenItemsShowsTheLastSeven) {
  GiveProfileItems(10);
  mPanel->Restart();
  EXPECT_EQ(mPanel->GetInventoryCount(), 10);
  // Seven slots are visible, so ten items put the first visible one at 10 - 7 = 3.
  EXPECT_EQ(mPanel->GetFirstVisibleItem(), 3);
  EXPECT_FLOAT_EQ(mPanel->GetInventoryItem(3).Slot.x, -246.0f);
  // Slots are 82 apart from x = -246: item 9 is in the seventh, at -246 + 492 = 246.
  EXPECT_FLOAT_EQ(mPanel->GetInventoryItem(9).Slot.x, -246.0f + 6 * 82.0f);
  EXPECT_EQ(mPanel->GetInventoryItem(0).State, PIS_PLACED);
}

TEST_F(PanelTest, AddingKeepsOneEntryPerNameAndScrollsToTheNewItem) {
  mPanel->Restart();
  for (int i = 0; i < 7; ++i) mPanel->AddSimpleObject(kNames[i], L"start");
  // Key is already in the list, so the count stays at seven and nothing scrolls.
  mPanel->AddSimpleObject(L"Key", L"start");
  EXPECT_EQ(mPanel->GetInventoryCount(), 7);
  EXPECT_EQ(mPanel->GetFirstVisibleItem(), 0);
  // The eighth item does not fit in seven slots. The list moves on by one, and Bell, at index 7,
  // gets the last slot.
  mPanel->AddSimpleObject(L"Bell", L"start");
  EXPECT_EQ(mPanel->GetFirstVisibleItem(), 1);
  EXPECT_FLOAT_EQ(mPanel->GetInventoryItem(7).Slot.x, -246.0f + 6 * 82.0f);
  // A name the catalogue lacks is refused.
  mPanel->AddSimpleObject(L"Ghost", L"start");
  EXPECT_EQ(mPanel->GetInventoryCount(), 8);
}

TEST_F(PanelTest, PagingMovesBySevenWithinTheList) {
  GiveProfileItems(10);
  mPanel->Restart();
  const struct {
    const wchar_t* button;
    // The first visible index is held between 0 and 10 - 7 = 3: from 3 a step left would give -4
    // and stops at 0, from 0 a step right would give 7 and stops at 3.
    int first;
  } steps[] = {{L"BLeft", 0}, {L"BLeft", 0}, {L"BRight", 3}, {L"BRight", 3}, {L"BLeft", 0}};
  for (const auto& s : steps) {
    Frame(0.0f, {}, {s.button});
    EXPECT_EQ(mPanel->GetFirstVisibleItem(), s.first) << s.button;
  }
  // Outside the inventory mode the arrows do not page.
  mPanel->SetMode(L"minigame", L"tip");
  Frame(0.0f, {}, {L"BRight"});
  Frame(0.0f);
  EXPECT_EQ(mPanel->GetFirstVisibleItem(), 3);  // pressed, then disabled
}

TEST_F(PanelTest, UsingOneOfEightItemsClosesTheGap) {
  GiveProfileItems(8);
  mPanel->Restart();
  ASSERT_EQ(mPanel->GetFirstVisibleItem(), 1);
  // The profile loses the name at once, while the panel keeps the entry as PIS_LEAVING until later
  // frames remove it. Until then the indexes of the items behind it do not change.
  mPanel->DeleteSimpleObject(L"Lamp");
  EXPECT_FALSE(mCurrentUser.HasPredmet(L"Lamp"));
  EXPECT_EQ(mPanel->GetInventoryItem(2).State, PIS_LEAVING);
  // After 0.8 s the entry is gone: Coin moves from index 3 to 2, and with seven items left the
  // first visible one falls from 1 to 0.
  for (int i = 0; i < 4; ++i) Frame(0.2f);
  EXPECT_EQ(mPanel->GetInventoryCount(), 7);
  EXPECT_EQ(mPanel->GetFirstVisibleItem(), 0);
  EXPECT_EQ(mPanel->GetInventoryItem(2).Name, L"Coin");
  EXPECT_FLOAT_EQ(mPanel->GetInventoryItem(2).Slot.x, -246.0f + 2 * 82.0f);
}

TEST_F(PanelTest, ClickingAnItemTakesItOntoTheCursor) {
  GiveProfileItems(2);
  mPanel->Restart();
  PointAtSlot(1);
  // The second argument of Frame lists the mouse buttons clicked in that frame: 0 is the left one,
  // 1 the right one.
  Frame(0.0f, {0});
  EXPECT_EQ(mPanel->GetCursorItemName(), L"Rope");
  EXPECT_TRUE(mEpisode.Ran(L"gpanel_mc_Rope_text"));
  EXPECT_TRUE(mEpisode.Ran(L"gpanel_in_cursor_Rope"));
  EXPECT_EQ(mPanel->GetInventoryItem(1).State, PIS_HELD);
  EXPECT_TRUE(mPanel->IsHeldFromPanel());
  EXPECT_EQ(mPanel->CountSound(L"I_Vzyatie_obekta"), 1);
  // A click on another item's slot does nothing; on its own slot it goes back.
  PointAtSlot(0);
  Frame(0.0f, {0});
  EXPECT_EQ(mPanel->GetCursorItemName(), L"Rope");
  PointAtSlot(1);
  Frame(0.0f, {0});
  EXPECT_TRUE(mPanel->IsCursorEmpty());
  EXPECT_EQ(mPanel->GetInventoryItem(1).State, PIS_FLYING);
  ASSERT_FALSE(mEpisode.Cleared.empty());
  EXPECT_EQ(mEpisode.Cleared.back(), L"Rope");
}

TEST_F(PanelTest, ARefusedCombineActionKeepsTheItemInItsSlot) {
  GiveProfileItems(1);
  mPanel->Restart();
  // The test episode refuses this action. The take stops there, so the action that follows it for
  // an accepted item, gpanel_in_cursor_Key, must not run.
  mEpisode.Refused.insert(L"gpanel_mc_Key_text");
  PointAtSlot(0);
  Frame(0.0f, {0});
  EXPECT_TRUE(mPanel->IsCursorEmpty());
  EXPECT_FALSE(mEpisode.Ran(L"gpanel_in_cursor_Key"));
}

TEST_F(PanelTest, ReturnItemByHow) {
  GiveProfileItems(1);
  const struct {
    int how;
    int state;
  } cases[] = {{1, PIS_FLYING}, {0, PIS_PLACED}, {2, PIS_HELD}};
  // The value passed to ReturnItem picks the state the item is left in: 1 lets it fly back, 0 puts
  // it in its slot at once, 2 leaves it marked as held. The cursor is emptied in all three cases.
  for (const auto& c : cases) {
    // Each case starts from a rebuilt list, as the one before may leave the item flying or held.
    mPanel->Restart();
    mPanel->TakeItem(L"Key");
    ASSERT_TRUE(mPanel->HasCursorItem());
    mPanel->ReturnItem(c.how);
    EXPECT_TRUE(mPanel->IsCursorEmpty()) << c.how;
    EXPECT_EQ(mPanel->GetInventoryItem(0).State, c.state) << c.how;
  }
}

TEST_F(PanelTest, RightClickSendsAnInventoryItemBackWithoutActions) {
  GiveProfileItems(1);
  mPanel->Restart();
  mPanel->TakeItem(L"Key");
  Frame(0.0f);  // the guard frame of the take
  // Drops what was recorded up to now, so that the check below sees the right click alone.
  mEpisode.Actions.clear();
  Frame(0.0f, {1});
  EXPECT_TRUE(mPanel->IsCursorEmpty());
  EXPECT_EQ(mPanel->GetInventoryItem(0).State, PIS_FLYING);
  EXPECT_TRUE(mEpisode.Actions.empty());
  EXPECT_TRUE(mEpisode.Reopened.empty());
}

TEST_F(PanelTest, HeldSceneObjectGoesHomeOnARightClick) {
  mPanel->Restart();
  qvxgame::CStaticObject3D vase(mCore.get());
  // Passing an object makes this a scene object and not an inventory item, so its return runs an
  // action and reopens its place in the episode.
  mPanel->TakeItem(L"vase", &vase);
  EXPECT_FALSE(mPanel->IsHeldFromPanel());
  // Moved only after the take: the return must lead to the place the object had when it was taken,
  // not to where it is now.
  vase.SetPosition3D(200.0f, 0.0f, 100.0f);  // drawn at the cursor meanwhile
  Frame(0.0f, {1});
  EXPECT_TRUE(mPanel->IsCursorEmpty());
  EXPECT_TRUE(mEpisode.Ran(L"a_return_sfind_vase"));
  ASSERT_EQ(mEpisode.Reopened.size(), 1u);
  EXPECT_EQ(mEpisode.Reopened[0], L"sfind:vase");
  EXPECT_EQ(mPanel->GetReturningObject(), &vase);
  // The flight home takes several frames; 0.4 s is enough to end it, and the landing sound plays
  // once.
  for (int i = 0; i < 4; ++i) Frame(0.1f);
  EXPECT_EQ(mPanel->GetReturningObject(), nullptr);
  EXPECT_NEAR(vase.GetPosition3D().x, 0.0f, 1e-3f);  // its home
  EXPECT_EQ(mPanel->CountSound(L"I_Popadanie_obekta"), 1);
}

TEST_F(PanelTest, LeftClickOnItsHomePlaceReturnsASceneObject) {
  mPanel->Restart();
  qvxgame::CStaticObject3D vase(mCore.get());
  mPanel->TakeItem(L"vase", &vase);
  // Read before any frame runs, while the vase is still at its home.
  const qvxmath::Vec3 home = vase.GetPosition3D();
  // The click that took it does not drop it.
  PointAt(home.x + 10.0f, home.z - 10.0f);
  Frame(0.0f, {0});
  EXPECT_EQ(mPanel->GetCursorItemName(), L"vase");
  Frame(0.0f, {0});
  EXPECT_TRUE(mPanel->IsCursorEmpty());
  EXPECT_TRUE(mEpisode.Ran(L"a_return_sfind_vase"));
}

// An inventory item still held when the mode changes is not a scene object:
// a right click must not send it to a "home" place or run its return action.
TEST_F(PanelTest, RightClickAfterAModeChangeLeavesAnInventoryItemAlone) {
  GiveProfileItems(1);
  mPanel->Restart();
  PointAtSlot(0);
  Frame(0.0f, {0});
  ASSERT_EQ(mPanel->GetCursorItemName(), L"Key");
  // Key was taken from its slot by a click and stays on the cursor through the change of mode.
  mPanel->SetMode(L"hog", L"");
  mEpisode.Actions.clear();
  Frame(0.0f, {1});
  EXPECT_EQ(mPanel->GetReturningObject(), nullptr);
  EXPECT_FALSE(mEpisode.Ran(L"a_return_sfind_Key"));
  EXPECT_TRUE(mEpisode.Reopened.empty());
  EXPECT_EQ(mPanel->GetCursorItemName(), L"Key");
  // The item still belongs to the inventory, so ReturnItem can put it back in its slot in the new
  // mode too.
  mPanel->ReturnItem(0);
  EXPECT_EQ(mPanel->GetInventoryItem(0).State, PIS_PLACED);
}

TEST_F(PanelTest, PushListCountsUsedEntries) {
  mPanel->Restart();
  mPanel->SetMode(L"hpush", L"");
  // The second Rope adds no entry, so four calls make three.
  for (const wchar_t* name : {L"Key", L"Rope", L"Lamp", L"Rope"}) mPanel->AddHogPushPredmet(name);
  EXPECT_EQ(mPanel->GetHogPushCount(), 3);
  // Slots in this list are 56 apart: the third is at -252 + 112 = -140.
  EXPECT_FLOAT_EQ(mPanel->GetHogPushItem(2).Slot.x, -252.0f + 2 * 56.0f);
  mPanel->DeleteSimpleObject(L"Rope");
  Frame(0.1f);
  EXPECT_EQ(mPanel->GetHogPushCount(), 3);  // kept, counted as used
  EXPECT_EQ(mPanel->GetHogPushItem(1).State, PIS_USED);
  // The delete actions run for the entries not used, such as Key, as well as for the used Rope.
  mPanel->RunHogPushDeleteActions();
  EXPECT_TRUE(mEpisode.Ran(L"del_hpush_Rope"));
  EXPECT_TRUE(mEpisode.Ran(L"del_hpush_Key"));
}

// The list takes four entries and ignores the fifth, Ring. Unlike the first push list, it drops a
// deleted entry, and those behind it move up: Rope takes index 0 and the first slot.
TEST_F(PanelTest, SecondPushListHoldsFourAndClosesGaps) {
  mPanel->Restart();
  for (const wchar_t* name : {L"Key", L"Rope", L"Lamp", L"Coin", L"Ring"})
    mPanel->AddHog2PushPredmet(name, 0, qvxmath::Vec3());
  EXPECT_EQ(mPanel->GetHog2PushCount(), 4);
  EXPECT_TRUE(mPanel->IsHog2PushItem(L"Coin"));
  EXPECT_FALSE(mPanel->IsHog2PushItem(L"Ring"));
  mPanel->SetMode(L"hog2", L"h");
  mPanel->DeleteSimpleObject(L"Key");
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_EQ(mPanel->GetHog2PushCount(), 3);
  EXPECT_EQ(mPanel->GetHog2PushItem(0).Name, L"Rope");
  EXPECT_FLOAT_EQ(mPanel->GetHog2PushItem(0).Slot.x, -226.0f);
}

TEST_F(PanelTest, ItemPositionScrollsTheItemIntoView) {
  GiveProfileItems(10);
  mPanel->Restart();
  // Asking for a position can change what is shown: Key, at index 0, is out of view while the list
  // starts at 3, so it scrolls back to 0 and the position is that of the first slot.
  const qvxmath::Vec3 p = mPanel->GetItemPosition(L"Key", 1);
  EXPECT_EQ(mPanel->GetFirstVisibleItem(), 0);
  EXPECT_FLOAT_EQ(p.x, -246.0f);
  EXPECT_FLOAT_EQ(p.z, -340.0f + mPanel->GetTopOffset());
  // Comb, at index 9, comes into view in the last slot, which makes the first visible index 9 - 6
  // = 3.
  mPanel->GetItemPosition(L"Comb", 1);
  EXPECT_EQ(mPanel->GetFirstVisibleItem(), 3);
}

}  // namespace
