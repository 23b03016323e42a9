#pragma once
// The base of every animated scene object a scene's effect list makes.
//
// An effect is a geometry object built on the game core. The effect list
// creates it, hands it the Properties element of its list entry through
// Load(element, scene model file, flags) (0 on success, negative on a
// failure) and from then on the scene owns it through its object-table entry:
// Load(flags) on every visit, Update and Render each frame while the entry is
// shown, UnLoad and delete when the player leaves.
//
// The engine's particle systems, particle effects and video objects are not
// geometry objects; CEngineEffect<T> wraps one so that it can stand in an
// entry like any effect, and EffectCast<T> reaches the wrapped object.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "qvxgame/BaseGeometryObject.h"

class TiXmlElement;

namespace qvxgame {
class CGameCore;
class CMouseCursor;
}  // namespace qvxgame

// E_FAIL of the effect loads.
constexpr long kEffectFail = static_cast<long>(static_cast<int>(0x80004005u));

class CBaseEffect : public qvxgame::CBaseGeometryObject {
 public:
  explicit CBaseEffect(qvxgame::CGameCore* core);
  ~CBaseEffect() override;
  CBaseEffect(const CBaseEffect&) = delete;
  CBaseEffect& operator=(const CBaseEffect&) = delete;

  using qvxgame::CBaseObject::Load;

  // Appends the model names of the scene file the effect draws itself, so
  // that the scene does not draw them a second time. Nothing by default.
  virtual void GetModelNames(std::vector<std::wstring>& names);

  // The wrapped engine object when this effect wraps one of class "type";
  // null otherwise.
  virtual void* GetWrapped(const std::type_info& type);
};

// The object behind "object" as a T: the object itself when it is one, or
// the engine object a wrapper holds. Null otherwise.
template <class T>
T* EffectCast(qvxgame::CBaseObject* object) {
  if (object == nullptr) return nullptr;
  if (T* direct = dynamic_cast<T*>(object)) return direct;
  if (auto* effect = dynamic_cast<CBaseEffect*>(object)) return static_cast<T*>(effect->GetWrapped(typeid(T)));
  return nullptr;
}

// An engine particle system, particle effect or video object standing in a
// scene entry. Every call the scene makes is handed on.
template <class T>
class CEngineEffect : public CBaseEffect {
 public:
  explicit CEngineEffect(qvxgame::CGameCore* core) : CBaseEffect(core), mInner(std::make_unique<T>(core)) {}

  T* Get() const { return mInner.get(); }
  void* GetWrapped(const std::type_info& type) override {
    return type == typeid(T) ? static_cast<void*>(mInner.get()) : nullptr;
  }

  long Load(const TiXmlElement* element, const std::wstring& sceneFile, int flags) override {
    return mInner->Load(element, sceneFile, flags);
  }
  int Load(int flags) override { return static_cast<int>(mInner->Load(flags)); }
  int UnLoad(int flags) override { return static_cast<int>(mInner->UnLoad(flags)); }
  void Release(int flags = 0) override {
    if (mInner) mInner->Release(flags);
    CBaseEffect::Release(flags);
  }
  long Render() override { return mInner->Render(); }
  long Update(float dt, qvxgame::CMouseCursor* cursor) override { return mInner->Update(dt, cursor); }
  void SetAlpha(float alpha) override {
    CBaseEffect::SetAlpha(alpha);
    mInner->SetAlpha(alpha);
  }
  float GetAlpha() const override { return mInner->GetAlpha(); }
  void SetVisible(int visible) override {
    CBaseEffect::SetVisible(visible);
    mInner->SetVisible(visible);
  }
  void Stop(int mode) override { mInner->Stop(mode); }
  void SetPosition3D(const qvxmath::Vec3& p) override {
    CBaseEffect::SetPosition3D(p);
    mInner->SetPosition3D(p);
  }
  void SetWorldMatrix3D(const qvxmath::Mat4& world) override {
    CBaseEffect::SetWorldMatrix3D(world);
    if constexpr (requires(T & t) { t.SetWorldMatrix3D(world); }) mInner->SetWorldMatrix3D(world);
  }
  void SetRender2D(bool on) override {
    CBaseEffect::SetRender2D(on);
    if constexpr (requires(T & t) { t.SetRender2D(1); }) mInner->SetRender2D(on ? 1 : 0);
  }

 private:
  std::unique_ptr<T> mInner;
};
