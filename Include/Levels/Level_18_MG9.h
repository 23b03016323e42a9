#pragma once
// Seven chips on seven places (a centre and a ring of six) and six rubies
// around them, each touching the centre and two neighbouring ring places.
// Releasing the button over a ruby carries the three chips on its places
// one step round. Rays between rubies and chips light where a chip carries
// the colour its ruby and slot need; with every chip home all 18 are lit.
#include <string>

#include "Levels/BaseLevel.h"
#include "Levels/Pieces/PlaceMap.h"
#include "Levels/Pieces/TimedMove.h"

class CLevel_18_MG9 : public CBaseLevel {
 public:
  struct SRubin {
    qvxgame::CStaticObject3D* Glow = nullptr;  // not owned
    qvxgame::CStaticObject3D* PressedModel = nullptr;
    qvxgame::CStaticObject3D* Model = nullptr;
    qvxgame::CTriangleObject3D* Area = nullptr;
    int Mask = 0;
    int Pressed = 0;
    int Lit = 0;
    float GlowValue = 0.7f;
  };
  struct SFishkaPair {
    qvxgame::CStaticObject3D* Glow = nullptr;  // not owned
    qvxgame::CStaticObject3D* Chip = nullptr;
    int Mask = 0;
    int Lit = 0;
    float GlowValue = 0.7f;
    void SetPosition(const qvxmath::Vec3& p);
  };
  struct SLuch {
    qvxgame::CStaticObject3D* Ray = nullptr;  // not owned
    int Lit = 0;
  };
  struct STurnSlot {
    qvxmath::Vec3 Position;
    int Place = -1;  // none
  };

  CLevel_18_MG9();

  int OnAction(const std::wstring& name, int mode) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;
  // The pattern's fixed-step accumulator: no visible effect.
  virtual void UpdateFixedStep(float dt, int arg);
  void RenderObject(SBackObject& entry) override;

  int PressedRuby = -1;
  float RayValue = -1.0f;  // -1 flicker; 0 down to -1 while the rays fade in after the win
  int TurningRuby = -1;
  CTimedMove Turn;  // the clock of the running turn (half a second)
  int Active = 0;
  int SkipPending = 0;
  int Skipping = 0;
  int Won = 0;
  int Armed = 0;
  SRubin Rubies[6];
  SFishkaPair Chips[7];
  CPlaceMap Places;  // which chip lies on each place (0 the centre)
  SLuch Rays[18];    // ray i: ruby i / 3, slot i mod 3
  STurnSlot TurnSlots[3];
  qvxmath::Vec3 Homes[7];
  qvxmath::Vec3 SkipStarts[7];
  float SkipTimer = 0.0f;
  float SkipAngle = 0.0f;
  int SkipStage = 0;

  // The three places of a ruby's slots 0, 1, 2.
  static const int kRubyPlaces[6][3];

 private:
  void SetUp();
  void InitState();
  void Scramble();
  void UpdateInput(qvxgame::CMouseCursor* cursor);
  void UpdateTurn(float dt);
  void UpdateLight();
  void UpdateSkip(float dt);
  void UpdateGlows(float dt);
  void Win();
  bool IsTurningPlace(int place) const;
};
