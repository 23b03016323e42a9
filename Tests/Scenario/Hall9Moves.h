#pragma once
// How the gallery's ninth hall's puzzles are played with the mouse, shared
// by the journeys that solve them and the screen pictures: the drags of the
// track chips, the flicks of the floating litter and stones, the coins set
// in their slots, the mirrors turned. Places are the demo's art's, in scene
// units (x right, z up).
#include <string>

#include "GalleryJourney.h"

namespace wire {

// One drag of a piece from a place to another through a straight line of
// steps, held still a moment before the release.
inline std::string Drag(const CScreen& screen, const std::string& piece, float x0, float z0, float x1, float z1,
                        int steps = 10) {
  std::string j = "move-object " + piece + "\nframes 2\ndown left\nframes 2\n";
  for (int k = 1; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    j += screen.Move(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t) + "frames 1\n";
  }
  return j + "frames 3\nup left\nwait 0.5\n";
}

// A flick: a press on the piece and a short pull by (dx, dz), then the release.
inline std::string Flick(const CScreen& screen, const std::string& piece, float x, float z, float dx, float dz) {
  return "move-object " + piece + "\nframes 2\ndown left\nframes 2\n" + screen.Move(x + dx, z + dz) +
         "frames 2\nup left\nwait 1.2\n";
}

// The eight drags that solve the track chips from their start: marble
// number, from, to (one point along a groove each).
struct STrackDrag {
  int chip;
  float x0, z0, x1, z1;
};
inline constexpr STrackDrag kTrackDrags[] = {{1, 5, 260, 5, 345},     {2, 183, 151, 101, 105}, {4, 5, -135, -177, -35},
                                             {2, 101, 105, 183, 151}, {4, -91, 10, 6, -49},    {1, 5, 345, 5, 260},
                                             {5, 5, -40, 102, 11},    {3, 254, -72, 186, -33}};

inline std::string TrackChipsSolved(const CScreen& screen, int drags = 8) {
  std::string j;
  char piece[32];
  for (int i = 0; i < drags; ++i) {
    const STrackDrag& d = kTrackDrags[i];
    std::snprintf(piece, sizeof piece, "T_Podsvetka_%02d", d.chip);
    j += Drag(screen, piece, d.x0, d.z0, d.x1, d.z1);
  }
  return j;
}

// The coin ponds: coin n lies at (CoinX(n), the pond's coin row) under the
// litter S_Predmet_0n; coins "first" to "last" each have their litter
// flicked up off them, are picked and set in slot n.
inline float PondCoinX(int n) { return -405.0f + 90.0f * static_cast<float>(n - 1); }
inline std::string PondCoinsSet(const CScreen& screen, const char* coinArea, float coinZ, int first = 1,
                                int last = 10) {
  std::string j;
  char name[40];
  for (int n = first; n <= last; ++n) {
    std::snprintf(name, sizeof name, "T_Predmet_%02d", n);
    j += Flick(screen, name, PondCoinX(n), coinZ, 0, 30);
    std::snprintf(name, sizeof name, coinArea, n);
    j += ClickObject(name, 0.3);
    std::snprintf(name, sizeof name, "T_MonetaSlot_%02d", n);
    j += ClickObject(name, 0.4);
  }
  return j;
}

// The key spot: stone 2 flicked right off the key, stone 1 twice to the left.
inline std::string KeyUncovered(const CScreen& screen) {
  return Flick(screen, "T_Predmet_02", -262, -122, 20, 0) + Flick(screen, "T_Predmet_01", -310, -120, -20, 0) +
         Flick(screen, "T_Predmet_01", -370, -120, -20, 0);
}

// The mirror ray: mirror 1 turned back twice, mirrors 2 and 3 once.
inline std::string MirrorsTurned() {
  return ClickObject("TM_B26Mirror1", 0.3) + ClickObject("TM_B26Mirror1", 0.3) + ClickObject("TM_B26Mirror2", 0.3) +
         ClickObject("TM_B26Mirror3", 0.3);
}

}  // namespace wire
