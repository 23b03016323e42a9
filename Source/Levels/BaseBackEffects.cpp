// The scene's effect list: the "_anim" companion of the scene file makes the
// animated objects of the scene's entries on each visit.
#include <algorithm>
#include <cstring>

#include "Levels/BaseBack.h"
#include "Objects/EffectTypes.h"
#include "ParticleEngine/ParticleEffect.h"
#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// A particle file name is at most this many characters.
constexpr size_t kMaxParticlePath = 99;

// Effects are built inside entries the scene already has: LoadAnimObjects finds the entry an
// Object element names, replaces its object with one from the keyword's factory and loads that
// from the Properties element. ObjectTable and ObjectIndexByName must therefore be filled first,
// as an unknown name is logged and skipped. A bad element costs only its own effect, and the load
// still returns true. The remaining methods hide entries by class for debugging and hand out typed
// pointers by name.
const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}

// The placement of a sub-object of a model file, from the file itself.
bool GetModelTransform(const std::wstring& file, const std::wstring& name, qvxmath::Mat4& out) {
  // The model file is loaded anew on each call just to read one node. On failure out keeps its old
  // contents.
  auto scene = qvxcore::LoadGltfFile(file, qvxfile::FT_MODEL);
  if (!scene) return false;
  const int node = scene->FindNode(name);
  if (node < 0) return false;
  std::memcpy(out.m, scene->nodes[static_cast<size_t>(node)].global.data(), sizeof(out.m));
  return true;
}

// Whether "object" is of the class "cls" (or wraps one).
bool IsOfClass(qvxgame::CBaseObject* object, const std::type_info* cls) {
  if (object == nullptr || cls == nullptr) return false;
  // The typeid match is exact, so an object of a derived class does not count. A wrapping effect
  // is asked for the inner object instead.
  if (typeid(*object) == *cls) return true;
  auto* effect = dynamic_cast<CBaseEffect*>(object);
  return effect && effect->GetWrapped(*cls) != nullptr;
}

}  // namespace

bool CBaseBack::LoadAnimObjects(const std::wstring& path, const std::wstring& modelFile) {
  // Set before the early returns, so a scene with a missing or damaged list counts as loaded too.
  EffectsLoaded = 1;
  if (!qvxfile::DataFileExists(path)) return true;
  TiXmlDocument doc(path);
  // A damaged list is named (the reader logs malformed XML); the scene
  // opens with its plain models.
  if (!doc.LoadFile()) return true;
  const TiXmlElement* list = doc.FirstChildElementUpper(std::wstring_view(L"Objects"));
  if (list == nullptr) {
    KEST_LOG_WARNING(L"Effect list %s has no Objects element; the scene has no effects", path.c_str());
    return true;
  }

  for (const TiXmlElement* o = list->IterateChildrenElementUpper(std::wstring_view(L"Object"), nullptr); o;
       o = list->IterateChildrenElementUpper(std::wstring_view(L"Object"), o)) {
    const TiXmlAttribute* typeAttr = Attr(o, L"Type");
    const TiXmlAttribute* nameAttr = Attr(o, L"NameObj");
    if (typeAttr == nullptr || nameAttr == nullptr) continue;
    const std::wstring type = typeAttr->ValueUtf8();
    const std::wstring nameObj = nameAttr->ValueUtf8();

    auto found = ObjectIndexByName.find(nameObj);
    if (found == ObjectIndexByName.end()) {
      KEST_LOG_ERROR(L"No find object %s.", nameObj.c_str());
      continue;
    }
    const TiXmlElement* properties = o->FirstChildElementUpper(std::wstring_view(L"Properties"));
    if (properties == nullptr) continue;
    SBackObject& entry = ObjectTable[static_cast<size_t>(found->second)];

    const SEffectType* kind = FindEffectType(type);
    if (kind == nullptr) continue;  // not a keyword: nothing changes
    // Such a keyword makes no object: it only sets the rotation speed of the one already there,
    // and without a Speed attribute the old speed stays.
    if (!kind->Creates) {
      if (const TiXmlAttribute* speed = Attr(properties, L"Speed")) entry.RotateSpeed = speed->FloatValue();
      continue;
    }
    if (kind->Factory == nullptr) {
      // The class of this keyword is not part of this program yet.
      KEST_LOG_WARNING(L"Effect type %s is not available. name = %s", kind->Keyword.c_str(), nameObj.c_str());
      continue;
    }

    DropObject(entry);
    // Cleared after the drop, so DropObject still sees the flag that belonged to the old object.
    // With 0 here, the model clean-up further down passes over entries that hold effects.
    entry.OwnsObject = 0;
    CBaseEffect* effect = kind->Factory(mGameCore);
    entry.Object = effect;

    bool loaded = false;
    // The presence of fPosT picks this route, not its value: fPosT="0" still comes here, but is
    // loaded without a placement.
    if (kind->Keyword == L"PARTICLE_EFFECT" && Attr(properties, L"fPosT") != nullptr) {
      loaded = LoadParticleEffectFromFile(entry, properties, modelFile, nameObj);
    } else {
      // A negative result means failure; zero counts as loaded.
      loaded = effect->Load(properties, modelFile, 0) >= 0;
    }
    if (kind->Render2D) entry.Render2D = 1;
    if (kind->IsVideo) entry.IsVideo = 1;
    if (!loaded) {
      // The table's message is used as the format string, so it must take exactly one string
      // argument, the object name.
      KEST_LOG_ERROR(kind->FailMessage.c_str(), nameObj.c_str());
      delete effect;
      entry.Object = nullptr;
      continue;
    }

    // Effects of these kinds report the models they use, and the entries of those names give up
    // their own. If an effect lists "a" and "b" and only "a" is in the index, "a" stops needing a
    // model and "b" is skipped. An entry that does not own its object, or is FormBound, keeps the
    // object.
    if (kind->ModelNames) {
      std::vector<std::wstring> names;
      effect->GetModelNames(names);
      for (const std::wstring& n : names) {
        auto drawn = ObjectIndexByName.find(n);
        if (drawn == ObjectIndexByName.end()) continue;
        SBackObject& other = ObjectTable[static_cast<size_t>(drawn->second)];
        other.NeedsModel = 0;
        if (other.OwnsObject && other.Object && !other.FormBound && other.Object != effect) DropObject(other);
      }
    }
  }
  return true;
}

// The caller must have checked that fPosT exists, because it is read below without a null test.
// Returning false makes the caller delete the effect.
bool CBaseBack::LoadParticleEffectFromFile(SBackObject& entry, const TiXmlElement* properties,
                                           const std::wstring& modelFile, const std::wstring& nameObj) {
  auto* effect = EffectCast<ParticleEngine::CParticleEffect>(entry.Object);
  if (effect == nullptr) return false;
  const TiXmlAttribute* infinityAttr = Attr(properties, L"Infinity");
  const int infinity = infinityAttr ? infinityAttr->IntValue() : 0;
  const TiXmlAttribute* pathAttr = Attr(properties, L"Path");
  // With fPosT but no Path nothing is loaded; the entry keeps the empty effect.
  if (pathAttr == nullptr) return true;
  const std::wstring path = pathAttr->ValueUtf8();
  // A path of 99 characters passes and one of 100 is refused.
  if (path.size() > kMaxParticlePath) {
    KEST_LOG_ERROR(L"Load PARTICLE_EFFECT. Path too long. ModelName = %s", nameObj.c_str());
    return false;
  }
  qvxmath::Mat4 transform;
  const qvxmath::Mat4* placement = nullptr;
  if (Attr(properties, L"fPosT")->IntValue() != 0 && qvxcore::CRenderSystem::Active() != nullptr) {
    // A failed lookup is logged but does not stop the load: placement stays null and the effect is
    // loaded without it.
    if (GetModelTransform(modelFile, nameObj, transform)) {
      placement = &transform;
    } else {
      KEST_LOG_ERROR(L"Load PARTICLE_EFFECT. Load matrix transform. File = %s ModelName = %s", modelFile.c_str(),
                     nameObj.c_str());
    }
  }
  // The placement points to a local matrix, so LoadEffect has to finish with it before returning.
  return effect->LoadEffect(path, infinity, placement, 11);
}

// The result tells whether the kind is known, not whether an entry changed; a known kind with no
// matching object still gives true.
bool CBaseBack::EffectTypeToggle(const std::wstring& kind, int hidden) {
  if (kind == L"not_static") {
    // Here dynamic_cast also accepts classes derived from CStaticObject3D as static, unlike the
    // exact match of IsOfClass. Entries with no object are left alone.
    for (SBackObject& e : ObjectTable)
      if (e.Object && dynamic_cast<qvxgame::CStaticObject3D*>(e.Object) == nullptr) e.DebugHidden = hidden;
    return true;
  }
  for (const SEffectType& t : GetEffectTypes()) {
    // Types with an empty ToggleKind are passed over, so an empty kind matches nothing. The first
    // type that matches decides and ends the search.
    if (t.ToggleKind.empty() || t.ToggleKind != kind) continue;
    for (SBackObject& e : ObjectTable)
      if (IsOfClass(e.Object, t.Class)) e.DebugHidden = hidden;
    return true;
  }
  return false;
}

void CBaseBack::LogInvalidCast(const std::wstring& name) const {
  KEST_LOG_ERROR(L"Invalid dynamic cast.!!! BackName = %s ObjectName = %s", mName.c_str(), name.c_str());
}

qvxgame::CStaticObject3D* CBaseBack::GetStaticObject(const std::wstring& name) {
  // Null covers both an unknown name and an object of another class, which is why one message
  // names both causes. Callers must be ready for null.
  auto* model = dynamic_cast<qvxgame::CStaticObject3D*>(GetObjectByName(name));
  if (model == nullptr) {
    KEST_LOG_ERROR(
        L"Модель %s не является CStaticObject3D или не найдена. Для получения указателя на анимационный объект "
        L"используйте метод GetPointObject.",
        name.c_str());
  }
  return model;
}

qvxgame::CTriangleObject3D* CBaseBack::GetTriangleObject(const std::wstring& name) {
  const SBackObject* e = GetEntry(GetTriangleIndex(name));
  if (e == nullptr) {
    KEST_LOG_ERROR(L"Тешка %s не найдена.", name.c_str());
    return nullptr;
  }
  // The pointer is passed on as stored; only a missing entry is logged.
  return e->Triangle;
}
