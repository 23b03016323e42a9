/*
 * Moves a position along a list of points, one straight segment after another, forward or back.
 * LoadPoints fills the list and resets the settings, StartForward sets it going, and Update
 * advances Phase, the fraction of the current segment, and derives Position from it. Index is the
 * point the current segment leaves from.
 */
#include "Objects/MultiPointsInterpolator.h"

#include <memory>

#include "qvxcore/Log.h"
#include "qvxgame/PointObject3D.h"

MultiPointsInterpolator::MultiPointsInterpolator() { Reset(); }

int MultiPointsInterpolator::LoadPoints(const std::wstring& file, const std::wstring& modelName,
                                        qvxgame::CGameCore* core) {
  auto object = std::make_unique<qvxgame::CPointObject3D>(core);
  if (!object->LoadModel(file, modelName, 9, 0)) {
    qvxcore::InitError(L"Loading %s from %s", modelName.c_str(), file.c_str());
    qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
    qvxcore::AddDebugError();
    return 0;
  }
  // The old points are dropped only after the model has loaded, so a failed load leaves path and
  // settings intact. After a successful one, Speed and PingPong are back at their defaults and
  // must be set again.
  Points.clear();
  for (size_t i = 0; i < object->GetCountPoint(); ++i) Points.push_back(object->GetPoint(i));
  Reset();
  return 1;
}

int MultiPointsInterpolator::Reset() {
  Phase = 0.0f;
  Index = -1;
  State = kAtStart;
  Paused = 0;
  PingPong = 0;
  Speed = 1.0f;
  if (!Points.empty()) {
    Index = 0;
    Position = Points.front();
  }
  return static_cast<int>(Points.size());
}

// Unlike Reset, this keeps Speed, PingPong and Paused.
int MultiPointsInterpolator::Rewind() {
  Phase = 0.0f;
  State = kAtStart;
  if (!Points.empty()) {
    Index = 0;
    Position = Points.front();
  }
  return static_cast<int>(Points.size());
}

// Index and Phase are not touched, so motion goes on from where it is. After the end has been
// reached, call Rewind first to travel the whole path again.
void MultiPointsInterpolator::StartForward() {
  Paused = 0;
  State = kForward;
}

void MultiPointsInterpolator::Update(float dt) {
  const int n = static_cast<int>(Points.size());
  if (n == 0 || Paused || (State != kForward && State != kBackward)) return;
  auto valid = [n](int i) { return i >= 0 && i < n; };
  // Speed is in segments per second, whatever their length: at speed 2, a dt of 0.25 covers half a
  // segment.
  Phase += dt * Speed;
  if (State == kForward) {
    if (valid(Index) && valid(Index + 1))
      Position = Points[size_t(Index)] * (1.0f - Phase) + Points[size_t(Index + 1)] * Phase;
    if (Phase >= 1.0f) {
      Phase -= 1.0f;
      // Tests for another segment ahead. With 4 points, Index 1 moves on to 2, but at Index 2 the
      // segment from 2 to 3 was the last. The part of Phase above 1 carries over into the next
      // segment.
      if (Index + 2 < n) {
        ++Index;
      } else {
        // The end: the last point (a list of one point stays on it).
        State = kAtEnd;
        Phase = 0.0f;
        Position = Points.back();
        if (PingPong) {
          State = kBackward;
          // Going back starts at the last point, as a backward segment runs from Index to Index -
          // 1.
          Index = n - 1;
        }
      }
    }
  } else {
    if (valid(Index) && valid(Index - 1))
      Position = Points[size_t(Index)] * (1.0f - Phase) + Points[size_t(Index - 1)] * Phase;
    if (Phase >= 1.0f) {
      Phase -= 1.0f;
      // The same test in the other direction: Index 2 moves on to 1, while Index 1 has just
      // arrived at the first point.
      if (Index - 2 >= 0) {
        --Index;
      } else {
        Phase = 0.0f;
        State = kAtStart;
        Position = Points.front();
        if (PingPong) {
          State = kForward;
          Index = 0;
        }
      }
    }
  }
}
