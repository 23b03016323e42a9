#pragma once
// Six notes on a stave of five lines, dragged up and down; released, a
// note snaps to the nearest line. The lever (worked by the scene's scripts)
// plays the notes one after another and then shows for each whether it is
// on its line (green), one line off (orange) or further (red); notes on
// their lines lock. Worked with every note in place, the lever solves it.
// Six glints flicker at random over the scene.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/GrabDrag.h"

class CLevel_2_MG : public CBaseLevel {
 public:
  static constexpr int kNotes = 6;
  static constexpr int kLines = 5;

  class CSimpleGlare {
   public:
    virtual ~CSimpleGlare() = default;
    virtual void Init();
    virtual void SetObject(qvxgame::CStaticObject3D* object) { Object = object; }
    virtual void Update(float dt);
    virtual void Render();
    void ApplyAlpha();

    float MinAlpha = 0.0f, MaxAlpha = 0.5f;
    float Target = 0.0f, Current = 0.0f;
    float Speed = 3.0f;
    qvxgame::CStaticObject3D* Object = nullptr;  // not owned
  };

  struct SNota {
    qvxgame::CBaseGeometryObject* Coin = nullptr;  // not owned, as all of them
    qvxgame::CBaseGeometryObject* Highlight = nullptr;
    qvxgame::CStaticObject3D* Glow = nullptr;
    qvxgame::CBaseGeometryObject* Red = nullptr;
    qvxgame::CBaseGeometryObject* Orange = nullptr;
    qvxgame::CBaseGeometryObject* Green = nullptr;
    qvxgame::CTriangleObject3D* HitArea = nullptr;
    qvxgame::CBaseGeometryObject* Sparks = nullptr;
    qvxgame::CBaseGeometryObject* Wave = nullptr;
    float Height = 0.0f;
    float Target = 0.0f;
    int Movable = 0;
    int Moving = 0;
    float From = 0.0f, To = 0.0f;
    float T = 0.0f;

    // Every part but the wave to height z.
    void SetHeight(float z);
    // Starts the slide from where the coin stands to z.
    void Release(float z);
    float CoinZ() const;
    qvxmath::Vec3 Position() const;
    // One frame of the slide at "rate" per second; whether it was moving.
    bool Advance(float dt, float rate);
  };

  // The line a note released at height z snaps to.
  static float SnapLine(float z);

  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  // Plays note i's string for the line it stands on; false (and nothing
  // played) when it stands on none.
  bool PlayNote(int i);
  // Whether every note stands on its line; those that do are locked.
  bool CheckNotes();
  void ShowColours();

  CSimpleGlare Glares[kNotes];
  SNota Notes[kNotes];
  int Skipping = 0;
  int Active = 0;
  int Playing = 0;
  int LeverWait = 0;
  int SkipPending = 0;
  int PlayFlags[9] = {};
  int AnyMoving = 0;
  CGrabDrag Drag;  // the held note; its offset is the note minus the cursor
  qvxmath::Vec3 LastCursor;
  float PlayTime = 0.0f;
  float Lines[kLines] = {25, -25, -75, -125, -175};

 private:
  void SetupNotes();
  void PlaceNotes();
  void ReleaseWrongNotes();
  void UpdateSkip(float dt);
  void UpdateDrag(float dt, qvxgame::CMouseCursor* cursor);
  void UpdatePlayback(float dt);
};
