#pragma once
// A group path: named tracks of timed positions, each driving the scene
// objects attached to it. The format of the GroupPath element is in
// docs/formats.md ("Group paths").
#include <string>
#include <vector>

#include "qvxmath/Vec3.h"

#pragma GCC visibility push(default)

class TiXmlElement;

namespace qvxgame {

class CBaseGeometryObject;

class CGroupPathObject {
 public:
  struct SKey {
    float time = 0;
    qvxmath::Vec3 position;
  };
  struct STrack {
    std::wstring name;
    std::vector<SKey> keys;                     // by time
    std::vector<CBaseGeometryObject*> objects;  // not owned
  };

  CGroupPathObject() = default;
  CGroupPathObject(const CGroupPathObject&) = default;
  CGroupPathObject& operator=(const CGroupPathObject&) = default;

  // Reads a GroupPath element. Nonzero on success; 0 (logged) when it has
  // no track with keys.
  int Load(const TiXmlElement* element);
  // Attaches an object to a track (by name, without regard to case). False
  // when the track does not exist or the object is null.
  bool AddObject(const std::wstring& track, CBaseGeometryObject* object);
  void ClearObjects();
  void Release();

  // Plays from the start; the objects jump to the first keys.
  void Start();
  // Stops where it is.
  void Stop();
  // Puts every object at its track's end and stops.
  void GoToEnd();
  bool IsInfinity() const { return mInfinity; }
  // Nonzero while the path runs.
  int IsPlay() const { return mPlaying ? 1 : 0; }
  // Advances the path and moves the attached objects.
  void Update(float dt);

  const std::wstring& GetName() const { return mName; }
  float GetDuration() const { return mDuration; }
  float GetTime() const { return mTime; }
  const std::vector<STrack>& GetTracks() const { return mTracks; }
  static qvxmath::Vec3 Sample(const STrack& track, float time);

 private:
  void Apply();

  std::wstring mName;
  std::vector<STrack> mTracks;
  float mDuration = 0;
  float mTime = 0;
  bool mInfinity = false;
  bool mPlaying = false;
};

}  // namespace qvxgame

#pragma GCC visibility pop
