/*
 * Checks the XML layer from parsed text to loaded files: lookups by exact or case-blind name,
 * walks over sibling elements, number conversion, and failures with their log entries. The lookup
 * and number tests parse the same small level text, so its child order and attribute spellings are
 * part of what they expect. The iteration and failure tests build their own input, and the disk
 * tests load by relative path from a temporary folder. Each test parses into its own document,
 * whose elements are reached through raw pointers and so are used only while it is in scope.
 */
#include <gtest/gtest.h>

#include "Support/TestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"

namespace {

// Child order matters: tests index these elements as 0 to 3, with Sound at 2. The tag and
// attribute spellings differ on purpose, and the Count values cover a plain number, a number with
// trailing letters and no number at all.
const char* kLevel = R"(<?xml version="1.0" encoding="utf-8"?>
<Level Name="Back_1">
  <Object NameModel="Door" Tag="portal" X="12.5" Count="3"/>
  <object nameModel="Key" tag="free" Count="-7abc"/>
  <Sound Name="AS_Wind">Wind &amp; rain</Sound>
  <OBJECT NameModel="Лампа" Count="x"/>
</Level>)";

TEST(Xml, LookupsWithAndWithoutCase) {
  TiXmlDocument doc;
  ASSERT_TRUE(doc.Parse(kLevel));
  TiXmlElement* root = doc.RootElement();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Value(), "Level");

  // Exact lookups see only the exact spelling; the Upper forms see all three.
  EXPECT_NE(root->FirstChildElement("Object"), nullptr);
  // Index 3 shows that the exact lookup passed over both "Object" and "object" instead of stopping
  // at the first near match.
  EXPECT_EQ(root->FirstChildElement("OBJECT"), root->ChildElements()[3].get());
  EXPECT_EQ(root->FirstChildElement("SOUND"), nullptr);
  EXPECT_NE(root->FirstChildElementUpper(L"SOUND"), nullptr);

  std::vector<std::wstring> names;
  // A null previous element starts the walk; passing the last result back moves it on until null
  // ends it.
  for (const TiXmlElement* e = root->IterateChildrenElementUpper(L"object", nullptr); e;
       e = root->IterateChildrenElementUpper(L"object", e)) {
    const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(L"NAMEMODEL");
    ASSERT_NE(a, nullptr);
    names.push_back(a->ValueUtf8());
  }
  // Document order is required, and the Cyrillic name must come out of the UTF-8 text as wide
  // characters.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Door", L"Key", L"Лампа"}));

  const TiXmlElement* second = root->ChildElements()[1].get();
  EXPECT_EQ(second->GetAttributeSet().Find("NameModel"), nullptr);
  EXPECT_NE(second->GetAttributeSet().FindUpper("NameModel"), nullptr);

  int count = 0;
  for (const TiXmlElement* e = root->IterateChildrenElement(nullptr); e; e = root->IterateChildrenElement(e)) ++count;
  // Without a name filter Sound counts too: three objects and one sound.
  EXPECT_EQ(count, 4);
  EXPECT_EQ(root->FirstChildElementUpper("sound")->GetTextW(), L"Wind & rain");
}

// Each step goes on from the element given: siblings in order, the nested
// children of the same index apart, and an element of another parent ends
// the walk instead of picking up somewhere else.
TEST(Xml, IterationGoesOnFromTheGivenChildOnly) {
  std::string text = "<Root>";
  // Each round adds two children to the root, Item and Other, while the inner Item sits one level
  // lower. A walk that descended would meet "inner" where a number is expected.
  for (int i = 0; i < 300; ++i) text += "<Item N=\"" + std::to_string(i) + "\"><Item N=\"inner\"/></Item><Other/>";
  text += "</Root>";
  TiXmlDocument doc;
  ASSERT_TRUE(doc.Parse(text.c_str()));
  TiXmlElement* root = doc.RootElement();
  int expected = 0;
  for (const TiXmlElement* e = root->IterateChildrenElement("Item", nullptr); e;
       e = root->IterateChildrenElement("Item", e))
    EXPECT_EQ(std::string(e->Attribute("N")), std::to_string(expected++));
  EXPECT_EQ(expected, 300);
  int all = 0;
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) ++all;
  // 300 Item and 300 Other elements; the 300 inner ones are not siblings of these.
  EXPECT_EQ(all, 600);

  const TiXmlElement* first = root->FirstChildElement("Item");
  // Both first and inner are child 0 of their own parents, so a position alone cannot tell them
  // apart.
  const TiXmlElement* inner = first->FirstChildElement("Item");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(first->IterateChildrenElement(inner), nullptr);  // the inner item has no sibling
  EXPECT_EQ(root->IterateChildrenElement(inner), nullptr);   // not a child of the root
  EXPECT_EQ(root->IterateChildrenElement("Item", inner), nullptr);
  EXPECT_EQ(inner->NextSiblingElement(), nullptr);
}

TEST(Xml, NumbersAreReadAsTheCLibraryReadsThem) {
  TiXmlDocument doc;
  ASSERT_TRUE(doc.Parse(kLevel));
  const auto& kids = doc.RootElement()->ChildElements();
  EXPECT_EQ(kids[0]->GetAttributeSet().FindUpper("count")->IntValue(), 3);
  EXPECT_FLOAT_EQ(kids[0]->GetAttributeSet().FindUpper("x")->FloatValue(), 12.5f);
  // "-7abc" gives its leading number, -7, while "x" below has no digits and gives 0 rather than an
  // error.
  EXPECT_EQ(kids[1]->GetAttributeSet().FindUpper("count")->IntValue(), -7);
  EXPECT_EQ(kids[3]->GetAttributeSet().FindUpper("count")->IntValue(), 0);
  EXPECT_FLOAT_EQ(kids[3]->GetAttributeSet().FindUpper("count")->FloatValue(), 0.0f);
}

TEST(Xml, MalformedAndMissingFilesFailAndAreLogged) {
  std::string deep;
  // The tags balance, so only the nesting depth can make this text fail.
  for (int i = 0; i < 1000; ++i) deep += "<a>";
  for (int i = 0; i < 1000; ++i) deep += "</a>";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"unclosed element", "<Level><Object></Level>"}, {"not xml at all", "\x01\x02 not xml"},
      {"attribute without value", "<a b=></a>"},       {"empty text", ""},
      {"nested deeper than any data file", deep},
  };
  for (const auto& [label, text] : cases) {
    TiXmlDocument doc;
    // Either a false result or a missing root passes here; the next check demands a null root in
    // both cases.
    EXPECT_FALSE(doc.Parse(text, L"bad.xml") && doc.RootElement()) << label;
    EXPECT_EQ(doc.RootElement(), nullptr) << label;
  }

  TiXmlDocument broken;
  ASSERT_FALSE(broken.Parse("<Level>\n<Object>\n</Level>", L"Back_9.xml"));
  // Rows count from 1: Object opens on row 2 and the mismatched closing tag stands on row 3.
  EXPECT_EQ(broken.ErrorRow(), 3);
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Back_9.xml is malformed"));

  testsupport::CTempDir dir("xml");
  testsupport::CCurrentDirGuard cwd(dir.Path());
  TiXmlDocument missing(L"Data\\Level\\Nope.xml");
  EXPECT_FALSE(missing.LoadFile());
  EXPECT_TRUE(qvxcore::LogContains(qvxcore::ELogLevel::Error, L"Data\\Level\\Nope.xml"));
}

TEST(Xml, LoadsFromDiskWithBackslashesAndAnyCase) {
  testsupport::CTempDir dir("xmldisk");
  // All three parts of this path differ in case from the one requested below, so folders as well
  // as the file name must be matched without case.
  testsupport::WriteFile(dir / "Data/Level/Back_1.XML", kLevel);
  testsupport::CCurrentDirGuard cwd(dir.Path());
  TiXmlDocument doc(L"data\\level\\back_1.xml");
  ASSERT_TRUE(doc.LoadFile());
  EXPECT_EQ(doc.RootElement()->Value(), "Level");
}

}  // namespace
