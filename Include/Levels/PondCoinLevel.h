#pragma once
// A pond covered with floating debris hides ten coins. The player flicks
// the debris aside, clicks the water to raise ripples and bubbles, picks up
// the coins and sets each into one of ten places; solved when all ten are
// placed. Two scenes run this puzzle; what differs between them is one row
// of STwin.
#include <memory>
#include <string>
#include <vector>

#include "Levels/BaseLevel.h"
#include "Levels/PhysPredmet.h"

namespace ParticleEngine {
class CParticleEffect;
}
namespace qvxgame {
class CBaseGeometryObject;
class CPointObject3D;
}  // namespace qvxgame

class CPondCoinLevel : public CBaseLevel {
 public:
  struct STwin {
    const wchar_t* BorderFile;
    const wchar_t* BorderSet;
    const wchar_t* RippleFile;
    const wchar_t* CoinModel;  // formats with the coin's number, 1..10
    const wchar_t* CoinArea;
    const wchar_t* PlaceModel;       // formats with the place's number, 01..10
    const wchar_t* PlaceReflection;  // a second model per place, or null
    int Bubbles;
    const wchar_t* CompletedFlag;
    const wchar_t* PlaceAction;
    bool PlaceActionShows;  // the place action shows the places (else hides them)
    const wchar_t* WinAction;
    bool ShowsCoins;            // the scene start makes the coin models visible
    bool CompletedShowsPlaces;  // the completed flag shows every place
    int Debris;                 // "S_Predmet_%.2d" numbers Debris down to 1
    const wchar_t* ExtraModel;  // the bobbing items after the debris
    const wchar_t* ExtraArea;
    int Extras;
    int UnboundExtras[2];      // extra numbers left without objects (0: none)
    float ExtraHeight;         // the extras are put at this y (negative: left)
    const wchar_t* LastModel;  // one more bobbing item, or null
    const wchar_t* LastArea;
    bool DragLastToFirst;  // the order the frame offers the items to the cursor
    SPhysPredmet::SConstants Physics;
  };

  // One coin: lying in the pond (1), held (5), returning (3), flying to a
  // place (4), placed (2).
  struct SMoneta {
    int State = 0;
    qvxgame::CStaticObject3D* Model = nullptr;      // not owned
    qvxgame::CTriangleObject3D* HitArea = nullptr;  // not owned; stays where the coin lies
    float T = 0.0f;
    float PlaceRadiusSq = 1000.0f;
    qvxmath::Vec3 From;
    qvxmath::Vec3 To;

    void SetObjects(qvxgame::CStaticObject3D* model, qvxgame::CTriangleObject3D* area);
    bool TryPick(qvxgame::CMouseCursor* cursor);
    bool TryPlace(qvxgame::CMouseCursor* cursor, CPondCoinLevel& level);
    void MoveToPlace();
    void MoveToPoint(const qvxmath::Vec3& p);
    void Update(float dt);
  };

  static constexpr int kCoins = 10;
  static constexpr int kPlaces = 10;
  static constexpr int kMaxBubblesPopped = 10;
  static constexpr float kBubbleReachSq = 50000.0f;

  explicit CPondCoinLevel(const STwin& twin);
  ~CPondCoinLevel() override;

  int Load(int flags) override;
  int UnLoad(int flags) override;
  int OnAction(const std::wstring& name, int mode) override;
  void RenderObject(SBackObject& entry) override;
  void OnUpdate(float dt, qvxgame::CMouseCursor* cursor) override;

  const STwin& Twin() const { return mTwin; }
  bool PlaceTaken(int place) const;

  std::unique_ptr<ParticleEngine::CParticleEffect> mRipple;
  std::vector<qvxgame::CBaseGeometryObject*> mBubbles;  // not owned
  qvxgame::CTriangleObject3D* mPondArea = nullptr;      // not owned
  SMoneta mCoins[kCoins];
  std::vector<qvxgame::CStaticObject3D*> mPlaceModels[kPlaces];  // not owned
  qvxmath::Vec3 mPlacePositions[kPlaces];
  bool mPlaceTaken[kPlaces] = {};
  std::unique_ptr<qvxgame::CPointObject3D> mBorder;
  qvxmath::Vec3 mGrabOffset;
  int mPlacedCount = 0;
  int mHeldCoin = -1;
  int mDone = 0;
  int mSkipMode = 0;
  SPhysPredmet::STable mItems;

 private:
  void BindPondObjects();
  void StepPondItems(float dt) { SPhysPredmet::StepItems(mItems, dt); }
  void PopBubbles(const qvxmath::Vec3& p);
  void TryPickCoin(qvxgame::CMouseCursor* cursor);
  void SetPlacesVisible(int on);
  void TakePlace(int place);
  void Win();

  const STwin& mTwin;
};
