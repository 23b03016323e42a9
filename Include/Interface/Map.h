#pragma once
// The chapter map: a full-screen form that shows the story's locations as
// markers on a painted map, marks the current location and the places where
// something can be done, names the location under the cursor and sends the
// player to a location with one click. It also answers the level hint with
// a route: the portal of the current scene that leads one step closer to
// the nearest location with something to do, and where that location lies.
//
// The chapter opens it, runs its fades and frames through its map states,
// tells it the current location at every level start and runs the travel
// action once the map has closed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Logic/EpisodeServices.h"
#include "qvxgame/GUIForm.h"
#include "qvxmath/Vec3.h"

class CBaseEpisod;
class CBaseLevel;
namespace qvxgame {
class CGUILabel;
class CMouseCursor;
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace qvxgame
namespace ParticleEngine {
class CParticleEffect;
}

// A way out of a location's scene towards a neighbouring location.
struct SMapNeighbour {
  std::wstring Name;
  std::wstring Portal;
};

// One location, read from a Level element of the layout.
struct SMapLocation {
  std::wstring Name;
  std::wstring Text;
  std::wstring SceneFile;
  std::wstring ModelName;
  std::wstring AtionBackOpen;
  int32_t Opened = 0;
  int32_t Active = 0;
  int32_t Current = 0;
  int32_t Shown = 1;
  int32_t Bonus = 0;
  int32_t Morph = 0;
  int32_t InMap = 1;
  std::wstring ParentBack;
  std::vector<SMapNeighbour> Neighbours;
  SMapLocation* RouteParent = nullptr;
  float CostF = 0.0f, CostG = 0.0f, CostH = 0.0f;
  std::unique_ptr<qvxgame::CTriangleObject3D> Click;
  std::unique_ptr<qvxgame::CStaticObject3D> Marker;
  std::unique_ptr<ParticleEngine::CParticleEffect> Effect;
  float Hover = -1.0f;
};

class CMap : public qvxgame::CGUIForm {
 public:
  static constexpr int kMaxLocations = 100;

  CMap(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  ~CMap() override;

  using qvxgame::CGUIForm::Load;
  using qvxgame::CGUIForm::Update;
  long LoadProperty(const TiXmlElement* element, int flags) override;
  // 1 in the frame the map starts closing, else 0.
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void Release(int flags = 0) override;
  int UnLoad(int flags) override;
  void ReLoadTexts() override;

  // 1 when the opening or the closing fade has just ended.
  virtual int UpdateFade(float dt);
  virtual void ApplyFade(float factor);

  void Open(CBaseEpisod* episode);
  void Close();
  // 1 when a travel action was run.
  int RunPendingTravel();
  void SetCurrentLocation(const std::wstring& sceneFile);
  void SetCurrentLocationByName(const std::wstring& name);
  void RefreshStates(CBaseEpisod* episode);
  // The portal of the current scene towards the nearest location with
  // something to do; empty when there is no route.
  std::wstring FindRoute(CBaseEpisod* episode);
  void SetHintTarget();
  bool HasActionAt(const std::wstring& name) const;
  bool IsLocationOpened(const std::wstring& name) const;

  int GetLocationCount() const { return static_cast<int>(mLocations.size()); }
  const SMapLocation& GetLocation(int i) const { return mLocations[static_cast<size_t>(i)]; }
  int GetFadeState() const { return mFadeState; }
  float GetFade() const { return mFade; }
  float GetMapAlpha() const { return mMapAlpha; }
  int GetHovered() const { return mHovered; }
  const std::wstring& GetPendingTravel() const { return mPendingTravel; }
  int GetRouteTarget() const { return mRouteTarget; }
  int GetRouteSteps() const { return mRouteSteps; }
  int GetHintFlightState() const { return mFlightState; }
  const qvxmath::Vec3& GetHintFlightTarget() const { return mFlightTarget; }
  // True while the bonus chapter's map is the one shown.
  static bool ShowsBonusMap();

  // What the chapter calls on the map.
  IEpisodeMap* GetEpisodeLink() const { return mLink.get(); }

 protected:
  // The level's answers the location states are made of.
  virtual std::wstring LevelXmlPath(CBaseLevel* level);
  virtual bool LevelHasActiveObjects(CBaseLevel* level);
  virtual int LevelMorphCount(CBaseLevel* level);
  virtual void PlayMapSound(const wchar_t* name);
  virtual bool IsMouse(int button, int query) const;
  // Runs the close button for the frame; true when it was clicked.
  virtual bool Clicked(qvxgame::CGUIBaseObject* button, float dt, qvxgame::CMouseCursor* cursor);

 private:
  struct SMapSet {
    std::unique_ptr<qvxgame::CStaticObject3D> Back, WideBack, Tick;
    std::unique_ptr<qvxgame::CTriangleObject3D> Toggle;
  };
  std::unique_ptr<qvxgame::CStaticObject3D> LoadMapModel(const std::wstring& file, const std::wstring& name, int flags);
  std::unique_ptr<qvxgame::CTriangleObject3D> LoadMapClick(const std::wstring& file, const std::wstring& name,
                                                           int flags);
  std::unique_ptr<ParticleEngine::CParticleEffect> LoadMapEffect(const std::wstring& path, int flags);
  void ReadLocation(const TiXmlElement* level, int flags);
  std::wstring LocationText(const std::wstring& name) const;
  void UpdateEffects(float dt);
  void RenderNamePlate(SMapLocation& location);
  void RenderAt(qvxgame::CStaticObject3D* model, const qvxmath::Vec3& at, float alpha);
  qvxgame::CGUILabel* Label(const wchar_t* name) const;
  SMapLocation* LastByName(const std::wstring& name);
  int Index(const SMapLocation* location) const;
  void SetCurrentByName(const std::wstring& name, int depth);

  std::vector<SMapLocation> mLocations;
  qvxgame::CGUIBaseObject* mBClose = nullptr;
  qvxgame::CGUILabel* mLLocation = nullptr;
  std::vector<qvxgame::CGUILabel*> mMainLabels, mBonusLabels;
  qvxgame::CGUILabel *mLCounterText = nullptr, *mLCounterCifra = nullptr;
  SMapSet mMain, mBonus;
  std::unique_ptr<qvxgame::CStaticObject3D> mZnachki, mOrange, mGreen, mOrange2, mGrey, mBackArrow;
  std::unique_ptr<qvxgame::CStaticObject3D> mNameRight, mNameLeft, mAlphaRight, mAlphaLeft, mNameBack;
  std::unique_ptr<qvxgame::CTriangleObject3D> mBackArea;
  std::unique_ptr<ParticleEngine::CParticleEffect> mDeystviya, mSvechi;
  int mLoadFlags = 0;

  int mFadeState = 0;
  float mFade = 0.0f;
  float mMapAlpha = 0.0f;
  float mTimeOpen = 0.0f;
  int mHovered = -1;
  CBaseEpisod* mEpisode = nullptr;
  std::wstring mPendingTravel;
  int mRouteTarget = -1;
  int mRouteSteps = 0;
  int mFlightState = 0;
  float mFlightTimer = 0.0f;
  qvxmath::Vec3 mFlightTarget{0.0f, 0.0f, 0.0f};

  std::unique_ptr<IEpisodeMap> mLink;
};

extern CMap* mMap;
