// The scene: construction, the scene file and its object table, loading on
// entering and unloading on leaving, release, reset and the mode hooks.
#include "Levels/BaseBack.h"

#include "Helpers.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GManagerAmbientSound.h"
#include "qvxgame/GManagerSound.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/ParticleSystem.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

int mShowOpenObjectsOnly = 0;

namespace {

// FileRender and FileTriangle are file names of at most this many characters.
constexpr size_t kMaxFileName = 259;

// Gives null when the attribute is absent, which callers test for; the element itself must not be
// null.
const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}

int IntAttr(const TiXmlElement* e, const wchar_t* name, int fallback) {
  const TiXmlAttribute* a = Attr(e, name);
  return a ? a->IntValue() : fallback;
}

}  // namespace

CBaseBack::CBaseBack(qvxgame::CGameCore* core) : qvxgame::CBaseObject(core) {
  Form = new qvxgame::CGUIForm(core, nullptr);
}

CBaseBack::~CBaseBack() {
  // Entries bound to the form point into it: unbind them before it goes.
  for (SBackObject& e : ObjectTable)
    if (e.FormBound) {
      e.Object = nullptr;
      e.FormBound = 0;
    }
  // The form goes before the table is released, and by now no entry points into it, so Release
  // cannot touch a child that was deleted with it.
  delete Form;
  Form = nullptr;
  // By the time this destructor runs the derived part is gone, so no override of Release could be
  // reached; the class name makes that plain.
  CBaseBack::Release(0);
}

// ---- start-up ------------------------------------------------------------------

bool CBaseBack::LoadBack(const std::wstring& path) {
  // LoadLevelXml clears the two name maps but only appends to ObjectTable, so the old entries must
  // be gone first or every new index would be shifted.
  Release(0);
  XmlPath = path;
  if (!LoadLevelXml(path)) {
    KEST_LOG_ERROR(L"Load object for back");
    return false;
  }
  // The managers are made only once the scene has loaded; after a failure they stay null, as
  // Release left them.
  AmbientManager = new qvxgame::CGManagerAmbientSound(mGameCore);
  MusicManager = new qvxgame::CGManagerAmbientSound(mGameCore);
  SoundEffectManager = new qvxgame::CGManagerSound(mGameCore);
  return true;
}

bool CBaseBack::LoadLevelXml(const std::wstring& path) {
  // Set before the file is opened, so after a failed read the check in Load does not start another
  // one.
  TableLoaded = 1;
  ObjectIndexByName.clear();
  ObjectIndexByTriangle.clear();

  TiXmlDocument doc(path);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"No find xml file %s.", path.c_str());
    return false;
  }
  const TiXmlElement* level = doc.FirstChildElementUpper(std::wstring_view(L"Level"));
  if (level == nullptr) {
    KEST_LOG_ERROR(L"No find teg <Level> file xml %s", path.c_str());
    return false;
  }
  const TiXmlAttribute* render = Attr(level, L"FileRender");
  if (render == nullptr) {
    KEST_LOG_ERROR(L"No find attribute FileRender");
    return false;
  }
  const TiXmlAttribute* triangle = Attr(level, L"FileTriangle");
  if (triangle == nullptr) {
    KEST_LOG_ERROR(L"No find attribute FileTriangle");
    return false;
  }
  FileRender = render->ValueUtf8();
  FileTriangle = triangle->ValueUtf8();
  // A name of 259 characters passes and one of 260 fails the whole level.
  if (FileRender.size() > kMaxFileName || FileTriangle.size() > kMaxFileName) {
    KEST_LOG_ERROR(L"File name too long in %s.", path.c_str());
    return false;
  }

  const TiXmlElement* list = level->FirstChildElementUpper(std::wstring_view(L"RenderObject"));
  // A level without an object list is valid; its Info element is then not read, since groups refer
  // to entries by index.
  if (list == nullptr) return true;

  for (const TiXmlElement* o = list->IterateChildrenElementUpper(std::wstring_view(L"Object"), nullptr); o;
       o = list->IterateChildrenElementUpper(std::wstring_view(L"Object"), o)) {
    SBackObject entry;
    if (const TiXmlAttribute* a = Attr(o, L"NameModel")) entry.NameModel = a->ValueUtf8();
    if (const TiXmlAttribute* a = Attr(o, L"TriangleModel")) entry.TriangleModel = a->ValueUtf8();
    // A skipped element takes no index, so "ind" counts kept entries only. With a named, a
    // nameless and another named Object in that order, the last one has index 1, not 2.
    if (entry.NameModel.empty() && entry.TriangleModel.empty()) continue;
    const int index = static_cast<int>(ObjectTable.size());
    // emplace keeps the first index for a repeated name: if entries 0 and 3 share one, a lookup by
    // that name gives 0, and entry 3 is reached only by its index.
    if (!entry.NameModel.empty()) ObjectIndexByName.emplace(entry.NameModel, index);
    if (!entry.TriangleModel.empty()) ObjectIndexByTriangle.emplace(entry.TriangleModel, index);
    ObjectTable.push_back(std::move(entry));
  }

  // Runs after the table is complete, because group indices are checked against its size.
  if (!LoadLogicInfo(level)) {
    KEST_LOG_ERROR(L"Load logic info from xml = %s.", path.c_str());
    return false;
  }
  if (!LoadStaticObjects(FileRender)) {
    KEST_LOG_ERROR(L"Load static objects from xml = %s.", path.c_str());
    return false;
  }
  if (!LoadTriangleObjects(FileTriangle)) {
    KEST_LOG_ERROR(L"Load triangle objects from xml = %s.", path.c_str());
    return false;
  }
  return true;
}

bool CBaseBack::LoadLogicInfo(const TiXmlElement* level) {
  const TiXmlElement* info = level->FirstChildElementUpper(std::wstring_view(L"Info"));
  if (info == nullptr) return true;
  const int count = static_cast<int>(ObjectTable.size());
  // An index outside the table could never reach an entry: such a group
  // object is dropped with a message.
  auto validEntry = [count](int i) { return i >= 0 && i < count; };
  // -1 is allowed here because it is the fallback for a missing "ind_sel" and means that there is
  // no such entry.
  auto validSel = [count](int i) { return i == -1 || (i >= 0 && i < count); };

  for (const TiXmlElement* group = info->IterateChildrenElement(nullptr); group;
       group = info->IterateChildrenElement(group)) {
    const std::wstring tag = group->ValueUtf8();
    if (tag.empty()) continue;
    for (const TiXmlElement* o = group->IterateChildrenElementUpper(std::wstring_view(L"Object"), nullptr); o;
         o = group->IterateChildrenElementUpper(std::wstring_view(L"Object"), o)) {
      const TiXmlAttribute* nameAttr = Attr(o, L"Name");
      if (nameAttr == nullptr) continue;
      const std::wstring name = nameAttr->ValueUtf8();
      if (name.empty()) {
        KEST_LOG_ERROR(L"Empty name object. teg = %s", tag.c_str());
        continue;
      }
      // The presence of "ind" decides the kind: with it the object is simple and stands for one
      // entry, without it the object is complex and is built from its Kusok children.
      if (const TiXmlAttribute* ind = Attr(o, L"ind")) {
        SSimpleObject simple{name, ind->IntValue(), IntAttr(o, L"ind_sel", -1)};
        if (!validEntry(simple.Entry) || !validSel(simple.SelEntry)) {
          KEST_LOG_ERROR(L"Object index out of the table. prefix = %s object = %s", tag.c_str(), name.c_str());
          continue;
        }
        SimpleGroups[tag].push_back(simple);
        continue;
      }
      SComplexObject complex;
      complex.Name = name;
      for (const TiXmlElement* k = o->IterateChildrenElementUpper(std::wstring_view(L"Kusok"), nullptr); k;
           k = o->IterateChildrenElementUpper(std::wstring_view(L"Kusok"), k)) {
        const TiXmlAttribute* ind = Attr(k, L"ind");
        if (ind == nullptr) {
          KEST_LOG_ERROR(L"No find attr <ind> prefix = %s object = %s", tag.c_str(), name.c_str());
          continue;
        }
        const TiXmlAttribute* num = Attr(k, L"num");
        if (num == nullptr) {
          KEST_LOG_ERROR(L"No find attr <num> prefix = %s object = %s", tag.c_str(), name.c_str());
          continue;
        }
        SKusok piece{num->IntValue(), ind->IntValue(), IntAttr(k, L"ind_sel", -1)};
        if (!validEntry(piece.Entry) || !validSel(piece.SelEntry)) {
          KEST_LOG_ERROR(L"Object index out of the table. prefix = %s object = %s", tag.c_str(), name.c_str());
          continue;
        }
        complex.Pieces.push_back(piece);
      }
      // Bad pieces are dropped one by one and the object lives on with the rest; it is left out
      // only when no piece remains.
      if (!complex.Pieces.empty()) ComplexGroups[tag].push_back(std::move(complex));
    }
  }
  return true;
}

// A model that fails to load is logged and its pointer set back to null, but the entry stays, so
// the indices held by the groups still fit. One bad model therefore does not fail the level.
bool CBaseBack::LoadStaticObjects(const std::wstring& file) {
  for (SBackObject& e : ObjectTable) {
    if (e.NameModel.empty() || !e.NeedsModel) continue;
    auto* model = new qvxgame::CStaticObject3D(mGameCore);
    e.Object = model;
    if (model->LoadModel(file, e.NameModel, 8, 0)) {
      model->SetRender2D(true);
      e.Render2D = 1;
    } else {
      KEST_LOG_ERROR(L"Invalid name model.");
      delete model;
      e.Object = nullptr;
    }
  }
  return true;
}

bool CBaseBack::LoadTriangleObjects(const std::wstring& file) {
  for (SBackObject& e : ObjectTable) {
    if (e.TriangleModel.empty()) continue;
    auto* triangle = new qvxgame::CTriangleObject3D(mGameCore);
    e.Triangle = triangle;
    if (!triangle->LoadModel(file, e.TriangleModel, 8, 0)) {
      KEST_LOG_ERROR(L"Invalid triangle model name.");
      delete triangle;
      e.Triangle = nullptr;
    }
  }
  return true;
}

// ---- entering, leaving, release --------------------------------------------------

std::wstring CBaseBack::GetCompanionPath(const std::wstring& suffix) const {
  // Puts the suffix between name and extension. The parts are joined with nothing between them, so
  // Levels\Hall.xml with "_anim" becomes Levels\Hall_anim.xml.
  std::wstring drive, folder, name, ext;
  SplitPath(XmlPath, &drive, &folder, &name, &ext);
  return drive + folder + name + suffix + ext;
}

// Prepares the scene for a visit. The companion files are read again after an UnLoad, which clears
// EffectsLoaded; paths come last, after the objects they can be bound to. A missing form file is
// accepted, but one that exists and cannot be read makes the result 0.
int CBaseBack::Load(int flags) {
  if (!TableLoaded) LoadLevelXml(XmlPath);
  if (!EffectsLoaded) {
    LoadAnimObjects(GetCompanionPath(L"_anim"), FileRender);
    const std::wstring form = GetCompanionPath(L"_form");
    if (qvxfile::DataFileExists(form)) {
      if (!LoadFormObjects(form, FileRender, FileTriangle)) {
        KEST_LOG_ERROR(L"Load form objects from xml = %s.", form.c_str());
        return 0;
      }
    }
    LoadPathObjects(GetCompanionPath(L"_path"));
  }
  if (Form) Form->Load(flags);
  for (SBackObject& e : ObjectTable) {
    if (e.Object) e.Object->Load(flags);
    if (e.Triangle) e.Triangle->Load(flags);
  }
  return 1;
}

// A form-bound object belongs to Form and is only let go; any other is deleted. Both pointer and
// flag are cleared, so a second call on the same entry does nothing.
void CBaseBack::DropObject(SBackObject& entry) {
  if (!entry.FormBound) delete entry.Object;
  entry.Object = nullptr;
  entry.FormBound = 0;
}

int CBaseBack::UnLoad(int flags) {
  EffectsLoaded = 0;
  // Resources are unloaded first, while every entry still holds its pointer; the loop further down
  // deletes or lets go of some of them.
  if (Form) Form->UnLoad(flags);
  for (SBackObject& e : ObjectTable) {
    if (e.Object) e.Object->UnLoad(flags);
    if (e.Triangle) e.Triangle->UnLoad(flags);
  }
  // Paths kept for the next visit must not hold what is deleted now; they
  // are bound to the objects of that visit again when it loads.
  for (SPathObject& p : PathObjects) p.Path.ClearObjects();
  // An object with OwnsObject set stays in the table for the next Load, and so do the triangles;
  // the remaining ones that are not bound to the form are deleted.
  for (SBackObject& e : ObjectTable) {
    if (e.FormBound) {
      // The form's child stays the form's; the entry lets go of it and is
      // bound again when the form is read on the next visit.
      e.Object = nullptr;
      e.FormBound = 0;
    } else if (!e.OwnsObject && e.Object) {
      DropObject(e);
    }
  }
  return 1;
}

// Empties the scene but keeps Form and XmlPath, so LoadBack can fill it again. Episode, Parent,
// HostedMiniGame and PanelObject are not owned and are only set to null. Deleted pointers are
// nulled too, so calling this twice deletes nothing twice.
void CBaseBack::Release(int /*flags*/) {
  for (SBackObject& e : ObjectTable) {
    DropObject(e);
    delete e.Triangle;
    e.Triangle = nullptr;
  }
  ObjectTable.clear();
  ObjectIndexByName.clear();
  ObjectIndexByTriangle.clear();
  SimpleGroups.clear();
  ComplexGroups.clear();
  ModeQueue.clear();
  PathObjects.clear();
  RunningPaths.clear();
  PathWaits.clear();
  DelayedSteps.clear();
  RunningActions.clear();
  Episode = nullptr;
  Parent = nullptr;
  HostedMiniGame = nullptr;
  PanelObject = nullptr;
  delete MusicManager;
  MusicManager = nullptr;
  delete AmbientManager;
  AmbientManager = nullptr;
  delete SoundEffectManager;
  SoundEffectManager = nullptr;
  EffectsLoaded = 0;
}

void CBaseBack::ResetObjects() {
  // A default Mat4 is all zeros: every object would collapse onto one point.
  qvxmath::Mat4 identity;
  qvxmath::Mat4Identity(identity);
  for (SBackObject& e : ObjectTable) {
    e.Visible = 1;
    e.VisibleTri = 1;
    e.State = 0;
    e.ZEnable = 0;
    e.CustomRender = 0;
    e.Update = 1;
    e.Render2D = 1;
    e.AlwaysPick = 0;
    if (e.Object) {
      e.Object->LoadTransformForMesh();
      // A form-bound object keeps its own matrix; the form as a whole gets the identity at the
      // end.
      if (!e.FormBound) e.Object->SetWorldMatrix3D(identity);
      e.Object->Stop(0);
      e.Object->SetAlpha(1.0f);
      e.Object->SetRender2D(true);
    }
    if (e.Triangle) {
      e.Triangle->LoadTransformForMesh();
      e.Triangle->SetWorldMatrix3D(identity);
    }
  }
  if (Form) Form->SetWorldMatrix3D(identity);
}

bool CBaseBack::ReInit() {
  if (Form) Form->ReInit();
  // Done again on each ReInit because the offset depends on the render system's current 2D height.
  FixPortalTriangles();
  return true;
}

void CBaseBack::ReLoadTexts() {
  if (Form) Form->ReLoadTexts();
}

bool CBaseBack::RefreshObjects() {
  ResetGroups();
  RestoreObjectStates();
  RefreshGroups(false);
  return true;
}

float CBaseBack::GetHeight2D() const {
  const qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active();
  const float h = render ? render->Get2DHeight() : 0.0f;
  // With no active render system, or one that reports no height, the 768 that the portal offset is
  // measured from is used.
  return h > 0.0f ? h : 768.0f;
}

void CBaseBack::FixPortalTriangles() {
  // Half the extra height, negated: a height of 900 gives -66, and 768 gives 0.
  PortalOffsetZ = (GetHeight2D() - 768.0f) * -0.5f;
  auto group = SimpleGroups.find(L"portal");
  if (group == SimpleGroups.end()) return;
  for (const SSimpleObject& portal : group->second) {
    const int index = GetTriangleIndex(L"TPO_" + portal.Name);
    SBackObject* e = GetEntry(index);
    if (e == nullptr || e->Triangle == nullptr) continue;
    // The mesh's own transform is restored first, so the Z test does not see a position set
    // earlier.
    e->Triangle->LoadTransformForMesh();
    // Only a triangle below -200 in Z is replaced; one at exactly -200 stays.
    if (!(e->Triangle->GetPosition3D().z < -200.0f)) continue;
    delete e->Triangle;
    e->Triangle = new qvxgame::CTriangleObject3D(mGameCore);
    // If the replacement cannot be loaded, the entry is left without a triangle and the loop goes
    // on with the next portal.
    if (!e->Triangle->LoadModel(L"Q_GP.QVXT", L"B_portal_T", 11, 0)) {
      delete e->Triangle;
      e->Triangle = nullptr;
      continue;
    }
    e->Triangle->AddPositionZ3D(PortalOffsetZ);
    e->Triangle->SetPositionY3D(1000.0f);
  }
}

// ---- hooks of the rest of the framework ------------------------------------------
