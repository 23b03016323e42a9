// The two animation files: the frame cache read to the byte from a file
// written by hand, its damaged forms, its name; the XML export's samples with
// their axis swap, its key tracks, the out-of-range modes and the bounds on
// every count and key.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Objects/MaxAnimReader.h"
#include "qvxcore/Log.h"

namespace {

void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PutI(std::vector<uint8_t>& b, int32_t v) { Put32(b, uint32_t(v)); }
void PutF(std::vector<uint8_t>& b, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Put32(b, u);
}

// Two frames whose fields all differ, then two vertices a frame.
std::vector<uint8_t> HandMadeCache() {
  std::vector<uint8_t> b;
  PutI(b, 2);      // frameCount
  PutI(b, 25);     // frameRate
  PutI(b, 80);     // ticksPerFrame
  PutI(b, 1);      // hasUV
  PutF(b, 0.04f);  // duration
  for (int f = 0; f < 2; ++f) {
    const float k = 100.0f * float(f);
    for (int i = 0; i < 13; ++i) PutF(b, k + float(i + 1));  // position .. alpha
    Put32(b, 0xDEADBEEFu);                                   // the slot: ignored
    PutF(b, k + 0.25f);                                      // U
    PutF(b, k + 0.5f);                                       // V
  }
  PutI(b, 1);  // hasVertices
  PutI(b, 2);  // vertexCount
  for (int i = 0; i < 12; ++i) PutF(b, float(1000 + i));
  return b;
}

TEST(MaxAnimCache, ReadsEveryFieldOfAHandMadeFile) {
  const std::vector<uint8_t> bytes = HandMadeCache();
  ASSERT_EQ(bytes.size(), 20u + 2 * 64 + 4 + 4 + 2 * 2 * 12);
  SMaxAnimData d;
  ASSERT_TRUE(CMaxAnimReader::ReadCache(bytes.data(), bytes.size(), d));
  EXPECT_EQ(d.FrameCount(), 2);
  EXPECT_EQ(d.FrameRate, 25);
  EXPECT_EQ(d.TicksPerFrame, 80);
  EXPECT_EQ(d.HasUV, 1);
  EXPECT_FLOAT_EQ(d.Duration, 0.04f);
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(f);
    const SMaxAnimFrame& fr = d.Frames[size_t(f)];
    const float k = 100.0f * float(f);
    const float* fields[] = {fr.Position, fr.Direction, fr.Up, fr.Scale};
    for (int g = 0; g < 4; ++g)
      for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(fields[g][c], k + float(3 * g + c + 1));
    EXPECT_FLOAT_EQ(fr.Alpha, k + 13.0f);
    EXPECT_EQ(fr.VertexSlot, 1u);  // now: this frame has vertices
    EXPECT_FLOAT_EQ(fr.U, k + 0.25f);
    EXPECT_FLOAT_EQ(fr.V, k + 0.5f);
  }
  EXPECT_EQ(d.HasVertices, 1);
  ASSERT_EQ(d.Vertices[1].size(), 2u);
  EXPECT_FLOAT_EQ(d.Vertices[0][0][0], 1000.0f);
  EXPECT_FLOAT_EQ(d.Vertices[1][1][2], 1011.0f);
}

TEST(MaxAnimCache, RefusesShortAndDamagedFiles) {
  const std::vector<uint8_t> good = HandMadeCache();
  struct SCase {
    const char* what;
    size_t at;  // int32 to overwrite, or the length to cut to
    int32_t value;
    bool cut;
  } cases[] = {
      {"one byte short", good.size() - 1, 0, true},
      {"no hasVertices", 20 + 128, 0, true},
      {"header only", 19, 0, true},
      {"negative frame count", 0, -1, false},
      {"frame count beyond the file", 0, 0x7FFFFFFF, false},
      {"negative vertex count", 20 + 128 + 4, -5, false},
      {"vertex count beyond the file", 20 + 128 + 4, 0x40000000, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> b = good;
    if (c.cut) {
      b.resize(c.at);
    } else {
      for (int i = 0; i < 4; ++i) b[c.at + size_t(i)] = uint8_t(uint32_t(c.value) >> (8 * i));
    }
    SMaxAnimData d;
    EXPECT_FALSE(CMaxAnimReader::ReadCache(b.data(), b.size(), d));
    EXPECT_EQ(d.FrameCount(), 0);
  }
  // No frames and half a flag: the flag is not read past the end.
  std::vector<uint8_t> empty(22, 0);
  SMaxAnimData none;
  EXPECT_FALSE(CMaxAnimReader::ReadCache(empty.data(), empty.size(), none));
  empty.resize(24);
  EXPECT_TRUE(CMaxAnimReader::ReadCache(empty.data(), empty.size(), none));
  EXPECT_EQ(none.FrameCount(), 0);
  // Without vertices the file ends after the flag.
  std::vector<uint8_t> b(good.begin(), good.begin() + 20 + 128);
  PutI(b, 0);
  SMaxAnimData d;
  EXPECT_TRUE(CMaxAnimReader::ReadCache(b.data(), b.size(), d));
  EXPECT_EQ(d.HasVertices, 0);
  EXPECT_EQ(d.Frames[0].VertexSlot, 0u);
}

TEST(MaxAnimCache, NameComesFromTheExportAndTheNode) {
  struct SCase {
    const wchar_t *file, *node, *cache;
  } cases[] = {
      {L"Data\\Animation\\door.xml", L"Box01", L"Data\\Animation\\door.Box01.anim"},
      {L"..\\anim\\x.xml", L"N", L"\\anim\\x.N.anim"},  // leading dots skipped
      {L"Data\\Anim\\door.v2.xml", L"B", L"Data\\Anim\\door.B.anim"},
      {L"Data\\Anim.v2\\door.xml", L"B", L"Data\\Anim.B.anim"},  // the first dot, even in a folder
      {L"noext", L"N", L"noext.N.anim"},
      {L"", L"N", L".N.anim"},
  };
  for (const SCase& c : cases) EXPECT_EQ(CMaxAnimReader::CacheName(c.file, c.node), c.cache) << c.file;
}

// ---- the XML export ------------------------------------------------------------

std::string Sample(float x, float y, float z) {
  // Identity axes as the export writes them (y and z swapped on reading).
  return "<S v=\"1 0 0 1 0 0 0 0 1 " + std::to_string(x) + " " + std::to_string(z) + " " + std::to_string(y) + "\"/>";
}

std::string Export(int samples, const std::string& controllers, const std::string& extraNodes = "",
                   const std::string& info = "<SceneInfo frameRate=\"30\" ticksPerFrame=\"160\"/>",
                   const std::string& parent = "Scene Root") {
  std::string s = "<MaxAnimation>" + info + "<Node name=\"N\" parentNode=\"" + parent + "\"><Samples count=\"" +
                  std::to_string(samples) + "\">";
  for (int i = 0; i < samples; ++i) s += Sample(float(i), 0, 0);
  return s + "</Samples>" + controllers + "</Node>" + extraNodes + "</MaxAnimation>";
}

std::string Track(const std::string& name, const std::vector<std::pair<int, float>>& keys,
                  const std::string& modes = "") {
  std::string s =
      "<Controller name=\"" + name + "\" " + modes + "><Keys count=\"" + std::to_string(keys.size()) + "\">";
  for (const auto& [frame, v] : keys)
    s += "<Key t=\"" + std::to_string(frame * 160) + "\" v=\"" + std::to_string(v) + "\"/>";
  return s + "</Keys></Controller>";
}

class MaxAnimXml : public ::testing::Test {
 protected:
  void SetUp() override { qvxcore::ClearRecentLogEntries(); }
  SMaxAnimData Read(const std::string& xml, const std::vector<SMaxAnimVertex>& rest = {}) {
    SMaxAnimData d;
    EXPECT_TRUE(CMaxAnimReader::ReadXmlText(xml, L"N", rest, d)) << xml;
    return d;
  }
  static std::vector<float> Alphas(const SMaxAnimData& d) {
    std::vector<float> out;
    for (const SMaxAnimFrame& f : d.Frames) out.push_back(f.Alpha);
    return out;
  }
  static bool Warned(const std::wstring& text) { return qvxcore::LogContains(qvxcore::ELogLevel::Warning, text); }
};

TEST_F(MaxAnimXml, SamplesSwapTheAxesAndGiveTheDuration) {
  const SMaxAnimData d = Read(
      "<MaxAnimation><Node name=\"N\"><Samples count=\"5\">"
      "<S v=\"1 2 3 4 5 6 7 8 9 10 11 12\"/><S v=\"1 0 0 0 1 0 0 0 1 0 0 0\"/>"
      "<S v=\"1 0 0 0 1 0 0 0 1 0 0 0\"/><S v=\"1 0 0 0 1 0 0 0 1 0 0 0\"/><S v=\"1 0 0 0 1 0 0 0 1 0 0 0\"/>"
      "</Samples></Node></MaxAnimation>");
  ASSERT_EQ(d.FrameCount(), 5);
  const SMaxAnimFrame& f = d.Frames[0];
  EXPECT_EQ(std::vector<float>(f.Position, f.Position + 3), (std::vector<float>{10, 12, 11}));
  EXPECT_EQ(std::vector<float>(f.Direction, f.Direction + 3), (std::vector<float>{4, 6, 5}));
  EXPECT_EQ(std::vector<float>(f.Up, f.Up + 3), (std::vector<float>{7, 9, 8}));
  EXPECT_EQ(std::vector<float>(f.Scale, f.Scale + 3), (std::vector<float>{1, 1, 1}));
  EXPECT_FLOAT_EQ(f.Alpha, 1.0f);
  EXPECT_FLOAT_EQ(d.Duration, 4.0f / 30.0f);  // defaults: 30 frames a second
  EXPECT_EQ(d.TicksPerFrame, 160);
}

TEST_F(MaxAnimXml, CountsAndDividersFromTheFileAreBounded) {
  // More samples than announced: the extra ones are not read.
  EXPECT_EQ(Read("<MaxAnimation><Node name=\"N\"><Samples count=\"1\">" + Sample(1, 0, 0) + Sample(2, 0, 0) +
                 "</Samples></Node></MaxAnimation>")
                .FrameCount(),
            1);
  // Fewer: the count shrinks to what is there.
  EXPECT_EQ(Read("<MaxAnimation><Node name=\"N\"><Samples count=\"1000000000\">" + Sample(1, 0, 0) +
                 "</Samples></Node></MaxAnimation>")
                .FrameCount(),
            1);
  EXPECT_TRUE(Warned(L"1000000000 samples announced, 1 present"));
  // A short line keeps the frame before it.
  const SMaxAnimData shortLine = Read("<MaxAnimation><Node name=\"N\"><Samples count=\"2\">" + Sample(7, 8, 9) +
                                      "<S v=\"1 2 3\"/></Samples></Node></MaxAnimation>");
  ASSERT_EQ(shortLine.FrameCount(), 2);
  EXPECT_FLOAT_EQ(shortLine.Frames[1].Position[0], 7.0f);
  EXPECT_FLOAT_EQ(shortLine.Frames[1].Position[2], 9.0f);
  EXPECT_TRUE(Warned(L"sample 1 has 3 numbers of 12"));
  // Rates that divide: not positive keeps the default.
  const SMaxAnimData zero = Read(Export(3, Track("Visibility", {{0, 0}, {2, 1}})), {});
  EXPECT_FLOAT_EQ(zero.Frames[1].Alpha, 0.5f);
  const SMaxAnimData noTicks =
      Read(Export(3, Track("Visibility", {{0, 0}, {2, 1}}), "", "<SceneInfo frameRate=\"0\" ticksPerFrame=\"0\"/>"));
  EXPECT_EQ(noTicks.TicksPerFrame, 160);
  EXPECT_EQ(noTicks.FrameRate, 30);
  EXPECT_TRUE(Warned(L"ticksPerFrame is not positive"));
  EXPECT_TRUE(Warned(L"frameRate is not positive"));
  // A missing node leaves no frames; a missing root is a failure.
  SMaxAnimData d;
  EXPECT_TRUE(CMaxAnimReader::ReadXmlText(Export(3, ""), L"Other", {}, d));
  EXPECT_EQ(d.FrameCount(), 0);
  EXPECT_FALSE(CMaxAnimReader::ReadXmlText("not xml <", L"N", {}, d));
}

TEST_F(MaxAnimXml, TracksAreChosenByTheEndOfTheControllerName) {
  const std::string scaleKeys =
      "<Keys count=\"2\"><K t=\"0\" v=\"1 2 3\"/><K t=\"320\" v=\"3 4 5\"/></Keys></Controller>";
  const SMaxAnimData d =
      Read(Export(3, Track("Object Visibility", {{0, 0}, {2, 1}}) + "<Controller name=\"Box X Scale\">" + scaleKeys +
                         "<Controller name=\"Box Object Scale\">" + scaleKeys +
                         Track("Map U Offset", {{0, 0}, {2, 0.5f}}) + Track("Map Foo Offset", {{0, 9}, {2, 9}})));
  ASSERT_EQ(d.FrameCount(), 3);
  EXPECT_FLOAT_EQ(d.Frames[1].Alpha, 0.5f);
  // The Object Scale track, stored (a, c, b); the X Scale one is ignored.
  EXPECT_EQ(std::vector<float>(d.Frames[1].Scale, d.Frames[1].Scale + 3), (std::vector<float>{2, 4, 3}));
  EXPECT_EQ(d.HasUV, 1);
  EXPECT_FLOAT_EQ(d.Frames[2].U, 0.5f);
  EXPECT_FLOAT_EQ(d.Frames[2].V, 0.0f);
}

TEST_F(MaxAnimXml, KeysOutsideTheFramesAreClampedWithAWarning) {
  struct SCase {
    const char* name;
    const wchar_t* warning;
  } cases[] = {{"Visibility", L"AnimKeyAlpha out of range"},
               {"Map U Offset", L"AnimKeyU out of range"},
               {"Map V Offset", L"AnimKeyV out of range"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    qvxcore::ClearRecentLogEntries();
    // t 4800 is frame 30 of a 20-frame animation: it lands on frame 19.
    const SMaxAnimData d = Read(Export(20, Track(c.name, {{0, 0}, {30, 1}})));
    EXPECT_TRUE(Warned(c.warning));
    const float last = std::string(c.name) == "Visibility" ? d.Frames[19].Alpha
                       : c.name[4] == 'U'                  ? d.Frames[19].U
                                                           : d.Frames[19].V;
    EXPECT_FLOAT_EQ(last, 1.0f);
  }
  // A negative key lands on frame 0; two keys on one frame: the later wins.
  qvxcore::ClearRecentLogEntries();
  const SMaxAnimData d =
      Read(Export(5,
                  "<Controller name=\"Visibility\"><Keys><Key t=\"-500\" v=\"0.2\"/><Key t=\"0\" v=\"0.4\"/>"
                  "<Key t=\"640\" v=\"0.8\"/></Keys></Controller>"));
  EXPECT_TRUE(Warned(L"AnimKeyAlpha out of range"));
  EXPECT_FLOAT_EQ(d.Frames[0].Alpha, 0.4f);
  EXPECT_FLOAT_EQ(d.Frames[2].Alpha, 0.6f);
}

TEST_F(MaxAnimXml, OutOfRangeModesOnAThreeKeyTrack) {
  // Keys at frames 6, 8 and 10 with values 0, 2 and 6 in 18 frames: frames
  // 6..10 hold 0 1 2 4 6; the modes fill 0..5 and 11..17.
  const std::vector<std::pair<int, float>> keys = {{6, 0}, {8, 2}, {10, 6}};
  const std::vector<float> inside = {0, 1, 2, 4, 6};
  struct SCase {
    const char* mode;
    std::vector<float> before, after;
  } cases[] = {
      {"constant", {0, 0, 0, 0, 0, 0}, {6, 6, 6, 6, 6, 6, 6}},
      {"oscillate", {2, 4, 6, 4, 2, 1}, {4, 2, 1, 0, 1, 2, 4}},
      {"loop", {4, 0, 1, 2, 4, 6}, {0, 1, 2, 4, 6, 1, 2}},
      {"cycle", {4, 0, 1, 2, 4, 6}, {0, 1, 2, 4, 6, 1, 2}},
      {"linear", {-6, -5, -4, -3, -2, -1}, {8, 10, 12, 14, 16, 18, 20}},
      {"relativeRepeat", {-5, -4, -6, -5, -4, -2}, {6, 7, 8, 10, 12, 7, 8}},
      {"", {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}},  // no mode: the sampled values stay
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string modes =
        *c.mode ? std::string("outOfRangeBefore=\"") + c.mode + "\" outOfRangeAfter=\"" + c.mode + "\"" : "";
    std::vector<float> want = c.before;
    want.insert(want.end(), inside.begin(), inside.end());
    want.insert(want.end(), c.after.begin(), c.after.end());
    const std::vector<float> got = Alphas(Read(Export(18, Track("Visibility", keys, modes))));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "frame " << i;
  }
}

TEST_F(MaxAnimXml, RepeatingModesWithAllKeysOnOneFrameHoldTheValue) {
  for (const char* mode : {"loop", "oscillate", "linear", "relativeRepeat"}) {
    SCOPED_TRACE(mode);
    const std::string modes = std::string("outOfRangeBefore=\"") + mode + "\" outOfRangeAfter=\"" + mode + "\"";
    const std::vector<float> got = Alphas(Read(Export(6, Track("Visibility", {{3, 0.25f}, {3, 0.5f}}, modes))));
    EXPECT_EQ(got, (std::vector<float>{0.25f, 0.25f, 0.25f, 0.5f, 0.5f, 0.5f}));
  }
  // A single key changes nothing.
  EXPECT_EQ(Alphas(Read(Export(3, Track("Visibility", {{1, 0.0f}}, "outOfRangeAfter=\"loop\"")))),
            (std::vector<float>{1, 1, 1}));
}

TEST_F(MaxAnimXml, VertexTracksMoveTheVerticesNearTheirFirstKey) {
  const std::vector<SMaxAnimVertex> rest = {{0, 0, 0}, {10, 0, 0}, {0.5f, 0.5f, 0}};
  const SMaxAnimData d = Read(Export(5,
                                     "<Controller name=\"Mesh Vertex 7\"><Keys count=\"2\">"
                                     "<K t=\"0\" v=\"0 0 0\"/><K t=\"640\" v=\"4 0 8\"/></Keys></Controller>"),
                              rest);
  ASSERT_EQ(d.HasVertices, 1);
  ASSERT_EQ(d.Vertices.size(), 5u);
  EXPECT_EQ(d.Frames[3].VertexSlot, 1u);
  // Vertices 0 and 2 lie within 1 of the first key and follow it, stored (a, c, b).
  EXPECT_EQ(d.Vertices[2][0], (SMaxAnimVertex{2, 4, 0}));
  EXPECT_EQ(d.Vertices[4][2], (SMaxAnimVertex{4, 8, 0}));
  EXPECT_EQ(d.Vertices[4][1], (SMaxAnimVertex{10, 0, 0}));
  // Without a model's vertices the track has nothing to move.
  EXPECT_EQ(Read(Export(5, "<Controller name=\"Mesh Vertex 7\"><Keys><K t=\"0\" v=\"0 0 0\"/></Keys></Controller>"))
                .HasVertices,
            0);
}

TEST_F(MaxAnimXml, AParentsTracksComeAfterTheNodesOwn) {
  const std::string fade = Track("Visibility", {{0, 1}, {2, 0}});
  const std::string parents = "<Node name=\"PA\" parentNode=\"Scene Root\">" + fade + "</Node><Node name=\"Q\">" +
                              fade + "</Node><Node name=\"Scene Root\">" + fade + "</Node>";
  const std::string own = Track("Visibility", {{0, 0}, {2, 1}});
  EXPECT_EQ(Alphas(Read(Export(3, own, parents, "", "PA"))), (std::vector<float>{1, 0.5f, 0}));
  // "Scene Root" and one-letter names are no parents.
  for (const char* none : {"Scene Root", "Q", ""})
    EXPECT_EQ(Alphas(Read(Export(3, own, parents, "", none))), (std::vector<float>{0, 0.5f, 1})) << none;
}

}  // namespace
