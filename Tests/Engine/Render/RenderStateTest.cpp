/*
 * Drives CRenderSystem the way the game does, with Direct3D 9 style numbers and calls, and checks
 * what arrives at a recording device. State set through the render system is translated into a
 * backend DrawState when something is drawn, so a test sets its state, draws, and then reads
 * rec.Last(). The later tests cover settings read from XML, vertex buffers, meshes, lost devices
 * and display modes, and the length of the records. Each test builds its own SRecording and so
 * starts from the default states; the list behind GetRecordedDraws is shared and has to be cleared
 * by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "RenderTestSupport.h"

using kest::backend::BlendFactor;
using kest::backend::CompareFunc;
using kest::backend::CullMode;
using kest::backend::PrimitiveType;
using kest::backend::StageArg;
using kest::backend::StageOp;
using qvxcore::CRenderSystem;
using rendertest::SRecording;
using rendertest::SVertexDT;

namespace {

// State can be inspected only on a recorded draw, so the tests call this after changing something.
// Two strip triangles use the quad's four vertices. A failed ASSERT in here leaves only this
// helper, not the test that called it.
void DrawQuad(CRenderSystem& r) {
  auto q = rendertest::Quad(-10, -10, 10, 10, 0x80FFFFFF);
  r.SetDeclaration(r.GetDeclarationID(L"XYZDiffuseTex1"));
  ASSERT_EQ(r.DrawPrimitiveUP(qvxcore::PT_TRIANGLESTRIP, 2, q.data(), sizeof(SVertexDT)), 0);
}

}  // namespace

TEST(RenderStates, DefaultsAreTheDeviceDefaults) {
  SRecording rec;
  DrawQuad(rec.render);
  const auto& s = rec.Last().state;
  EXPECT_FALSE(s.blend);
  EXPECT_EQ(s.srcBlend, BlendFactor::One);
  EXPECT_EQ(s.destBlend, BlendFactor::Zero);
  EXPECT_TRUE(s.depthTest);
  EXPECT_EQ(s.depthFunc, CompareFunc::LessEqual);
  EXPECT_EQ(s.cull, CullMode::CounterClockwise);
  EXPECT_TRUE(s.lighting);
  EXPECT_EQ(s.stage[0].colorOp, StageOp::Modulate);
  // By default the alpha takes its first argument alone while the colour multiplies two, so a draw
  // that wants texture and vertex alpha multiplied has to ask for it.
  EXPECT_EQ(s.stage[0].alphaOp, StageOp::SelectArg1);
  EXPECT_EQ(s.stage[1].colorOp, StageOp::Disable);
}

TEST(RenderStates, RenderStateNumbersTranslate) {
  // A render state number with its raw value, and a check of the one field it should reach in the
  // backend state.
  struct SCase {
    int state;
    uint32_t value;
    const char* what;
    bool (*check)(const kest::backend::DrawState&);
  };
  // The numbers are those of the Direct3D 9 render states. Most values pick an enumerator, such as
  // 5 for SrcAlpha, but byte values are scaled to the range 0 to 1: the reference 0x80 becomes 128
  // / 255, about 0.502, and an ambient byte of 0xFE becomes 254 / 255, about 0.996.
  const SCase cases[] = {
      {27, 1, "blend on", [](const kest::backend::DrawState& s) { return s.blend; }},
      {19, 5, "src alpha", [](const kest::backend::DrawState& s) { return s.srcBlend == BlendFactor::SrcAlpha; }},
      {20, 6, "inv src alpha",
       [](const kest::backend::DrawState& s) { return s.destBlend == BlendFactor::InvSrcAlpha; }},
      {20, 2, "dest one", [](const kest::backend::DrawState& s) { return s.destBlend == BlendFactor::One; }},
      {22, 1, "cull none", [](const kest::backend::DrawState& s) { return s.cull == CullMode::None; }},
      {22, 2, "cull cw", [](const kest::backend::DrawState& s) { return s.cull == CullMode::Clockwise; }},
      {7, 0, "z off", [](const kest::backend::DrawState& s) { return !s.depthTest; }},
      {14, 0, "z write off", [](const kest::backend::DrawState& s) { return !s.depthWrite; }},
      {23, 8, "z always", [](const kest::backend::DrawState& s) { return s.depthFunc == CompareFunc::Always; }},
      {15, 1, "alpha test", [](const kest::backend::DrawState& s) { return s.alphaTest; }},
      {25, 7, "alpha >=", [](const kest::backend::DrawState& s) { return s.alphaFunc == CompareFunc::GreaterEqual; }},
      {24, 0x80, "alpha ref",
       [](const kest::backend::DrawState& s) { return std::abs(s.alphaRef - 128 / 255.0f) < 1e-6; }},
      {137, 0, "lighting off", [](const kest::backend::DrawState& s) { return !s.lighting; }},
      {139, 0xFEFEFEFE, "ambient",
       [](const kest::backend::DrawState& s) { return std::abs(s.ambient[0] - 254 / 255.0f) < 1e-6; }},
      {60, 0x40FF0000, "texture factor",
       [](const kest::backend::DrawState& s) { return s.textureFactor == 0x40FF0000; }},
      {168, 0, "colour writes off", [](const kest::backend::DrawState& s) { return !s.colorWrite; }},
  };
  for (const SCase& c : cases) {
    // A new render system for each case, so a check can't pass on a state left by an earlier one.
    SRecording rec;
    rec.render.SetRenderState(c.state, c.value);
    DrawQuad(rec.render);
    EXPECT_TRUE(c.check(rec.Last().state)) << c.what;
  }
}

TEST(RenderStates, StageStatesTextureTransformsAndCoordinateSources) {
  SRecording rec;
  CRenderSystem& r = rec.render;
  // The arguments are the stage, the state's number and its value; each comment beside a call
  // names the value.
  r.SetTextureStageState(0, 1, 2);             // colour: select arg 1
  r.SetTextureStageState(0, 2, 0);             // diffuse
  r.SetTextureStageState(1, 1, 7);             // add
  // The high bits choose where the coordinates come from and the low bits hold a coordinate set,
  // so the two have to be separated.
  r.SetTextureStageState(1, 11, 0x20000 | 1);  // camera-space position
  r.SetTextureStageState(0, 24, 2);            // two coordinates through the transform
  // Vectors are rows here, so a two-component coordinate is moved by the third row, elements 8 and
  // 9: u = 0.5 becomes 0.75 and v = 0.5 becomes 1.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0.25f, 0.5f, 1, 0, 0, 0, 0, 1};
  r.SetTransform(qvxcore::TS_TEXTURE0, m);
  r.SetSamplerState(0, 1, 3);  // clamp u
  DrawQuad(r);
  const auto& s = rec.Last().state;
  EXPECT_EQ(s.stage[0].colorOp, StageOp::SelectArg1);
  EXPECT_EQ(s.stage[0].colorArg1, StageArg::Diffuse);
  EXPECT_EQ(s.stage[1].colorOp, StageOp::Add);
  EXPECT_TRUE(s.stage[1].texCoordCameraPos);
  EXPECT_EQ(s.stage[0].transformCount, 2);
  // Only stage 0 was given a transform count; stage 1 must not pick it up.
  EXPECT_EQ(s.stage[1].transformCount, 0);
  EXPECT_FLOAT_EQ(s.stage[0].texMatrix[8], 0.25f);
  EXPECT_FLOAT_EQ(s.stage[0].texMatrix[9], 0.5f);
  EXPECT_TRUE(s.stage[0].clampU);
  EXPECT_FALSE(s.stage[0].clampV);

  // A disabled first stage ends the cascade whatever the second says.
  r.SetTextureStageState(0, 1, 1);
  // Stage 1 was set to Add above and not changed since, so the Disable must come from the
  // translation at draw time.
  DrawQuad(r);
  EXPECT_EQ(rec.Last().state.stage[1].colorOp, StageOp::Disable);
}

TEST(RenderStates, TransformsMaterialAndLightReachTheDraw) {
  SRecording rec;
  CRenderSystem& r = rec.render;
  // A scale of 2 on the diagonal and a move by 5, 6, 7 in the last row. The memcmp below shows
  // that the matrix arrives as given, not transposed.
  float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
  r.SetTransform(qvxcore::TS_WORLD, world);
  qvxcore::SMaterial mat;
  mat.Diffuse = {0.5f, 0.25f, 1, 0.75f};
  r.SetMaterial(mat);
  qvxcore::SLight light;
  light.Direction = {0, -1, 0};
  light.Diffuse = {1, 1, 1, 1};
  r.SetLight(0, light);
  r.LightEnable(0, 1);
  DrawQuad(r);
  const auto& s = rec.Last().state;
  EXPECT_EQ(std::memcmp(s.world, world, sizeof world), 0);
  EXPECT_FLOAT_EQ(s.materialDiffuse[3], 0.75f);
  EXPECT_TRUE(s.lightOn);
  EXPECT_FLOAT_EQ(s.lightDir[1], -1.0f);

  // The 2D identity puts the orthographic 2D camera in place.
  r.Set2DOrthoInfo(1280, 960);
  r.SetTransformIdentityWorld2D();
  DrawQuad(r);
  const auto& t = rec.Last().state;
  // The move by 5 from the world matrix above is gone.
  EXPECT_FLOAT_EQ(t.world[12], 0.0f);
  EXPECT_FLOAT_EQ(t.proj[0], 2.0f / 1280);
  EXPECT_FLOAT_EQ(t.proj[5], 2.0f / 960);
  // A point at (x, 0, z) lands at x / 640, z / 480 on the screen.
  float p[4] = {640, 0, 480, 1}, v[4] = {}, c[4] = {};
  for (int col = 0; col < 4; ++col)
    for (int k = 0; k < 4; ++k) v[col] += p[k] * t.view[k * 4 + col];
  for (int col = 0; col < 4; ++col)
    for (int k = 0; k < 4; ++k) c[col] += v[k] * t.proj[k * 4 + col];
  EXPECT_NEAR(c[0] / c[3], 1.0f, 1e-5);
  EXPECT_NEAR(c[1] / c[3], 1.0f, 1e-5);
  // The depth must lie strictly between the near and the far plane, or 2D drawing would be clipped
  // away.
  EXPECT_GT(c[2], 0.0f);
  EXPECT_LT(c[2], 1.0f);
}

TEST(RenderSetings, LoadBindAndLookUp) {
  SRecording rec;
  CRenderSystem& r = rec.render;
  // The text mixes the accepted spellings: names with and without their D3D prefix, TRUE beside 0,
  // and a flag joined to an index. It also holds three entries that must be refused: an unknown
  // state, a stage 7, and a setting without a name.
  const char* xml = R"(<RenderSetings>
    <Seting Name="MT_TEXTURE_ALPHA_LOGO">
      <State Name="ALPHABLENDENABLE" Value="TRUE"/>
      <State Name="SRCBLEND" Value="SRCALPHA"/>
      <State Name="D3DRS_DESTBLEND" Value="D3DBLEND_INVSRCALPHA"/>
      <State Name="ZENABLE" Value="0"/>
      <State Name="LIGHTING" Value="FALSE"/>
      <State Name="CULLMODE" Value="NONE"/>
      <Stage Index="0" Name="COLOROP" Value="MODULATE"/>
      <Stage Index="0" Name="ALPHAOP" Value="MODULATE"/>
      <Stage Index="1" Name="TEXCOORDINDEX" Value="CAMERASPACEPOSITION|1"/>
      <Sampler Index="0" Name="ADDRESSV" Value="CLAMP"/>
      <State Name="NOSUCHSTATE" Value="1"/>
      <Stage Index="7" Name="COLOROP" Value="ADD"/>
    </Seting>
    <Seting Name="MT_PARTICLE"><State Name="DESTBLEND" Value="ONE"/></Seting>
    <Seting><State Name="ZENABLE" Value="1"/></Seting>
  </RenderSetings>)";
  // Compared as a difference, so warnings logged earlier don't matter.
  int warnings = rendertest::Warnings();
  // Two of the three settings count. The bad entries inside the first one are skipped on their own
  // and don't cost the setting its good ones.
  EXPECT_EQ(r.GetRenderSetingsManager().LoadSetingsFromText(xml, L"BaseSetings.xml"), 2);
  EXPECT_EQ(rendertest::Warnings(), warnings + 3) << "unknown state, bad stage, nameless setting";

  // Asks in lower case for a name written in upper case, so the lookup must ignore case.
  int id = r.GetRenderSetingID(L"mt_texture_alpha_logo");
  ASSERT_GE(id, 0);
  // Ids follow the order of loading from 0, which the bind of id 0 further down relies on.
  EXPECT_EQ(r.GetRenderSetingID(L"MT_PARTICLE"), 1);
  EXPECT_EQ(r.GetRenderSetingID(L"MT_NONE"), -1);
  // Ids outside the loaded range give a negative result; with two settings loaded only 0 and 1 are
  // valid.
  EXPECT_LT(r.BindRenderSeting(-1, 1, 0, 1), 0);
  EXPECT_LT(r.BindRenderSeting(99, 1, 0, 1), 0);

  // The last argument decides whether the stage entries are applied too; the second half of the
  // test passes 0 there.
  EXPECT_EQ(r.BindRenderSeting(id, 1, 0, 1), 0);
  DrawQuad(r);
  const auto& s = rec.Last().state;
  EXPECT_TRUE(s.blend);
  EXPECT_EQ(s.srcBlend, BlendFactor::SrcAlpha);
  EXPECT_EQ(s.destBlend, BlendFactor::InvSrcAlpha);
  EXPECT_FALSE(s.depthTest);
  EXPECT_FALSE(s.lighting);
  EXPECT_EQ(s.cull, CullMode::None);
  EXPECT_EQ(s.stage[0].alphaOp, StageOp::Modulate);
  EXPECT_TRUE(s.stage[1].texCoordCameraPos);
  EXPECT_TRUE(s.stage[0].clampV);

  // Binding only the render states leaves the stages alone.
  SRecording other;
  other.render.GetRenderSetingsManager().LoadSetingsFromText(xml, L"x");
  other.render.BindRenderSeting(0, 1, 0, 0);
  DrawQuad(other.render);
  EXPECT_TRUE(other.Last().state.blend);
  // The setting asks for Modulate, so finding the default SelectArg1 shows that its stage entries
  // were not applied.
  EXPECT_EQ(other.Last().state.stage[0].alphaOp, StageOp::SelectArg1);
}

TEST(RenderSetings, MissingOrDamagedFilesFailCleanly) {
  SRecording rec;
  int errors = rendertest::Errors();
  EXPECT_LT(rec.render.LoadSetingsFromXml(L"no/such/BaseSetings.xml"), 0);
  // The text ends in the middle of a tag, so the parser can't complete the document.
  EXPECT_LT(rec.render.GetRenderSetingsManager().LoadSetingsFromText("<RenderSetings><Seting", L"bad.xml"), 0);
  EXPECT_GE(rendertest::Errors(), errors + 2);
  // A failed load leaves no half-read setting behind.
  EXPECT_EQ(rec.render.GetRenderSetingsManager().Count(), 0);
}

TEST(Drawing, DeclarationsAndUserPointerDraws) {
  SRecording rec;
  CRenderSystem& r = rec.render;
  // Position takes 12 bytes, a colour 4 and one pair of texture coordinates 8: 0x142 has all
  // three, 24 bytes, and 0x102 lacks the colour, 20 bytes.
  EXPECT_EQ(qvxcore::FvfStride(0x142), 24);
  EXPECT_EQ(qvxcore::FvfStride(0x102), 20);
  EXPECT_EQ(r.GetDeclarationID(L"NoSuchDeclaration"), -1);
  ASSERT_GE(r.GetDeclarationID(L"XYZTex1"), 0);

  auto q = rendertest::Quad(-100, -50, 100, 50, 0x7FFFFFFF);
  r.SetDeclaration(r.GetDeclarationID(L"XYZDiffuseTex1"));
  ASSERT_EQ(r.DrawPrimitiveUP(qvxcore::PT_TRIANGLESTRIP, 2, q.data(), 24), 0);
  const auto& d = rec.Last();
  EXPECT_EQ(d.type, PrimitiveType::TriangleStrip);
  EXPECT_EQ(d.vertexCount, 4);
  EXPECT_EQ(d.FirstAlpha(), 0x7F);
  EXPECT_TRUE(d.state.vertexHasColor);
  // The quad lies in the x-z plane in strip order, so vertex 1 is at the right x and vertex 2 at
  // the far z.
  EXPECT_FLOAT_EQ(d.vertices[1].pos[0], 100.0f);
  EXPECT_FLOAT_EQ(d.vertices[2].pos[2], 50.0f);
  EXPECT_FLOAT_EQ(d.vertices[3].uv[0], 1.0f);

  // "XYZTex1": 20-byte vertices without colour draw white.
  struct {
    float x, y, z, u, v;
  } tex1[3] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 1, 0, 1}};
  r.SetDeclaration(r.GetDeclarationID(L"XYZTex1"));
  ASSERT_EQ(r.DrawPrimitiveUP(qvxcore::PT_TRIANGLELIST, 1, tex1, 20), 0);
  // The missing colour is filled with opaque white, which leaves a texture unchanged when
  // multiplied with it; vertexHasColor still reports that the vertices brought none.
  EXPECT_EQ(rec.Last().vertices[2].color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(rec.Last().vertices[2].uv[1], 1.0f);
  EXPECT_FALSE(rec.Last().state.vertexHasColor);

  // The calls below must be refused before they reach the device, so the number of its draws may
  // not grow.
  size_t before = rec.device->Draws().size();
  EXPECT_LT(r.DrawPrimitiveUP(qvxcore::PT_TRIANGLELIST, 1, tex1, 12), 0) << "stride smaller than the vertex";
  EXPECT_LT(r.DrawPrimitiveUP(qvxcore::PT_TRIANGLELIST, 0, tex1, 20), 0);
  EXPECT_LT(r.DrawPrimitiveUP(99, 1, tex1, 20), 0);
  EXPECT_LT(r.DrawPrimitiveUP(qvxcore::PT_TRIANGLELIST, 1, nullptr, 20), 0);
  EXPECT_EQ(rec.device->Draws().size(), before);
}

TEST(Drawing, VertexBuffersLockAndDraw) {
  SRecording rec;
  CRenderSystem& r = rec.render;
  qvxcore::CVertexBuffer vb;
  // 288 bytes at 24 a vertex make 12 vertices. The format 322 is 0x142 in decimal, position,
  // colour and one pair of coordinates.
  ASSERT_EQ(r.CreateVertexBuffer(2 * 144, 24, 0, 322, 1, vb), 0);
  EXPECT_EQ(vb.GetVertexCount(), 12);
  void* p = nullptr;
  // A size of 0 locks the whole buffer, which the loop below needs to fill all 12 vertices.
  ASSERT_EQ(vb.Lock(0, 0, &p), 0);
  void* second = nullptr;
  EXPECT_LT(vb.Lock(0, 0, &second), 0) << "locked twice";
  auto* v = static_cast<SVertexDT*>(p);
  // Each x holds the vertex's own index, so a draw shows which vertex it started from.
  for (int i = 0; i < 12; ++i) v[i] = SVertexDT{float(i), 0, 0, 0xFF00FF00u, 0, 0};
  ASSERT_EQ(vb.Unlock(), 0);
  EXPECT_LT(vb.Unlock(), 0);
  void* q = nullptr;
  // 200 + 100 is past the 288 bytes of the buffer; the pointer has to stay null.
  EXPECT_LT(vb.Lock(200, 100, &q), 0) << "past the end";
  EXPECT_EQ(q, nullptr);

  r.SetStreamSource(0, &vb, 0, 24);
  // Two triangles from vertex 6 use vertices 6 to 11, exactly up to the end. Three would need 9
  // vertices, up to 14.
  ASSERT_EQ(r.DrawPrimitive(qvxcore::PT_TRIANGLELIST, 6, 2), 0);
  EXPECT_EQ(rec.Last().vertexCount, 6);
  EXPECT_FLOAT_EQ(rec.Last().vertices[0].pos[0], 6.0f);
  EXPECT_EQ(rec.Last().vertices[5].color, 0xFF00FF00u);
  EXPECT_LT(r.DrawPrimitive(qvxcore::PT_TRIANGLELIST, 6, 3), 0) << "three triangles from vertex 6 pass the end";

  qvxcore::CVertexBuffer bad;
  EXPECT_LT(bad.Create(0, 24, 0, 322, 1), 0);
  EXPECT_LT(bad.Create(144, 16, 0, 322, 1), 0) << "stride below the format";
  qvxcore::CVertexBufferManager& m = r.GetVertexBufferManager();
  // Both calls return 0, so the result is a success code and not the number of the new buffer.
  EXPECT_EQ(m.AddInfoBuffer(0, 0x142, 1, 0x100000), 0);
  EXPECT_EQ(m.AddInfoBuffer(0, 0x100, 1, 640000), 0);
  EXPECT_EQ(m.CountBuffers(), 2);
}

TEST(Drawing, MeshHookDrawsIndexedTrianglesWithTheCurrentState) {
  SRecording rec;
  CRenderSystem& r = rec.render;
  qvxcore::SMeshVertex v[4];
  for (int i = 0; i < 4; ++i) {
    // The low bit of i gives x and the next one z, so the corners are (0,0), (1,0), (0,1) and
    // (1,1).
    v[i].x = float(i & 1);
    v[i].z = float(i >> 1);
    v[i].ny = 1;
    v[i].color = 0x40FFFFFF;
  }
  uint32_t idx[6] = {0, 1, 2, 1, 3, 2};
  float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1};
  r.SetTransform(qvxcore::TS_WORLD, world);
  qvxcore::CTexture tex;
  auto px = rendertest::Solid(4, 4, 255, 0, 0, 255);
  ASSERT_EQ(r.CreateTextureRGBA(4, 4, px.data(), tex), 0);
  // The false says that the mesh has no colours of its own, so the 0x40FFFFFF in its vertices has
  // to be replaced by white.
  ASSERT_EQ(r.DrawIndexedMesh(v, 4, idx, 6, false, &tex), 0);
  const auto& d = rec.Last();
  EXPECT_EQ(d.indexCount, 6);
  EXPECT_EQ(d.indices[4], 3u);
  EXPECT_EQ(d.Texture(0), r.DeviceTexture(tex.Id()));
  EXPECT_NE(d.Texture(0), 0u);
  EXPECT_FLOAT_EQ(d.state.world[12], 3.0f);
  EXPECT_EQ(d.vertices[0].color, 0xFFFFFFFFu) << "colours only when the mesh has them";
  EXPECT_FLOAT_EQ(d.vertices[3].normal[1], 1.0f);

  ASSERT_EQ(r.DrawIndexedMesh(v, 4, idx, 6, true), 0);
  EXPECT_EQ(rec.Last().vertices[0].color, 0x40FFFFFFu);

  // Four vertices allow the indices 0 to 3, so a 4 must be caught before the device reads past the
  // array.
  uint32_t bad[3] = {0, 1, 4};
  EXPECT_LT(r.DrawIndexedMesh(v, 4, bad, 3), 0);
  EXPECT_LT(r.DrawIndexedMesh(v, 4, idx, 5), 0) << "not whole triangles";
}

TEST(Device, SizesModesAndFrames) {
  SRecording rec(1280, 960);
  CRenderSystem& r = rec.render;
  EXPECT_EQ(r.TestCooperativeLevel(), 0);
  EXPECT_FALSE(r.IsDeviceLost());
  // While the device is lost a frame can't begin, and that refused Begin must not count as a frame
  // further down.
  r.SetDeviceLost(true);
  EXPECT_LT(r.TestCooperativeLevel(), 0);
  EXPECT_LT(r.Begin(), 0);
  r.SetDeviceLost(false);
  ASSERT_EQ(r.Clear(0xFF102030), 0);
  ASSERT_EQ(r.Begin(), 0);
  ASSERT_EQ(r.End(), 0);
  EXPECT_EQ(rec.device->Frames(), 1);
  EXPECT_EQ(rec.device->LastClearColor(), 0xFF102030u);

  qvxcore::SFindModeParams fp;
  fp.PushFormat(22);
  qvxcore::SDisplayModeI* modes = r.FindMode(fp);
  ASSERT_NE(modes, nullptr);
  // The search was given only a format, so the lower limit of 800 by 600 comes from the defaults.
  for (const auto& m : modes->modes) {
    EXPECT_GE(m.width, 800);
    EXPECT_GE(m.height, 600);
    EXPECT_FALSE(m.refreshRates.empty());
  }
  // The caller has to hand the found modes back; ReleaseMode also sets the caller's pointer to
  // null, so it can't be used again by mistake.
  r.GetAddapterInfo()->ReleaseMode(modes);
  EXPECT_EQ(modes, nullptr);

  r.Set2DSizeInfo(1365, 768);
  EXPECT_FLOAT_EQ(r.Get2DWidth(), 1365);
  // Half the height is 384, and 384 / 1010 is the tangent of about 20.8 degrees, so the full angle
  // is about 41.6 degrees.
  EXPECT_NEAR(r.GetFovY(), 2 * std::atan(384.0f / 1010.0f), 1e-6);
  EXPECT_FLOAT_EQ(r.GetWideKoefX(), 1.0f) << "windowed";
}

TEST(Drawing, RenderMeshDrawsEachPartWithItsMaterialAndKeepsTheCallersState) {
  SRecording rec;
  CRenderSystem& r = rec.render;
  r.GetRenderSetingsManager().LoadSetingsFromText(
      R"(<S><Seting Name="MT_ADD"><State Name="DESTBLEND" Value="ONE"/><State Name="LIGHTING" Value="0"/></Seting></S>)",
      L"t");
  qvxcore::CMesh mesh;
  qvxcore::SSubMesh a;
  a.vertices = {{0, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 1, 0}, {0, 0, 1, 0, 1, 0, 0, 1}};
  a.indices = {0, 1, 2};
  a.material.Diffuse = {1, 0, 0, 0.5f};
  a.renderSetting = L"MT_ADD";
  a.texture = L"missing_texture.png";
  // The second part is the same triangle without a setting, so a difference between the two draws
  // comes from MT_ADD alone.
  qvxcore::SSubMesh b = a;
  b.renderSetting.clear();
  mesh.Parts() = {a, b};
  int errors = rendertest::Errors();
  ASSERT_EQ(r.RenderMesh(&mesh, 0, 1), 0);
  // Both parts name the same missing file, yet only one error may appear, or a mesh drawn each
  // frame would flood the log.
  EXPECT_EQ(rendertest::Errors(), errors + 1) << "the missing texture is logged once";
  ASSERT_EQ(rec.device->Draws().size(), 2u);
  const auto& first = rec.device->Draws()[0];
  EXPECT_EQ(first.state.destBlend, BlendFactor::One);
  EXPECT_FALSE(first.state.lighting);
  // The diffuse colour (1, 0, 0) with alpha 0.5 becomes 0x80FF0000, as 0.5 * 255 rounds to 0x80.
  // The lit second part carries its material in the state instead.
  EXPECT_EQ(first.vertices[0].color, 0x80FF0000u) << "unlit: the material colour rides on the vertices";
  EXPECT_EQ(first.Texture(0), 0u);
  const auto& second = rec.device->Draws()[1];
  EXPECT_TRUE(second.state.lighting) << "the first part's setting did not leak";
  EXPECT_FLOAT_EQ(second.state.materialDiffuse[3], 0.5f);
  // State 20 is the destination blend: MT_ADD set it to 2, One, and 1 is the default, Zero.
  EXPECT_EQ(r.GetRenderState(20), 1u) << "the caller's blend state is back";
  qvxcore::CMesh empty;
  EXPECT_LT(r.RenderMesh(&empty), 0);
  EXPECT_LT(r.RenderMesh(nullptr), 0);
}

// Nobody reads the record of a headless game: both records keep the latest
// draws in order, within a bound, however long the run.
TEST(Drawing, RecordsKeepTheLatestDrawsWithinABound) {
  SRecording rec;
  CRenderSystem& r = rec.render;
  r.SetDeclaration(r.GetDeclarationID(L"XYZDiffuseTex1"));
  // Well above the limit of 10000 checked below, so old draws must have been dropped.
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) {
    // The quad's left edge is the number of the draw, which shows later which draws were kept.
    auto q = rendertest::Quad(float(i), 0, float(i) + 1, 1, 0xFFFFFFFF);
    ASSERT_EQ(r.DrawPrimitiveUP(qvxcore::PT_TRIANGLESTRIP, 2, q.data(), sizeof(SVertexDT)), 0);
  }
  const auto& draws = rec.device->Draws();
  ASSERT_GT(draws.size(), 1000u);
  EXPECT_LT(draws.size(), 10000u);
  // If 4000 draws are kept, the first must be number 26000 and each next one higher by one, so
  // nothing is missing or out of order.
  for (size_t k = 0; k < draws.size(); ++k)
    ASSERT_FLOAT_EQ(draws[k].vertices[0].pos[0], float(kDraws - draws.size() + k)) << k;

  // This record is shared by the whole process, so it is emptied before the count, which has to
  // start with nothing kept or dropped, and again at the end for the tests that follow.
  qvxcore::ClearRecordedDraws();
  for (int i = 0; i < kDraws; ++i) {
    qvxcore::SDrawCall call;
    // The alpha serves as a serial number here; a float holds whole numbers of this size exactly.
    call.alpha = float(i);
    qvxcore::SubmitDraw(call);
  }
  const auto& calls = qvxcore::GetRecordedDraws();
  ASSERT_GT(calls.size(), 1000u);
  EXPECT_LT(calls.size(), 10000u);
  EXPECT_EQ(calls.back().alpha, float(kDraws - 1));
  EXPECT_EQ(calls.front().alpha, float(kDraws - calls.size()));
  // Each submitted draw is either still kept or counted as dropped, so with 4000 kept there must
  // be 26000 dropped.
  EXPECT_EQ(qvxcore::GetDroppedDrawCount() + calls.size(), size_t(kDraws));
  qvxcore::ClearRecordedDraws();
}
