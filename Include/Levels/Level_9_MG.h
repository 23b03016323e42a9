#pragma once
// Seven chips on five tracks drawn on a board: three straight lines through
// the centre and two closed hexagons. Dragging a chip moves every chip of
// its track along it, keeping their spacing; a chip standing on a junction
// leaves along the crossing track the player pulls it on. Released, the
// chips of the track snap to the nearest track points. Solved when each of
// seven target junctions holds a chip (any chip).
#include <string>
#include <vector>

#include "Levels/BaseLevel.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CStaticObject3D;
}

class CLevel_9_MG : public CBaseLevel {
 public:
  static constexpr int kTracks = 5;
  static constexpr int kChips = 7;
  static constexpr int kJunctions = 13;
  static constexpr int kTargets = 7;
  // A grab becomes a pull past this distance.
  static constexpr float kPullDistance = 25.0f;
  // The release snap runs at this rate (a fifth of a second).
  static constexpr float kSnapRate = 5.0f;

  // A polyline on the board (points at y 0), open or closed.
  struct SSpline {
    virtual ~SSpline() = default;
    virtual void Clear();
    virtual void AddPoint(const qvxmath::Vec3& p);
    virtual int GetCount() const;
    // On a closed track i wraps; on an open one it stops at the ends; the
    // origin for an empty track.
    virtual qvxmath::Vec3 GetPoint(int i) const;
    virtual bool IsValidIndex(int i) const;
    virtual float GetLength() const { return 0.0f; }
    // The point at fraction t of the segment that holds p.
    virtual qvxmath::Vec3 PointOnSegment(const qvxmath::Vec3& p, float t) const;
    // p projected at right angles onto the segment that holds it, kept
    // within that segment; "clamped" is set when an open track's end
    // stopped it.
    virtual qvxmath::Vec3 Project(const qvxmath::Vec3& p, bool& clamped) const;
    // On an open track's end segment: p at least as far from the origin as
    // both its points becomes the farther one (true).
    virtual bool ClampToEnd(qvxmath::Vec3& p) const;
    virtual float SegmentFraction(const qvxmath::Vec3& p) const;
    virtual int FindNearestPoint(const qvxmath::Vec3& p) const;
    // The first point of the segment that holds p; -1 with fewer than two points.
    virtual int FindSegment(const qvxmath::Vec3& p) const;
    virtual float DistanceFromNearest(const qvxmath::Vec3& p) const;
    virtual void SetClosed(bool closed);
    virtual int NextIndex(int i) const;
    virtual int PrevIndex(int i) const;

    std::vector<qvxmath::Vec3> Points;
    bool Closed = false;
  };

  // A chip: its model, highlight and hit area move together.
  struct SFishka {
    virtual ~SFishka() = default;
    virtual void Init();
    virtual void Update(float dt, qvxgame::CMouseCursor* cursor);
    virtual void SetObjects(qvxgame::CStaticObject3D* model, qvxgame::CStaticObject3D* highlight,
                            qvxgame::CTriangleObject3D* area);
    virtual void Render();
    virtual bool HitTest(const qvxmath::Vec3& point) const;
    virtual void SetPosition(const qvxmath::Vec3& p);
    virtual void SetAlpha(float alpha);
    virtual float GetAlpha() const;
    virtual void SetAngle(float a);
    virtual void SetHighlighted(bool on);
    virtual float GetAngle() const;
    virtual qvxmath::Vec3 GetPosition() const;
    virtual void StartFlash(float seconds);
    virtual void SetHoverEnabled(bool on);

    qvxgame::CStaticObject3D* Model = nullptr;      // not owned
    qvxgame::CStaticObject3D* Highlight = nullptr;  // not owned
    qvxgame::CTriangleObject3D* HitArea = nullptr;  // not owned
    bool Highlighted = false;
    float OverlayAlpha = 0.5f;
    bool Flash = false;
    float FlashTime = 0.0f;
    bool HoverEnabled = false;
  };

  struct STrackNode {
    qvxgame::CTriangleObject3D* Area = nullptr;  // not owned
    std::vector<int> Tracks;
  };

  // The whole board, rebuilt at every scene start.
  struct STrackBoard {
    int State = 0;  // 0 stopped, 1 playing, 4 solved
    bool FinalDone = false;
    int DragState = 0;  // 0 idle, 2 a chip is held, 3 the release snap runs
    std::vector<SSpline> Tracks;
    std::vector<SFishka> Chips;
    std::vector<int> ChipTrack;
    std::vector<qvxmath::Vec3> SnapFrom, SnapTo;
    std::vector<qvxmath::Vec3> LastPositions;
    std::vector<int> PointOffset;
    std::vector<STrackNode> Junctions;
    std::vector<qvxgame::CTriangleObject3D*> Targets;
    int Held = -1;
    float SnapT = 0.0f;
    int Moved = 0;
    qvxmath::Vec3 GrabPoint;
    qvxmath::Vec3 GrabOffset;

    void Reset();
    void Setup(CBaseBack& scene);
    void PlaceOnStart();
    void PlaceOnTargets();
    void Update(float dt, qvxgame::CMouseCursor* cursor);
    void JoinTrack(int track);
    void Release();
    bool AllTargetsCovered() const;
  };

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  virtual void UpdateFixedStep(float dt, int arg);

  STrackBoard mBoard;
};
