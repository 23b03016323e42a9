#pragma once
// Moves a point along a polyline read from a point set, one segment at a
// time, at a set number of segments per second (a segment takes 1 / Speed
// seconds whatever its length). It only computes the position; what follows
// it belongs to the owner.
//
// States: 0 on the first point, 2 moving forward, 1 on the last point, 3
// moving backward. Each Update crosses at most one segment boundary; a
// larger step leaves a phase above 1 that the following calls work off.
#include <string>
#include <vector>

#include "qvxmath/Vec3.h"

namespace qvxgame {
class CGameCore;
}

class MultiPointsInterpolator {
 public:
  enum { kAtStart = 0, kAtEnd = 1, kForward = 2, kBackward = 3 };

  MultiPointsInterpolator();

  // Reads the points of the point set "modelName" in "file". 1 on success
  // (the motion is Reset); 0, logged, on failure, keeping the old points.
  int LoadPoints(const std::wstring& file, const std::wstring& modelName, qvxgame::CGameCore* core);
  // Back to the first point with every setting at its default; the point count.
  int Reset();
  // Back to the first point keeping speed, pause and ping-pong; the point count.
  int Rewind();
  void SetSpeed(float segmentsPerSecond) { Speed = segmentsPerSecond; }
  // Moves forward from wherever the motion stands.
  void StartForward();
  void Update(float dt);
  qvxmath::Vec3 GetPosition() const { return Position; }

  std::vector<qvxmath::Vec3> Points;
  qvxmath::Vec3 Position{0.0f, 0.0f, 0.0f};
  int Paused = 0;    // non-zero: Update does nothing
  int PingPong = 0;  // non-zero: the motion reverses at either end
  int State = kAtStart;
  float Phase = 0.0f;  // within the current segment, 0..1
  float Speed = 1.0f;  // segments per second
  int Index = -1;      // the segment's first point (forward) or last (backward); -1 with no points
};
