#pragma once
// The root of every engine object a scene holds. Operations returning long
// fail with a negative value; those returning int or bool fail with 0.
#include <string>

#pragma GCC visibility push(default)

class TiXmlElement;

namespace qvxgame {

class CGameCore;
class CMouseCursor;

class CBaseObject {
 public:
  explicit CBaseObject(CGameCore* core = nullptr);
  CBaseObject(const CBaseObject&) = default;
  CBaseObject& operator=(const CBaseObject&) = default;

  // The virtual operations keep this order.
  virtual long LoadProperty(const TiXmlElement* element, int flags);
  virtual int Load(int flags);
  virtual long Load(const TiXmlElement* element, int flags);
  virtual long Load(const TiXmlElement* element, const std::wstring& name, int flags);
  virtual long Render();
  virtual long Update(float dt, CMouseCursor* cursor);
  virtual void Release(int flags = 0);
  virtual void SetVisible(int visible);
  virtual int GetVisible() const;
  virtual const std::wstring& GetName() const;
  virtual void SetName(const std::wstring& name);
  virtual int UnLoad(int flags);
  virtual void LoadTransformForMesh();
  virtual void SetAlpha(float alpha);
  virtual float GetAlpha() const;
  virtual void Stop(int mode);
  virtual void Pause();
  virtual void UnPause();
  virtual long OnEvent(int code, void* data);
  virtual ~CBaseObject();

  CGameCore* GetGameCore() const { return mGameCore; }
  bool IsPaused() const { return mPaused; }

 protected:
  CGameCore* mGameCore = nullptr;
  std::wstring mName;
  int mVisible = 1;
  float mAlpha = 1.0f;
  bool mPaused = false;
};

}  // namespace qvxgame

#pragma GCC visibility pop
