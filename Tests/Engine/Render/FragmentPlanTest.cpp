/*
 * Exercises the static functions of FragmentPlan, which work on a DrawState and, for the two draw
 * checks, on its vertices. Key folds the state into a 64-bit number and Source turns that number
 * into shader text, so a choice missing from the key can't reach the program. ChangesNothing and
 * CoversViewport judge a whole draw: whether it can be left out, and whether it hides what was
 * drawn before. The tests start from a plain state, change a few fields on a copy and compare the
 * answer, so no state passes from one test to another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Backend/Sdl/FragmentPlan.h"

using kest::backend::BlendFactor;
using kest::backend::CompareFunc;
using kest::backend::DrawState;
using kest::backend::FragmentPlan;
using kest::backend::StageArg;
using kest::backend::StageOp;
using kest::backend::Vertex;

namespace {

// The baseline is an ordinary blended sprite: stage 0 multiplies texture by vertex colour for
// colour and alpha alike, so a vertex alpha of 0 forces the result's alpha to 0. Fields not set
// here keep the DrawState defaults, and the cases below rely on depthTest being off.
DrawState Sprite() {
  DrawState s;
  s.blend = true;
  s.srcBlend = BlendFactor::SrcAlpha;
  s.destBlend = BlendFactor::InvSrcAlpha;
  s.depthTest = false;
  s.vertexHasColor = true;
  s.stage[0].colorOp = StageOp::Modulate;
  s.stage[0].colorArg1 = StageArg::Texture;
  s.stage[0].colorArg2 = StageArg::Diffuse;
  s.stage[0].alphaOp = StageOp::Modulate;
  s.stage[0].alphaArg1 = StageArg::Texture;
  s.stage[0].alphaArg2 = StageArg::Diffuse;
  return s;
}

// Only the colour is filled in, one value for all four corners; the other members keep what a
// default Vertex has.
std::vector<Vertex> Quad(uint32_t argb) {
  std::vector<Vertex> v(4);
  for (Vertex& x : v) x.color = argb;
  return v;
}

}  // namespace

// Draws whose programs must be the same share a key; any state the program
// reads tells them apart.
TEST(FragmentPlan, KeysSeparateWhatTheProgramReadsOnly) {
  const DrawState base = Sprite();
  const uint64_t key = FragmentPlan::Key(base);

  // All the changes go into one copy, so a key that picks up even one of them fails the
  // comparison.
  DrawState same = base;
  same.world[12] = 300.0f;  // matrices, blending and textures are not the program's
  same.srcBlend = BlendFactor::One;
  same.stage[0].texture = 7;
  same.stage[1].colorArg1 = StageArg::TFactor;  // stage 1 is off
  same.alphaTest = true;
  same.alphaFunc = CompareFunc::Always;  // a test that passes everything
  EXPECT_EQ(FragmentPlan::Key(same), key);

  DrawState off = base;
  off.stage[0].colorOp = StageOp::Disable;
  DrawState offToo = off;
  offToo.stage[0].alphaOp = StageOp::Add;  // a disabled first stage turns every stage off
  offToo.stage[1].colorOp = StageOp::Modulate;
  EXPECT_EQ(FragmentPlan::Key(off), FragmentPlan::Key(offToo));

  DrawState select = base;
  select.stage[0].colorOp = StageOp::SelectArg1;
  DrawState selectToo = select;
  selectToo.stage[0].colorArg2 = StageArg::TFactor;  // not read by SelectArg1
  EXPECT_EQ(FragmentPlan::Key(select), FragmentPlan::Key(selectToo));

  // Each entry changes something the program does read. The lambdas capture nothing, which lets
  // them convert to plain function pointers.
  const std::vector<void (*)(DrawState&)> changes = {
      [](DrawState& s) { s.stage[0].colorOp = StageOp::Add; },
      [](DrawState& s) { s.stage[0].colorArg2 = StageArg::Current; },
      [](DrawState& s) { s.stage[0].alphaOp = StageOp::Disable; },
      [](DrawState& s) { s.stage[0].alphaArg1 = StageArg::TFactor; },
      [](DrawState& s) { s.stage[1].colorOp = StageOp::Modulate; },
      [](DrawState& s) {
        s.alphaTest = true;
        s.alphaFunc = CompareFunc::Greater;
      },
      [](DrawState& s) {
        // Differs from the entry before only in the compare function, so the key must hold the
        // function and not just that a test is on.
        s.alphaTest = true;
        s.alphaFunc = CompareFunc::Less;
      },
  };
  // The base key goes in first, so each change is compared with the unchanged state as well as
  // with the others: 8 keys, 28 pairs.
  std::vector<uint64_t> keys = {key};
  for (auto change : changes) {
    DrawState s = base;
    change(s);
    keys.push_back(FragmentPlan::Key(s));
  }
  // In a failure message index 0 is the base state and index n is the nth entry of changes.
  for (size_t a = 0; a < keys.size(); ++a)
    for (size_t b = a + 1; b < keys.size(); ++b) EXPECT_NE(keys[a], keys[b]) << a << " and " << b;
}

// The program's text makes the key's choices: a stage that reads no texture
// samples none, a disabled stage is absent, the alpha test is the key's.
TEST(FragmentPlan, SourcesSpellTheChoicesOut) {
  DrawState s = Sprite();
  std::string src = FragmentPlan::Source(FragmentPlan::Key(s));
  // find returns npos for text that isn't there, so EXPECT_NE means the text is present and
  // EXPECT_EQ that it is absent.
  EXPECT_NE(src.find("texture(uSampler0, vUv0)"), std::string::npos) << src;
  EXPECT_NE(src.find("tex * vColor"), std::string::npos) << src;
  // Searches for the sampler together with its coordinates, so a mere declaration of uSampler1
  // would not count as a use.
  EXPECT_EQ(src.find("uSampler1, vUv1"), std::string::npos) << src;
  EXPECT_EQ(src.find("discard"), std::string::npos) << src;

  // The colour and the alpha argument both have to leave Texture, since either one alone would
  // still need the sample.
  s.stage[0].colorArg1 = StageArg::TFactor;
  s.stage[0].alphaArg1 = StageArg::Current;
  // Neither argument of this stage is Texture, yet the operation needs the stage's own texture
  // alpha as its weight, so the sample must be there all the same.
  s.stage[1].colorOp = StageOp::BlendTextureAlpha;
  s.stage[1].colorArg1 = StageArg::Current;
  s.stage[1].colorArg2 = StageArg::Diffuse;
  s.alphaTest = true;
  s.alphaFunc = CompareFunc::GreaterEqual;
  src = FragmentPlan::Source(FragmentPlan::Key(s));
  EXPECT_EQ(src.find("uSampler0, vUv0"), std::string::npos) << "stage 0 reads no texture\n" << src;
  EXPECT_NE(src.find("texture(uSampler1, vUv1)"), std::string::npos) << "tex.a of stage 1\n" << src;
  // mix(a, b, t) is a * (1 - t) + b * t, so the first argument, Current, gets the weight tex.a and
  // Diffuse gets the rest; with tex.a at 1 only current remains.
  EXPECT_NE(src.find("mix(vColor, current, tex.a)"), std::string::npos) << src;
  // The passing condition is spelled out and negated, so an alpha equal to uAlphaRef is kept.
  EXPECT_NE(src.find("if (!(current.a >= uAlphaRef)) discard;"), std::string::npos) << src;

  // Stage 1 is still set to BlendTextureAlpha here; its sample has to vanish too because the
  // cascade ends at stage 0.
  s.stage[0].colorOp = StageOp::Disable;
  src = FragmentPlan::Source(FragmentPlan::Key(s));
  EXPECT_EQ(src.find("texture("), std::string::npos) << "vertex colour only\n" << src;
}

// Only draws that provably change nothing are left out: a quad faded to
// nothing over a frame that keeps itself, a draw that writes neither colour
// nor depth, a test no fragment passes. Anything that may still show, or
// writes depth, is drawn.
TEST(FragmentPlan, OnlyDrawsThatChangeNothingAreLeftOut) {
  // A null change means the sprite as it is, vertexColor goes to all four corners, and nothing is
  // the expected answer.
  struct SCase {
    const char* what;
    void (*change)(DrawState&);
    uint32_t vertexColor;
    bool nothing;
  };
  // The top byte of a colour is its alpha. With alpha 0 the sprite's blending gives source * 0 +
  // frame * 1, the frame unchanged; a destination factor of One gives the same. A source factor of
  // One adds the white in full, and 0x01FFFFFF still has an alpha of 1/255, so both must be drawn.
  const SCase cases[] = {
      {"a sprite faded out", nullptr, 0x00FFFFFF, true},
      {"a sprite barely there", nullptr, 0x01FFFFFF, false},
      {"added by its alpha, faded out", [](DrawState& s) { s.destBlend = BlendFactor::One; }, 0x00FFFFFF, true},
      {"blended by colour", [](DrawState& s) { s.srcBlend = BlendFactor::One; }, 0x00FFFFFF, false},
      {"not blended", [](DrawState& s) { s.blend = false; }, 0x00FFFFFF, false},
      {"faded out but writing depth",
       [](DrawState& s) {
         // The colour stays as it was, but the stored depth would change and affect later draws.
         s.depthTest = true;
         s.depthWrite = true;
       },
       0x00FFFFFF, false},
      {"faded out, depth tested but not written",
       [](DrawState& s) {
         s.depthTest = true;
         s.depthWrite = false;
       },
       0x00FFFFFF, true},
      {"alpha from the texture alone", [](DrawState& s) { s.stage[0].alphaOp = StageOp::SelectArg1; }, 0x00FFFFFF,
       false},
      {"alpha added from the texture", [](DrawState& s) { s.stage[0].alphaOp = StageOp::Add; }, 0x00FFFFFF, false},
      {"alpha from a clear texture factor",
       [](DrawState& s) {
         // The alpha is the top byte of the texture factor, 0, whatever the opaque vertices say.
         s.stage[0].alphaOp = StageOp::SelectArg1;
         s.stage[0].alphaArg1 = StageArg::TFactor;
         s.textureFactor = 0x00FFFFFF;
       },
       0xFFFFFFFF, true},
      {"stages off: the vertex alpha", [](DrawState& s) { s.stage[0].colorOp = StageOp::Disable; }, 0x00FFFFFF, true},
      {"no vertex colour: white", [](DrawState& s) { s.vertexHasColor = false; }, 0x00FFFFFF, false},
      {"lit with a clear material",
       [](DrawState& s) {
         // Without a vertex colour and with lighting on, the alpha comes from the material, so the
         // vertices' 0xFF must be ignored.
         s.vertexHasColor = false;
         s.lighting = true;
         s.materialDiffuse[3] = 0.0f;
       },
       0xFFFFFFFF, true},
      {"second stage brings the texture's alpha in",
       [](DrawState& s) {
         // The final alpha is texture alpha + 0, which can be above 0, so the draw has to stay.
         s.stage[1].colorOp = StageOp::SelectArg1;
         s.stage[1].colorArg1 = StageArg::Current;
         s.stage[1].alphaOp = StageOp::Add;
         s.stage[1].alphaArg1 = StageArg::Texture;
         s.stage[1].alphaArg2 = StageArg::Current;
       },
       0x00FFFFFF, false},
      {"second stage keeps the alpha",
       [](DrawState& s) {
         // The final alpha is texture alpha * 0, which is 0 for any texture.
         s.stage[1].colorOp = StageOp::Modulate;
         s.stage[1].alphaOp = StageOp::Modulate;
         s.stage[1].alphaArg1 = StageArg::Texture;
         s.stage[1].alphaArg2 = StageArg::Current;
       },
       0x00FFFFFF, true},
      {"colour and depth masked",
       [](DrawState& s) {
         // Blending is off and the vertices are opaque, so only the colour mask can make this draw
         // a no-op.
         s.colorWrite = false;
         s.blend = false;
       },
       0xFFFFFFFF, true},
      {"colour masked, depth written",
       [](DrawState& s) {
         s.colorWrite = false;
         s.depthTest = true;
         s.depthWrite = true;
       },
       0xFFFFFFFF, false},
      {"a test nothing passes",
       [](DrawState& s) {
         s.blend = false;
         s.alphaTest = true;
         s.alphaFunc = CompareFunc::Never;
       },
       0xFFFFFFFF, true},
      {"faded out and tested for more than nothing",
       [](DrawState& s) {
         // An alpha of 0 is not greater than a reference of 0 or more, so each fragment is
         // discarded, and a discarded fragment writes no depth either.
         s.blend = false;
         s.depthTest = true;
         s.alphaTest = true;
         s.alphaFunc = CompareFunc::Greater;
       },
       0x00FFFFFF, true},
      {"faded out and tested for less",
       [](DrawState& s) {
         // 0 is less than 0.5, so the fragments pass, and without blending they overwrite the
         // frame.
         s.blend = false;
         s.alphaTest = true;
         s.alphaFunc = CompareFunc::Less;
         s.alphaRef = 0.5f;
       },
       0x00FFFFFF, false},
  };
  for (const SCase& c : cases) {
    // A fresh sprite for each case keeps one case's change out of the next.
    DrawState s = Sprite();
    if (c.change) c.change(s);
    const std::vector<Vertex> quad = Quad(c.vertexColor);
    EXPECT_EQ(FragmentPlan::ChangesNothing(s, quad.data(), int(quad.size())), c.nothing) << c.what;
  }
  // One visible corner is enough to draw.
  std::vector<Vertex> corner = Quad(0x00FFFFFF);
  // The visible corner comes last, so looking at the first vertices alone would give the wrong
  // answer.
  corner[3].color = 0x40FFFFFF;
  EXPECT_FALSE(FragmentPlan::ChangesNothing(Sprite(), corner.data(), int(corner.size())));
}

// A draw hides what came before only when it surely paints every pixel of
// the viewport itself: one opaque quad over all of it, not culled, not
// tested against anything that could keep a pixel.
TEST(FragmentPlan, OnlyAnOpaqueQuadOverTheWholeViewportCoversIt) {
  using kest::backend::CullMode;
  using kest::backend::PrimitiveType;
  // The corners are in strip order, so the triangles 0 1 2 and 1 2 3 meet on the diagonal from
  // corner 1 to corner 2 and fill the rectangle. The default z of 0.5 lies between the near and
  // the far plane.
  auto rect = [](float x0, float y0, float x1, float y1, float z = 0.5f) {
    std::vector<Vertex> v(4);
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (int i = 0; i < 4; ++i) {
      v[i].pos[0] = corners[i][0];
      v[i].pos[1] = corners[i][1];
      v[i].pos[2] = z;
    }
    return v;
  };
  // The matrices stay at their defaults, and the expected answers take the corner coordinates as
  // viewport coordinates from -1 to 1.
  auto opaque = [] {
    DrawState s;
    s.depthTest = false;
    s.cull = CullMode::None;
    return s;
  };
  const std::vector<Vertex> screen = rect(-1, -1, 1, 1), beyond = rect(-1.5f, -1.2f, 1.1f, 1.3f);
  // State and vertices are held by value, because s is changed and reused after each push_back.
  struct SCase {
    const char* what;
    DrawState state;
    std::vector<Vertex> quad;
    bool covers;
  };
  // The near misses are small on purpose: a right edge at 0.99 leaves 0.01 of a width of 2 open,
  // about 6 pixels out of 1280.
  std::vector<SCase> cases = {
      {"the viewport exactly", opaque(), screen, true},
      {"beyond it on every side", opaque(), beyond, true},
      {"short of the right edge", opaque(), rect(-1, -1, 0.99f, 1), false},
      {"short of the top", opaque(), rect(-1, -1, 1, 0.9f), false},
      {"cut by the far plane", opaque(), rect(-1, -1, 1, 1, 1.5f), false},
  };
  DrawState s = opaque();
  s.blend = true;
  cases.push_back({"blended", s, screen, false});
  s = opaque();
  s.alphaTest = true;
  s.alphaFunc = CompareFunc::Greater;
  cases.push_back({"alpha tested", s, screen, false});
  // The alpha test is still on from the case before; only its function changes.
  s.alphaFunc = CompareFunc::Always;
  cases.push_back({"an alpha test that passes all", s, screen, true});
  s = opaque();
  s.depthTest = true;
  cases.push_back({"depth tested", s, screen, false});
  // Always lets a pixel through whatever depth is stored, so the depth test can no longer hold one
  // back.
  s.depthFunc = CompareFunc::Always;
  cases.push_back({"depth tested, always passing", s, screen, true});
  s = opaque();
  s.colorWrite = false;
  cases.push_back({"colour masked", s, screen, false});
  s = opaque();
  s.cull = CullMode::Clockwise;  // the quad winds counter-clockwise on screen
  cases.push_back({"culling the other winding", s, screen, true});
  // CullMode names the winding that is thrown away, so this one removes the quad that Clockwise
  // kept.
  s.cull = CullMode::CounterClockwise;
  cases.push_back({"culled", s, screen, false});
  std::vector<Vertex> fanOrder = screen;
  // The strip's triangles are now 0 1 2 and 1 2 3 of a ring. They overlap on the right and leave a
  // wedge open at the left edge, though all four corners are still in place.
  std::swap(fanOrder[2], fanOrder[3]);
  cases.push_back({"a strip in fan order (a bow tie)", opaque(), fanOrder, false});
  std::vector<Vertex> moved = screen;
  s = opaque();
  // The left edge goes from -1 to -0.5, which bares a quarter of the width.
  s.world[12] = 0.5f;  // the world matrix moves it right
  cases.push_back({"moved off the left edge", s, moved, false});

  for (const SCase& c : cases)
    EXPECT_EQ(FragmentPlan::CoversViewport(c.state, PrimitiveType::TriangleStrip, c.quad.data(), 4, nullptr, 0),
              c.covers)
        << c.what;

  // The first list splits the quad along the edge 1-2. The second overlaps on the right and leaves
  // a wedge open on the left, and the third names the same half twice with opposite windings.
  const uint32_t diagonal[6] = {0, 1, 2, 2, 1, 3}, wrongDiagonal[6] = {0, 1, 3, 1, 3, 2}, half[6] = {0, 1, 2, 0, 2, 1};
  EXPECT_TRUE(FragmentPlan::CoversViewport(opaque(), PrimitiveType::TriangleList, screen.data(), 4, diagonal, 6));
  EXPECT_FALSE(FragmentPlan::CoversViewport(opaque(), PrimitiveType::TriangleList, screen.data(), 4, wrongDiagonal, 6));
  EXPECT_FALSE(FragmentPlan::CoversViewport(opaque(), PrimitiveType::TriangleList, screen.data(), 4, half, 6));
  // A fan over strip-ordered corners makes 0 1 2 and 0 2 3, which leaves a wedge open on the
  // right.
  EXPECT_FALSE(FragmentPlan::CoversViewport(opaque(), PrimitiveType::TriangleFan, screen.data(), 4, nullptr, 0));
}
