/*
 * Checks how action scripts in XML become groups of steps, conditions and branches, and how their
 * keywords and steps compare. Most parser tests wrap a short script in ParseActions, which loads
 * it into a map by group name, and then look up a group and read its fields in script order. The
 * keyword tables, the step's Clear and Matches, and the branch names are tested directly, without
 * XML. Where bad input matters, a log capture is created before parsing, because the parser
 * reports errors through the log and goes on with the rest.
 */
#include "Logic/ActionParser.h"

#include <gtest/gtest.h>

#include <string>

#include "LogicTestSupport.h"

namespace {

using logictest::CLogCapture;

// Parses "<Back><Actions>" + body + "</Actions></Back>" into a group map.
SActionGroupMap ParseActions(const std::string& body) {
  TiXmlDocument doc;
  // EXPECT and not ASSERT, since ASSERT needs a function that returns void. After a parse failure
  // the test therefore runs on with whatever was read.
  EXPECT_TRUE(doc.Parse("<Back><Actions>" + body + "</Actions></Back>"));
  SActionGroupMap groups;
  // The document dies when this function returns, so the groups must hold their own copies of the
  // text.
  LoadSadanieActions(doc.RootElement(), groups, L"test.xml", true);
  return groups;
}

const SActionGroup* Group(const SActionGroupMap& groups, const std::wstring& name) {
  // find is used instead of the index operator, which would add an empty group for a missing name.
  // The pointer stays good only while the map lives and keeps that entry.
  auto it = groups.find(name);
  return it == groups.end() ? nullptr : &it->second;
}

TEST(ActionKeywords, TablesIgnoreCaseAndMapOtherWordsToUnknown) {
  struct SCase {
    int32_t (*lookup)(std::wstring_view);
    const wchar_t* word;
    int32_t code;
  };
  // Several words may share one code: Run, Start and Play all give 4. Verbs and types have
  // separate tables for actions and conditions, so Run is unknown as a condition. Words must match
  // whole: a missing letter or a trailing space is enough to make one unknown.
  const SCase cases[] = {
      {GetActionVerb, L"Visible", 0},
      {GetActionVerb, L"RUN", 4},
      {GetActionVerb, L"start", 4},
      {GetActionVerb, L"Play", 4},
      {GetActionVerb, L"visiblemask", 7},
      {GetActionVerb, L"Render2D", 10},
      {GetActionVerb, L"Sinhronize", 14},
      {GetActionVerb, L"LoadTexture", 15},
      {GetActionVerb, L"if", kUnknownKeyword},
      {GetActionVerb, L"Visibl", kUnknownKeyword},
      {GetActionVerb, L"", kUnknownKeyword},
      {GetActionType, L"ObjTri", 0},
      {GetActionType, L"obj", 1},
      {GetActionType, L"SADANIE_COMPLEX", 3},
      {GetActionType, L"ActionE", 14},
      {GetActionType, L"Musik", 28},
      {GetActionType, L"Music", 36},
      {GetActionType, L"Sadanie_complex_kusok", 38},
      {GetActionType, L"Hint", 44},
      {GetActionType, L"Obj ", kUnknownKeyword},
      {GetConditionVerb, L"Visible", 0},
      {GetConditionVerb, L"nodelete", 6},
      {GetConditionVerb, L"CountRestKus", 8},
      {GetConditionVerb, L"RefNoQual", 13},
      {GetConditionVerb, L"Run", kUnknownKeyword},
      {GetConditionType, L"ObjTri", 0},
      {GetConditionType, L"predmet", 5},
      {GetConditionType, L"Level", kUnknownKeyword},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.lookup(c.word), c.code) << std::wstring(c.word);
  // As a signed number this is negative, so it cannot collide with the table codes, which count up
  // from 0.
  EXPECT_EQ(kUnknownKeyword, static_cast<int32_t>(0xff000000u));
}

TEST(ActionStep, ClearResetsEveryField) {
  SActionStep s;
  EXPECT_EQ(s.Verb, kUnknownKeyword);
  EXPECT_EQ(s.Type, kUnknownKeyword);
  s.Verb = 1;
  s.par3 = L"x";
  s.par_i4 = 5;
  s.par_f2 = 1.5f;
  s.Delay = 2;
  s.time = 3;
  s.TimeRange = 4;
  s.key_tips = L"k";
  s.Clear();
  EXPECT_EQ(s.Verb, kUnknownKeyword);
  EXPECT_TRUE(s.par3.empty() && s.key_tips.empty());
  EXPECT_EQ(s.par_i4, 0);
  EXPECT_EQ(s.par_f2, 0.0f);
  // The three values set above are all positive, so the sum is 0 only if each of them was cleared.
  EXPECT_EQ(s.Delay + s.time + s.TimeRange, 0.0f);
}

TEST(ActionStep, MatchesComparesOnlyTheMaskedFields) {
  struct SCase {
    uint32_t bit;
    void (*change)(SActionStep&);
  };
  // Each row pairs one mask bit with a change to the single field that the bit should cover. The
  // lambdas capture nothing, so they convert to plain function pointers.
  const SCase cases[] = {
      {0x1, [](SActionStep& s) { s.Verb = 2; }},         {0x2, [](SActionStep& s) { s.Type = 2; }},
      {0x4, [](SActionStep& s) { s.par1 = L"A"; }},      {0x8, [](SActionStep& s) { s.par2 = L"B"; }},
      {0x10, [](SActionStep& s) { s.par3 = L"C"; }},     {0x20, [](SActionStep& s) { s.par4 = L"D"; }},
      {0x40, [](SActionStep& s) { s.par_i1 = 9; }},      {0x80, [](SActionStep& s) { s.par_i2 = 9; }},
      {0x100, [](SActionStep& s) { s.par_i3 = 9; }},     {0x200, [](SActionStep& s) { s.par_i4 = 9; }},
      {0x400, [](SActionStep& s) { s.par_f1 = 9; }},     {0x800, [](SActionStep& s) { s.par_f2 = 9; }},
      {0x1000, [](SActionStep& s) { s.par_f3 = 9; }},    {0x2000, [](SActionStep& s) { s.time = 9; }},
      {0x4000, [](SActionStep& s) { s.TimeRange = 9; }}, {0x8000, [](SActionStep& s) { s.key_tips = L"K"; }},
  };
  SActionStep base;
  base.Verb = 1;
  base.Type = 1;
  base.par1 = L"a";
  base.par2 = L"b";
  base.par3 = L"c";
  base.par4 = L"d";
  base.key_tips = L"k";
  for (const SCase& c : cases) {
    SActionStep other = base;
    c.change(other);
    // The two checks together tie a bit to its field. For 0x4, par1 differs, so the mask 0x4
    // fails, while 0xFFFB, which is all the other bits, still matches.
    EXPECT_FALSE(base.Matches(other, c.bit)) << std::hex << c.bit;
    EXPECT_TRUE(base.Matches(other, 0xFFFFu & ~c.bit)) << std::hex << c.bit;
  }
  SActionStep delayed = base;
  delayed.Delay = 5;
  // Delay has no bit of its own, so steps that differ only there match even under the full mask.
  EXPECT_TRUE(base.Matches(delayed, 0xFFFF));
  SActionStep unlike;
  // An empty mask compares nothing, so even a fresh step with unknown verb and type matches.
  EXPECT_TRUE(base.Matches(unlike, 0));
  // String fields compare case included.
  SActionStep upper = base;
  upper.par1 = L"A";
  EXPECT_FALSE(base.Matches(upper, ASF_PAR1));
}

TEST(ActionStep, BranchNamesStopAtFifteen) {
  // The index counts from 0 and the suffix from 1. Indexes above 14 all get the suffix 15, so
  // those branches share one name.
  EXPECT_EQ(ActionBranchName(L"a_x", 0), L"a_x_if1");
  EXPECT_EQ(ActionBranchName(L"a_x", 14), L"a_x_if15");
  EXPECT_EQ(ActionBranchName(L"a_x", 20), L"a_x_if15");
}

TEST(ActionParser, StepAttributesDefaultsAndClamps) {
  // Attribute names are read in either case, as are tags and type words. The last three steps try
  // the time rules: TimeRange is time2 - time when time2 is above 0, and 0 otherwise.
  const SActionGroupMap groups = ParseActions(
      "<Action Name='a'>"
      "  <Visible Type='Obj'/>"
      "  <RUN type='obj' PAR1='p1' par2='p2' par3='p3' par4='p4' par_i1='1' par_i2='-2' par_i3='3' par_i4='4'"
      "       par_f1='0.5' par_f2='-1.25' par_f3='3' time='1' time2='3' key_tips='tip'/>"
      "  <Play Type='Sound' time='-2'/>"
      "  <Start Type='Rolik' time='1' time2='0.5'/>"
      "  <Stop Type='Music' time='2' time2='-1'/>"
      "</Action>");
  const SActionGroup* g = Group(groups, L"a");
  ASSERT_NE(g, nullptr);
  // Neither attribute is given here, so both show their default of 1.
  EXPECT_EQ(g->Ref, 1);
  EXPECT_EQ(g->Ret, 1);
  // ASSERT, because the lines below index the steps and would read past the end if one were
  // missing.
  ASSERT_EQ(g->Steps.size(), 5u);

  const SActionStep& plain = g->Steps[0];
  EXPECT_EQ(plain.Verb, AV_VISIBLE);
  EXPECT_EQ(plain.Type, AT_OBJ);
  EXPECT_TRUE(plain.par1.empty() && plain.key_tips.empty());
  EXPECT_EQ(plain.par_i1, 0);
  EXPECT_EQ(plain.time, 0.0f);
  EXPECT_EQ(plain.TimeRange, 0.0f);

  const SActionStep& full = g->Steps[1];
  EXPECT_EQ(full.Verb, AV_RUN);
  EXPECT_EQ(full.Type, AT_OBJ);
  EXPECT_EQ(full.par1, L"p1");
  EXPECT_EQ(full.par4, L"p4");
  EXPECT_EQ(full.par_i2, -2);
  EXPECT_EQ(full.par_i4, 4);
  EXPECT_EQ(full.par_f1, 0.5f);
  EXPECT_EQ(full.par_f2, -1.25f);
  EXPECT_EQ(full.par_f3, 3.0f);
  EXPECT_EQ(full.time, 1.0f);
  // time2 3 minus time 1. The range is stored as a length, not as an end point.
  EXPECT_EQ(full.TimeRange, 2.0f);
  EXPECT_EQ(full.key_tips, L"tip");
  // The time attribute goes into time alone; Delay is left at 0 by the parser.
  EXPECT_EQ(full.Delay, 0.0f);

  EXPECT_EQ(g->Steps[2].time, 0.0f);        // a negative delay reads as 0
  EXPECT_EQ(g->Steps[3].TimeRange, -0.5f);  // time2 below time
  EXPECT_EQ(g->Steps[4].TimeRange, 0.0f);   // time2 not above 0
  EXPECT_EQ(g->Steps[4].Type, AT_MUSIC);
}

TEST(ActionParser, GroupRefRetAndWhichGroupsAreKept) {
  // A Ref below 1 is raised to 1, while Ret is taken as written. A group with no steps and no
  // branches is kept only if its Ret is 0, since such a group still changes the outcome from the
  // default of 1. A branch alone is enough to keep a group.
  const SActionGroupMap groups = ParseActions(
      "<Action Name='ref0' Ref='0'><Open Type='Obj'/></Action>"
      "<Action Name='refneg' Ref='-4' Ret='7'><Open Type='Obj'/></Action>"
      "<Action Name='ref3' Ref='3'><Open Type='Obj'/></Action>"
      "<Action Name='empty_ret0' Ret='0'/>"
      "<Action Name='empty_ret1' Ret='1'/>"
      "<Action Name='empty'/>"
      "<Action Name='only_if'><if><Visible Type='Obj' par1='x'/></if></Action>"
      "<Action Name='Case'><Open Type='Obj'/></Action>"
      "<Action Name='case'><Close Type='Obj'/></Action>"
      "<Action Name='twice'><Open Type='Obj' par1='first'/></Action>"
      "<Action Name='twice'><Open Type='Obj' par1='second'/></Action>"
      "<Action><Open Type='Obj'/></Action>");
  struct SCase {
    const wchar_t* name;
    bool kept;
    int ref;
    int ret;
  };
  // For the dropped groups the ref and ret columns are fillers; the loop leaves before comparing
  // them.
  const SCase cases[] = {
      {L"ref0", true, 1, 1},       {L"refneg", true, 1, 7},      {L"ref3", true, 3, 1},
      {L"empty_ret0", true, 1, 0}, {L"empty_ret1", false, 0, 0}, {L"empty", false, 0, 0},
      {L"only_if", true, 1, 1},    {L"Case", true, 1, 1},        {L"case", true, 1, 1},
  };
  for (const SCase& c : cases) {
    const SActionGroup* g = Group(groups, c.name);
    ASSERT_EQ(g != nullptr, c.kept) << std::wstring(c.name);
    if (!g) continue;
    EXPECT_EQ(g->Name, c.name);
    EXPECT_EQ(g->Ref, c.ref);
    EXPECT_EQ(g->Ret, c.ret);
  }
  // Group names are case-sensitive, unlike tags and attributes, so these two stay apart.
  EXPECT_EQ(Group(groups, L"Case")->Steps[0].Verb, AV_OPEN);
  EXPECT_EQ(Group(groups, L"case")->Steps[0].Verb, AV_CLOSE);
  // When a name is repeated the first group wins and the later one is ignored.
  EXPECT_EQ(Group(groups, L"twice")->Steps[0].par1, L"first");
  // The eight are the seven kept rows of the table plus the single group named twice. The action
  // without a name adds nothing.
  EXPECT_EQ(groups.size(), 8u);
}

TEST(ActionParser, UnknownTagsAndTypesAreLoggedAndSkipped) {
  CLogCapture log;
  const SActionGroupMap groups = ParseActions(
      "<Action Name='a'>"
      "  <Visibl Type='Obj'/>"
      "  <Open/>"
      "  <Open Type='Nothing'/>"
      "  <Delete Type='Predmet' par1='kept'/>"
      "</Action>"
      "<Action Ref='2'/>");
  const SActionGroup* g = Group(groups, L"a");
  ASSERT_NE(g, nullptr);
  // A bad step costs only itself: the valid one after it is still read, and the group survives.
  ASSERT_EQ(g->Steps.size(), 1u);
  EXPECT_EQ(g->Steps[0].par1, L"kept");
  EXPECT_TRUE(log.Contains("Invalid action name"));
  EXPECT_TRUE(log.Contains("No find Type action"));
  EXPECT_TRUE(log.Contains("Invalid action type = Nothing file test.xml"));
  EXPECT_TRUE(log.Contains("LoadSadanieActions. No find attribute Name for teg Action."));
  // One error for each fault: the unknown tag, the missing Type, the unknown Type and the missing
  // Name.
  EXPECT_EQ(log.Errors(), 4);
}

TEST(ActionParser, BranchesConditionsAndNestedSteps) {
  CLogCapture log;
  // The first branch mixes good and bad entries to show which are dropped. The next two lack a
  // usable condition, and the last has a condition but no steps.
  const SActionGroupMap groups = ParseActions(
      "<Action Name='g'>"
      "  <Run Type='Action' par1='before'/>"
      "  <IF Ret='3'>"
      "    <NoVisible Type='ObjTri' par1='c1' par2='c2' par3='c3' par4='c4' par_i1='6'/>"
      "    <Visibl Type='Obj'/>"
      "    <RefQual/>"
      "    <Open Type='Level'/>"
      "    <actions><Open Type='Obj' par1='s1'/><Bogus Type='Obj' par1='s2'/><Open par1='no_type'/>"
      "             <Open Type='Wrong'/></actions>"
      "    <Actions><Close Type='Region' par1='s3'/></Actions>"
      "  </IF>"
      "  <if><Actions><Open Type='Obj'/></Actions></if>"
      "  <if><Visible Type='Level'/><Actions><Open Type='Obj'/></Actions></if>"
      "  <if><Exist Type='Predmet' par1='key'/></if>"
      "</Action>");
  const SActionGroup* g = Group(groups, L"g");
  ASSERT_NE(g, nullptr);
  // Steps inside a branch stay with the branch, so the group itself holds only the Run step.
  ASSERT_EQ(g->Steps.size(), 1u);
  ASSERT_EQ(g->Ifs.size(), 2u);  // the branch without conditions and the one with only a bad type are dropped

  const SActionIf& first = g->Ifs[0];
  EXPECT_EQ(first.Ret, 3);
  // Four conditions go in and three remain. An unknown tag or an absent Type is kept with the
  // unknown code, but a Type that is present and not recognised drops the condition.
  ASSERT_EQ(first.Conditions.size(), 3u);
  EXPECT_EQ(first.Conditions[0].Verb, CV_NO_VISIBLE);
  EXPECT_EQ(first.Conditions[0].Type, CT_OBJ_TRI);
  EXPECT_EQ(first.Conditions[0].par1, L"c1");
  EXPECT_EQ(first.Conditions[0].par4, L"c4");
  EXPECT_EQ(first.Conditions[0].par_i1, 6);
  EXPECT_EQ(first.Conditions[1].Verb, kUnknownKeyword);  // unknown condition tag kept
  EXPECT_EQ(first.Conditions[1].Type, CT_OBJ);
  EXPECT_EQ(first.Conditions[2].Verb, CV_REF_QUAL);
  EXPECT_EQ(first.Conditions[2].Type, kUnknownKeyword);  // no Type
  // Five steps go in over two Actions blocks. Those with a missing or unknown Type are dropped,
  // but the unknown tag stays, whereas the same mistake directly under an Action loses the step.
  ASSERT_EQ(first.Steps.size(), 3u);
  EXPECT_EQ(first.Steps[0].par1, L"s1");
  EXPECT_EQ(first.Steps[1].par1, L"s2");
  EXPECT_EQ(first.Steps[1].Verb, kUnknownKeyword);  // unknown nested tag kept
  EXPECT_EQ(first.Steps[2].par1, L"s3");            // a second Actions adds to the branch

  const SActionIf& last = g->Ifs[1];
  // Without the attribute a branch returns 0, while a group defaults to 1.
  EXPECT_EQ(last.Ret, 0);
  ASSERT_EQ(last.Conditions.size(), 1u);
  EXPECT_EQ(last.Conditions[0].Verb, CV_EXIST);
  // Conditions alone keep a branch, since it can still decide the return value.
  EXPECT_TRUE(last.Steps.empty());

  EXPECT_TRUE(log.Contains("Invalid action if type = Level file test.xml"));
  EXPECT_TRUE(log.Contains("Invalid action type = Wrong file test.xml"));
  EXPECT_TRUE(log.Contains("No find Type action"));
}

TEST(ActionParser, ClearDecidesWhetherTheMapIsEmptiedFirst) {
  TiXmlDocument doc;
  ASSERT_TRUE(doc.Parse("<E><actions><action name='new'><Open Type='Obj'/></action></actions></E>"));
  SActionGroupMap groups;
  // This entry comes from no file, so its presence afterwards shows whether the map was emptied.
  groups[L"old"].Name = L"old";
  // With false the new group joins the old one. With true the old one goes first, and one group is
  // left.
  LoadSadanieActions(doc.RootElement(), groups, L"f", false);
  EXPECT_EQ(groups.size(), 2u);
  LoadSadanieActions(doc.RootElement(), groups, L"f", true);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups.begin()->first, L"new");

  TiXmlDocument none;
  ASSERT_TRUE(none.Parse("<E/>"));
  // The map is emptied even when the element has no Actions child, so groups from an earlier load
  // do not linger.
  LoadSadanieActions(none.RootElement(), groups, L"f", true);
  EXPECT_TRUE(groups.empty());
}

}  // namespace
