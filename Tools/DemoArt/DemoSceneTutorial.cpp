// The gallery's tutorial and hidden-object rooms (hall 6): the garden gate,
// the parcel on the kitchen table and the dark chapel with its match.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "DemoSceneParts.h"

namespace {

using demoart::Label;
using demoart::Painter;
using demoart::SetRgba;
using demoart::Sign;

// Writes three rooms from painters that compute one pixel's colour from u (to the right) and v
// (downwards). Most painters test their shapes in stacking order, return at the first hit and
// otherwise leave the pixel transparent, so moving a test changes what covers what.
// WriteDemoSceneTutorial hands them to demoart::WriteGalleryScene together with names, places and
// sizes. Pictures that belong together, such as the parcel, its string and the placed knife, share
// one place and size, so their u and v line up and shapes can be matched by using the same
// numbers.
void Garden(float u, float v, uint8_t* p) {
  if (v > 0.62f) {
    const float grass = 0.35f + 0.08f * std::sin(u * 80.0f + v * 30.0f);
    return SetRgba(p, 0.18f, grass, 0.15f);
  }
  const bool hedge = v > 0.38f;
  if (hedge) return SetRgba(p, 0.1f, 0.3f + 0.05f * std::sin(u * 50.0f) * std::sin(v * 40.0f), 0.12f);
  SetRgba(p, 0.55f + 0.2f * v, 0.7f + 0.1f * v, 0.9f);
}

// An iron gate in a stone arch.
void Gate(float u, float v, uint8_t* p) {
  // Distance from the arch's centre in a stretched space: below 0.82 is the opening, and from
  // there to 1 is the stone ring.
  const float arch = std::hypot((u - 0.5f) * 2.0f, (v - 0.35f) * 2.4f);
  const bool inside = (v > 0.35f && u > 0.1f && u < 0.9f) || arch < 0.82f;
  // Below v = 0.35 the arch continues as two straight posts. At u = 0.06, v = 0.8 the point is
  // left of the opening, which starts at 0.1, but right of 0.02, so it is stone.
  const bool stone = !inside && (v > 0.35f ? (u > 0.02f && u < 0.98f) : arch < 1.0f);
  if (stone) return SetRgba(p, 0.6f, 0.57f, 0.5f);
  if (!inside) return SetRgba(p, 0, 0, 0, 0);
  const bool bar = std::fmod(u * 9.0f, 1.0f) < 0.14f || std::fabs(v - 0.6f) < 0.015f;
  if (bar) return SetRgba(p, 0.12f, 0.12f, 0.14f);
  SetRgba(p, 0.25f, 0.3f, 0.22f, 0.9f);  // the path beyond
}

void Bench(float u, float v, uint8_t* p) {
  const bool seat = v > 0.35f && v < 0.5f;
  const bool back = v < 0.25f && std::fmod(v * 12.0f, 1.0f) < 0.6f && u > 0.05f && u < 0.95f;
  const bool legs = v >= 0.5f && (std::fabs(u - 0.12f) < 0.04f || std::fabs(u - 0.88f) < 0.04f);
  if (!seat && !back && !legs) return SetRgba(p, 0, 0, 0, 0);
  SetRgba(p, 0.5f, 0.32f, 0.16f);
}

void KitchenTable(float u, float v, uint8_t* p) {
  // The inner sine bends the horizontal grain lines as u changes, so they run in waves like wood.
  const float grain = 0.5f + 0.5f * std::sin(v * 70.0f + std::sin(u * 9.0f) * 3.0f);
  SetRgba(p, 0.55f + 0.08f * grain, 0.38f + 0.05f * grain, 0.22f);
}

void Parcel(float u, float v, uint8_t* p) {
  if (u < 0.05f || u > 0.95f || v < 0.08f || v > 0.92f) return SetRgba(p, 0, 0, 0, 0);
  SetRgba(p, 0.78f, 0.62f, 0.4f);
}

void String(float u, float v, uint8_t* p) {
  const bool cross = std::fabs(u - 0.5f) < 0.02f || std::fabs(v - 0.5f) < 0.025f;
  const bool bow = std::hypot(u - 0.5f, (v - 0.5f) * 1.4f) < 0.07f;
  // These margins repeat the ones in Parcel. Both pictures have the same size and place, so the
  // string ends exactly at the parcel's edges; change the two together.
  if ((!cross && !bow) || u < 0.05f || u > 0.95f || v < 0.08f || v > 0.92f) return SetRgba(p, 0, 0, 0, 0);
  SetRgba(p, 0.85f, 0.15f, 0.12f);
}

void Knife(float u, float v, uint8_t* p) {
  const bool handle = u < 0.38f && std::fabs(v - 0.5f) < 0.2f;
  // The back of the blade is straight at v = 0.3, while the cutting edge rises from 0.7 at the
  // handle to 0.5 at the tip. Halfway along, at u = 0.68, it is 0.5 + 0.2 * 0.5 = 0.6.
  const bool blade = u >= 0.38f && u < 0.98f && v > 0.3f && v < 0.5f + 0.2f * (1.0f - (u - 0.38f) / 0.6f);
  if (handle) return SetRgba(p, 0.3f, 0.16f, 0.08f);
  if (blade) return SetRgba(p, 0.82f, 0.84f, 0.88f);
  SetRgba(p, 0, 0, 0, 0);
}

void Chapel(float u, float v, uint8_t* p) {
  const float arch = std::hypot((u - 0.5f) * 3.0f, (v - 0.2f) * 2.0f);
  // The round top has a half width of 0.21 / 3 = 0.07, the same as the straight part below it, so
  // the two join without a step.
  const bool window = (std::fabs(u - 0.5f) < 0.07f && v > 0.2f && v < 0.42f) || arch < 0.21f;
  const bool joint = std::fmod(v * 16.0f, 1.0f) < 0.05f ||
                     std::fmod(u * 12.0f + (static_cast<int>(v * 16.0f) % 2) * 0.5f, 1.0f) < 0.03f;
  const float stone = (joint ? 0.1f : 0.2f) + 0.03f * std::sin(u * 40.0f) * std::sin(v * 33.0f);
  if (window) return SetRgba(p, 0.16f, 0.2f, 0.42f);
  SetRgba(p, stone, stone * 0.95f, stone * 1.1f);
}

// A thing once used, lying where it was used: the knife across the cut
// string, the burnt match by the lamp.
void KnifePlaced(float u, float v, uint8_t* p) {
  const bool handle = u > 0.1f && u < 0.4f && std::fabs(v - 0.7f) < 0.07f;
  const bool blade = u >= 0.4f && u < 0.9f && v > 0.64f && v < 0.72f;
  // The string lies on the same line, v = 0.5, and has the same margins as in String, but with a
  // gap from 0.42 to 0.58 where it was cut.
  const bool cut = std::fabs(v - 0.5f) < 0.025f && (u < 0.42f || u > 0.58f) && u > 0.05f && u < 0.95f;
  if (handle) return SetRgba(p, 0.3f, 0.16f, 0.08f);
  if (blade) return SetRgba(p, 0.82f, 0.84f, 0.88f);
  if (cut) return SetRgba(p, 0.85f, 0.15f, 0.12f);
  SetRgba(p, 0, 0, 0, 0);
}

void MatchBurnt(float u, float v, uint8_t* p) {
  const bool stick = u > 0.1f && u < 0.8f && std::fabs(v - 0.5f) < 0.12f;
  const bool head = std::hypot((u - 0.82f) * 1.2f, v - 0.5f) < 0.16f;
  if (head) return SetRgba(p, 0.12f, 0.1f, 0.1f);
  if (stick) return SetRgba(p, 0.6f, 0.5f, 0.3f);
  SetRgba(p, 0, 0, 0, 0);
}

void Lamp(float u, float v, uint8_t* p) {
  // The bowl narrows downwards, from a half width of 0.35 at its rim to 0.15 at v = 0.75, where
  // the stem begins.
  const bool bowl = v > 0.55f && v < 0.75f && std::fabs(u - 0.5f) < 0.35f - (v - 0.55f);
  const bool stem = std::fabs(u - 0.5f) < 0.05f && v >= 0.75f;
  const bool foot = v > 0.93f && std::fabs(u - 0.5f) < 0.3f;
  const bool wick = std::fabs(u - 0.5f) < 0.02f && v > 0.48f && v <= 0.55f;
  if (bowl || stem || foot) return SetRgba(p, 0.7f, 0.55f, 0.2f);
  if (wick) return SetRgba(p, 0.15f, 0.1f, 0.05f);
  SetRgba(p, 0, 0, 0, 0);
}

void LampLight(float u, float v, uint8_t* p) {
  const float d = std::hypot(u - 0.5f, (v - 0.5f) * 1.2f) * 2.0f;
  const bool flame = std::hypot((u - 0.5f) * 2.4f, v - 0.52f) < 0.08f;
  if (flame) return SetRgba(p, 1.0f, 0.85f, 0.4f);
  // The glow starts at half strength and fades with the square of the distance, reaching 0 right
  // at the picture's left and right edges, so no border shows.
  SetRgba(p, 1.0f, 0.8f, 0.4f, d < 1.0f ? 0.5f * (1.0f - d) * (1.0f - d) : 0.0f);
}

// A match whose head sits just right of its centre, where its flame burns.
void Match(float u, float v, uint8_t* p) {
  const bool stick = u > 0.04f && u < 0.55f && std::fabs(v - 0.5f) < 0.12f;
  const bool head = std::hypot((u - 0.56f) * 1.2f, v - 0.5f) < 0.2f;
  if (head) return SetRgba(p, 0.7f, 0.1f, 0.08f);
  if (stick) return SetRgba(p, 0.85f, 0.72f, 0.45f);
  SetRgba(p, 0, 0, 0, 0);
}

void Flame(float u, float v, uint8_t* p) {
  // The half width is 0 at both ends, and the last factor moves the widest part below the middle:
  // about 0.14 at v = 0.25 but 0.21 at v = 0.75, which gives a drop shape.
  const float w = 0.35f * std::sin(std::clamp(v, 0.0f, 1.0f) * 3.14159f) * (0.4f + 0.6f * v);
  const float d = std::fabs(u - 0.5f);
  if (d > w) return SetRgba(p, 0, 0, 0, 0);
  // The lower limit keeps the division away from 0 at the flame's ends, where w shrinks to
  // nothing.
  const float core = 1.0f - d / std::max(w, 0.01f);
  SetRgba(p, 1.0f, 0.6f + 0.35f * core, 0.15f + 0.5f * core * core);
}

// Dust in the chapel's air, faint over everything.
void Dust(float u, float v, uint8_t* p) {
  // Scrambles the position into a number that looks random but is the same on each run, so the
  // picture can be painted again unchanged. fmod keeps the sign of its input, hence the fabs
  // below; if the values spread evenly, about one pixel in 1250 becomes a mote.
  const float mote = std::fmod(std::sin(u * 913.0f) * std::sin(v * 557.0f) * 43758.5f, 1.0f);
  SetRgba(p, 0.9f, 0.85f, 0.7f, std::fabs(mote) > 0.9992f ? 0.6f : 0.0f);
}

// The burnt match at the lamp's foot, in a picture the size of the lamp's
// (so the click covers the whole lamp).
void MatchBurntAt(float u, float v, uint8_t* p) {
  if (v < 0.88f || v > 0.98f) return SetRgba(p, 0, 0, 0, 0);
  // Stretches the strip from 0.88 to 0.98 to the full 0..1 that MatchBurnt expects: v = 0.93 gives
  // 0.5, the middle of the stick.
  MatchBurnt(u, (v - 0.88f) / 0.1f, p);
}

}  // namespace

// Tries all three rooms even after a failure, since &= evaluates its right side regardless, and
// returns true only if each one was written.
bool WriteDemoSceneTutorial(const std::string& demoFolder) {
  bool ok = true;
  ok &= demoart::WriteGalleryScene(demoFolder, "back_2", 1280, 960, Garden,
                                   {
                                       {"S_B2", "TH_B2", -40, 2, 60, 320, 380, Gate},
                                       {"S_B2Bench", "TM_B2Bench", -360, 3, -170, 260, 120, Bench},
                                       Sign("Back_Gallery_6"),
                                   });
  ok &= demoart::WriteGalleryScene(
      demoFolder, "back_2_hog", 1280, 960, KitchenTable,
      {
          {"Model_Name", "", 0, 2, 300, 300, 60, Label("Model_Name", 300, 60, 1, 0, 0, true), 1.0f},
          // Below the box of the message about cutting the string, which
          // points at the parcel from above.
          {"S_H2Parcel", "", 320, 3, -190, 260, 170, Parcel},
          {"S_H2String", "", 320, 4, -190, 260, 170, String},
          {"S_H2NojPlaced", "TSP_H2Noj", 320, 4, -190, 260, 170, KnifePlaced},
          {"S_H2Noj", "TSF_H2Noj", -280, 5, 80, 240, 70, Knife},
          Sign("Back_Gallery_6"),
      });
  // The placed match has the lamp's place and size, as MatchBurntAt needs for its strip to land at
  // the foot. The flame shares the fresh match's x of -280 and sits 30 higher, so move the two
  // together.
  ok &= demoart::WriteGalleryScene(demoFolder, "back_37_hog", 1280, 960, Chapel,
                                   {
                                       {"S_H37LampLit", "", 250, 2, 40, 320, 320, LampLight},
                                       {"S_H37Lampada", "", 250, 3, -30, 180, 260, Lamp},
                                       {"S_H37SpichkaPlaced", "TSP_H37Spichka", 250, 4, -30, 180, 260, MatchBurntAt},
                                       {"SF_H37Spichka", "TSF_H37Spichka", -280, 4, -150, 170, 44, Match},
                                       {"O_OgonSvechi_01", "", -280, 6, -120, 40, 60, Flame},
                                       {"A_PuhLetaet_01", "", 0, 5, 0, 1280, 960, Dust},
                                       Sign("Back_Gallery_6"),
                                   });
  if (!ok) std::fprintf(stderr, "DemoArt: writing the tutorial rooms failed\n");
  return ok;
}
