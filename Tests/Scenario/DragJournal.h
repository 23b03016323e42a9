#pragma once
// Journals that play the gallery's drag puzzles as a player would: a piece
// is taken where it is drawn ("move-object", "down left"), carried by the
// pointer in window pixels ("move") and let go ("up left"). The places the
// pieces are carried to are the demo art's own (Tools/DemoArt), in scene
// units; the pointer reaches them through the screen's mapping.
#include <cstdio>
#include <string>

#include "GalleryJourney.h"

namespace drag {

inline std::string Two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// "move X Y" for a scene place.
inline std::string MoveTo(const wire::CScreen& screen, float x, float z) {
  std::string j = screen.Click(x, z);
  return "move" + j.substr(j.find(' '));
}

// Takes the object under its name, carries it to (x, z) in three steps of
// the pointer and lets go.
inline std::string Carry(const wire::CScreen& screen, const std::string& name, float fromX, float fromZ, float x,
                         float z) {
  std::string j = "move-object " + name + "\nframes 2\ndown left\nframes 2\n";
  for (int s = 1; s <= 3; ++s)
    j += MoveTo(screen, fromX + (x - fromX) * s / 3.0f, fromZ + (z - fromZ) * s / 3.0f) + "frames 2\n";
  return j + "up left\nwait 0.6\n";
}

// The note slider: note i (0..5) on its string, from its line to another.
inline float NoteX(int i) { return -300.0f + 100.0f * static_cast<float>(i); }
constexpr float kNoteStart[6] = {-175, -125, 25, -125, -175, 25};
constexpr float kNoteRight[6] = {-25, 25, -75, -25, 25, -75};
// A note never goes past the outer lines, and the pointer's pixels may
// land a fraction beyond them: the outer lines are aimed at from inside
// (the snap takes the note onto them).
inline std::string MoveNote(const wire::CScreen& screen, int i, float from, float to) {
  const float aim = to > 15.0f ? 15.0f : to < -165.0f ? -165.0f : to;
  return Carry(screen, "T_Nota_" + Two(i + 1), NoteX(i), from, NoteX(i), aim);
}

// The sliding planes: the track of plane n and each plane's mark.
inline float TrackX(int plane) { return -300.0f + 150.0f * static_cast<float>(plane - 1); }
constexpr float kPlaneMark[5] = {100, 60, 170, 30, 140};  // planes 1..5
// Dragging the chain from its last plane to its first sets every plane
// on its mark without a stop in the way: (plane, height before the drag).
constexpr int kPlaneOrder[5][2] = {{3, 200}, {1, -10}, {2, 140}, {5, 10}, {4, 210}};

// The jigsaw: piece k (0..17) on its place, and where it lies at the start.
inline float PieceX(int k) { return -270.0f + 90.0f * (static_cast<float>(k % 6) + 0.5f); }
inline float PieceZ(int k) { return 190.0f - 80.0f * (static_cast<float>(k / 6) + 0.5f); }
constexpr float kScatter[18][2] = {{166, -129},  {-170, -169}, {-442, 134}, {-404, -142}, {443, 109},  {139, 320},
                                   {-305, -197}, {-253, 323},  {3, 313},    {261, -176},  {-384, 301}, {-56, -154},
                                   {-205, -165}, {370, -155},  {367, 305},  {42, -166},   {453, 325},  {-103, 319}};
// A click picks a piece up, the pointer carries it, a second click puts it
// down.
inline std::string CarryPiece(const wire::CScreen& screen, int k, float x, float z, float fromX, float fromZ) {
  std::string j = "move-object T_Part_" + Two(k + 1) + "\nframes 2\ndown left\nframes 1\nup left\nframes 2\n";
  for (int s = 1; s <= 3; ++s)
    j += MoveTo(screen, fromX + (x - fromX) * s / 3.0f, fromZ + (z - fromZ) * s / 3.0f) + "frames 2\n";
  return j + "down left\nframes 1\nup left\nwait 0.3\n";
}

}  // namespace drag
