#pragma once
// A ring cut into 18 sectors of 20 degrees whose pieces start out of place.
// The player picks one sector and then a second; the two pieces travel
// round the ring, the shorter way, into each other's places. A piece that
// reaches its home place locks; with all 18 home the puzzle is solved. Two
// scenes run this puzzle; what differs between them is one row of STwin.
#include <memory>
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/PickPair.h"
#include "Levels/Pieces/TimedMove.h"

class CSectorRingLevel : public CBaseLevel {
 public:
  struct STwin {
    const wchar_t* Board;
    const wchar_t* CompletedFlag;
    const wchar_t* ActiveFlag;
    const wchar_t* StartAction;
    const wchar_t* WinAction;
    // Models and click areas are bound through the lookups that log a
    // missing one.
    bool LoggedLookups;
    // The click sounds start again with the first one at every scene start.
    bool ClickSoundsRestart;
    // The skip plays the locking sound once more even if it played before.
    bool SkipReplaysFixedSound;
    // Load makes every record anew rather than only the missing ones.
    bool LoadMakesAll;
  };

  struct SPazlSector {
    float BaseAngle = 0.0f;
    float FromAngle = 0.0f;
    float Angle = 0.0f;  // the models face (cos Angle, 0, sin Angle)
    float ToAngle = 0.0f;
    CTimedMove Move;    // the clock of the running rotation
    float Glow = 0.0f;  // the selection overlay's alpha
    float Rest = 1.0f;  // 1 while not selected; 1 - Rest is the wobble
    int Hover = 0;
    int Selected = 0;
    int Placed = 0;
    int Slot = 0;                               // the ring place it occupies, always its index in Sectors
    qvxgame::CStaticObject3D* Piece = nullptr;  // not owned
    qvxgame::CStaticObject3D* Overlay = nullptr;
    qvxgame::CStaticObject3D* Piece2 = nullptr;
    qvxgame::CTriangleObject3D* ClickArea = nullptr;

    float ReadAngle();
    void StartRotation(float target);
    void SetAngleInstant(float a);
    bool IsRotating() const { return Move.IsMoving(); }
    void Render();
    void RenderWobble();
  };

  static constexpr int kSectors = 18;
  static constexpr float kHome = 1.5707964f;   // pi/2: the models are authored facing (0, 0, 1)
  static constexpr float kStep = 0.34906587f;  // 20 degrees

  explicit CSectorRingLevel(const STwin& twin) : Twin(twin) {}

  int Load(int flags) override;
  int UnLoad(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  // The records in slots i and j swap places, turning round the ring.
  void SwapSectors(int i, int j);
  void SwapSectorsInstant(int i, int j);

  const STwin& Twin;
  std::unique_ptr<SPazlSector> Sectors[kSectors];  // by ring slot
  CPickPair Picks;
  int Active = 0;
  int Solved = 0;
  int SkipMode = 0;
  int FixedSoundPlayed = 0;
  int ClickSoundToggle = 0;

 private:
  void Bind(SPazlSector& sector, int number);
  void ResetSector(SPazlSector& sector);
  void Select(SPazlSector& sector);
  void Deselect(SPazlSector& sector);
  void UpdateSector(SPazlSector& sector, float dt, qvxgame::CMouseCursor* cursor);
  void Swap(int i, int j, bool instant);
};
