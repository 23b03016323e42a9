// The scene's form companion ("_form") and its path objects ("_path").
#include <map>

#include "Levels/BaseBack.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/GUIForm.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}

// A missing attribute reads as -1. The path properties act only on 0 or 1, so leaving an attribute
// out means that property is not touched.
int IntAttr(const TiXmlElement* e, const wchar_t* name) {
  const TiXmlAttribute* a = Attr(e, name);
  return a ? a->IntValue() : -1;
}

}  // namespace

bool CBaseBack::LoadFormObjects(const std::wstring& path, const std::wstring& modelFile,
                                const std::wstring& triangleFile) {
  // False means there is no form or it failed to load, and in both cases the table is unchanged.
  // Children that match no entry are not a failure.
  if (Form == nullptr) return false;
  if (Form->Load(path, modelFile, triangleFile, L"", 0) < 0) {
    KEST_LOG_ERROR(L"LoadFormObjects. Name back = %s", mName.c_str());
    return false;
  }
  for (qvxgame::CGUIBaseObject* child = Form->IterateChild(nullptr); child; child = Form->IterateChild(child)) {
    const std::wstring& model = child->GetFirstNameModel();
    if (model.empty()) continue;
    // The child's first model name decides which entry it takes over. A child with no such name or
    // no matching entry stays in the form without being in the table.
    SBackObject* e = GetEntry(FindEntry(model));
    if (e == nullptr) continue;
    // Must come before the new pointer is stored, because DropObject works on the entry's current
    // object. If the entry already holds this very child, nothing is dropped.
    if (e->Object != child) {
      // The entry's own object is no longer used: the form's child takes its
      // place for good, so it is disposed of now (an effect or a static model
      // alike; a child of the form is never deleted by the scene).
      DropObject(*e);
    }
    // From now on the scene's own matrix and mesh resets skip this object, since the form moves
    // its children.
    e->FormBound = 1;
    e->Object = child;
    e->FollowsView = 0;
  }
  // Names on the form's list are handed back to the scene's matrix. This has to follow the loop
  // above, which would otherwise set FormBound to 1 again. FollowsView stays 0, so a zoom step
  // alone does not move them.
  if (const std::vector<std::wstring>* list = Form->GetListModelName()) {
    for (const std::wstring& name : *list) {
      SBackObject* e = GetEntry(GetObjectIndex(name));
      if (e == nullptr) continue;
      e->FormBound = 0;
      e->FollowsView = 0;
    }
  }
  return true;
}

// Rebuilds the path's object list from its stored indexes. The old list is cleared first, because
// it holds pointers to objects of an earlier load. An entry without an object is left out of the
// list but kept in Entries, so a later call can attach it.
void CBaseBack::AttachPathObjects(SPathObject& path) {
  path.Path.ClearObjects();
  for (const SPathEntry& pe : path.Entries) {
    const SBackObject* e = GetEntry(pe.Index);
    if (e && e->Object) path.Path.AddObject(pe.Track, e->Object);
  }
}

bool CBaseBack::LoadPathObjects(const std::wstring& path) {
  // Path objects kept from an earlier visit follow this visit's objects.
  for (SPathObject& p : PathObjects) AttachPathObjects(p);

  // Paths are optional: a missing or unreadable file, or one without a Level element, also answers
  // true. Paths kept from before have been attached by then.
  if (!qvxfile::DataFileExists(path)) return true;
  TiXmlDocument doc(path);
  if (!doc.LoadFile()) return true;
  const TiXmlElement* level = doc.FirstChildElementUpper(std::wstring_view(L"Level"));
  if (level == nullptr) return true;

  // The groups serve as patterns for this call only. Each path object takes its own copy of one,
  // so several can share a group.
  std::map<std::wstring, qvxgame::CGroupPathObject> groups;
  if (const TiXmlElement* pathes = level->FirstChildElementUpper(std::wstring_view(L"Pathes"))) {
    for (const TiXmlElement* g = pathes->IterateChildrenElementUpper(std::wstring_view(L"GroupPath"), nullptr); g;
         g = pathes->IterateChildrenElementUpper(std::wstring_view(L"GroupPath"), g)) {
      const TiXmlAttribute* nameAttr = Attr(g, L"Name");
      if (nameAttr == nullptr) continue;
      const std::wstring name = nameAttr->ValueUtf8();
      if (name.empty()) continue;
      qvxgame::CGroupPathObject group;
      if (!group.Load(g)) {
        KEST_LOG_ERROR(L"LoadPathObjects: Load path %s", name.c_str());
        continue;
      }
      // emplace does not replace, so the first group with a given name is the one that counts.
      groups.emplace(name, group);
    }
  }

  for (const TiXmlElement* po = level->IterateChildrenElementUpper(std::wstring_view(L"PathObject"), nullptr); po;
       po = level->IterateChildrenElementUpper(std::wstring_view(L"PathObject"), po)) {
    std::wstring name;
    if (const TiXmlAttribute* a = Attr(po, L"Name")) {
      name = a->ValueUtf8();
      if (name.empty()) continue;
    }
    bool known = false;
    // A name already in the table keeps its first definition. This stops a second visit from
    // adding the same paths again, and the indexes held in RunningPaths and PathWaits still lead
    // to the same paths.
    for (const SPathObject& p : PathObjects) known = known || p.Name == name;
    if (known) continue;
    const TiXmlAttribute* groupAttr = Attr(po, L"PathGroup");
    // A path object that names no group is skipped silently, while one that names an unknown group
    // is logged below.
    if (groupAttr == nullptr || groupAttr->ValueUtf8().empty()) continue;
    const std::wstring groupName = groupAttr->ValueUtf8();
    auto group = groups.find(groupName);
    if (group == groups.end()) {
      KEST_LOG_ERROR(L"LoadPathObjects: No find group path %s for pathobject %s", groupName.c_str(), name.c_str());
      continue;
    }
    SPathObject object;
    object.Name = name;
    object.Path = group->second;
    object.Path.ClearObjects();
    // Every child element is read whatever its tag; only the Obj attribute decides whether it
    // counts.
    for (const TiXmlElement* c = po->IterateChildrenElement(nullptr); c; c = po->IterateChildrenElement(c)) {
      const TiXmlAttribute* objAttr = Attr(c, L"Obj");
      if (objAttr == nullptr) continue;
      const int index = GetObjectIndex(objAttr->ValueUtf8());
      const SBackObject* e = GetEntry(index);
      if (e == nullptr || e->Object == nullptr) continue;
      bool attached = false;
      // An object can be on a path once. When it is listed twice, the first element's settings and
      // track are used.
      for (const SPathEntry& pe : object.Entries) attached = attached || pe.Index == index;
      if (attached) continue;
      SPathEntry pe;
      pe.Index = index;
      pe.StartVisible = IntAttr(c, L"StartVisible");
      pe.EndVisible = IntAttr(c, L"EndVisible");
      pe.LoadTransf = IntAttr(c, L"LoadTransf");
      pe.SaveEndPos = IntAttr(c, L"SaveEndPos");
      pe.StartSmooth = IntAttr(c, L"StartSmooth");
      pe.EndSmooth = IntAttr(c, L"EndSmooth");
      // The text inside the element is the track this object runs on.
      pe.Track = c->ValueUtf8();
      object.Path.AddObject(pe.Track, e->Object);
      object.Entries.push_back(pe);
    }
    // A path for which no object was found is not kept, so starting it later is logged as an
    // unknown name. New paths go to the end, which leaves the earlier indexes as they were.
    if (!object.Entries.empty()) PathObjects.push_back(std::move(object));
  }
  return true;
}

void CBaseBack::ApplyPathStart(const SPathObject& path) {
  for (const SPathEntry& pe : path.Entries) {
    SBackObject* e = GetEntry(pe.Index);
    if (e == nullptr) continue;
    // Visibility is changed and saved, while the smooth setting below reaches the live object
    // only. With StartVisible missing, its value is -1 and the entry stays as it was.
    if (pe.StartVisible == 0 || pe.StartVisible == 1) {
      e->Visible = pe.StartVisible;
      SetSavedVisible(pe.Index, pe.StartVisible);
    }
    if (pe.StartSmooth == 0 || pe.StartSmooth == 1) SetEntryRender2D(pe.Index, pe.StartSmooth != 0);
    // Puts the object back to its mesh transform before the path moves it. ApplyPathStart
    // therefore has to run before Path.Start, as it does in each place that starts a path.
    if (pe.LoadTransf == 1 && e->Object && !e->FormBound) {
      e->Object->LoadTransformForMesh();
      e->Object->SetWorldMatrix3D(SceneMatrix);
    }
  }
}

void CBaseBack::ApplyPathEnd(const SPathObject& path) {
  for (const SPathEntry& pe : path.Entries) {
    SBackObject* e = GetEntry(pe.Index);
    if (e == nullptr) continue;
    if (pe.EndVisible == 0 || pe.EndVisible == 1) {
      e->Visible = pe.EndVisible;
      SetSavedVisible(pe.Index, pe.EndVisible);
    }
    if (pe.EndSmooth == 0 || pe.EndSmooth == 1) SetEntryRender2D(pe.Index, pe.EndSmooth != 0);
    // Stores the position the object has at this moment, so that RestoreObjectStates can put it
    // there again. The path must have reached its end before this runs.
    if (pe.SaveEndPos == 1) SaveCurrentPosition(pe.Index);
  }
}

// Starts a path in one of two ways: at once, beside the others, or queued with the scene in
// path-wait mode. False means only that the name is unknown.
bool CBaseBack::StartPathObject(const std::wstring& name, const std::wstring& endAction, int waiting) {
  int index = -1;
  for (size_t i = 0; i < PathObjects.size() && index < 0; ++i)
    if (PathObjects[i].Name == name) index = static_cast<int>(i);
  if (index < 0) {
    KEST_LOG_ERROR(L"StartPathObject: No find path object %s", name.c_str());
    return false;
  }
  SPathObject& path = PathObjects[static_cast<size_t>(index)];
  // Nothing moves yet: the request is queued and StartPathWait starts it later. The mode pushed
  // here is popped by UpdatePathObjects when the waiting path ends.
  if (waiting) {
    PathWaits.push_back({index, endAction});
    PushMode(SM_PATH_WAIT, 0);
    return true;
  }
  // A path that is already running is restarted in its existing record, so it does not get a
  // second one and is not updated twice a frame. The new end action takes the place of the old,
  // which is run right away.
  for (SRunningPath& r : RunningPaths) {
    if (r.Path != index) continue;
    const std::wstring previous = r.EndAction;
    r.EndAction = endAction;
    ApplyPathStart(path);
    path.Path.Start();
    // Runs last and is followed by a return, because the action may start or stop paths and so
    // change RunningPaths during this loop.
    if (!previous.empty()) RunAction(previous, 0, nullptr, -1);
    return true;
  }
  ApplyPathStart(path);
  path.Path.Start();
  RunningPaths.push_back({index, endAction, 0});
  return true;
}

// Starts the request at the front of the queue. True means it is now running. False means the
// queue was empty or the front request was removed without being started.
bool CBaseBack::StartPathWait() {
  if (PathWaits.empty()) return false;
  const SPathWait wait = PathWaits.front();
  for (const SRunningPath& r : RunningPaths) {
    if (r.Path == wait.Path) {
      PathWaits.erase(PathWaits.begin());
      return false;
    }
  }
  if (wait.Path < 0 || wait.Path >= static_cast<int>(PathObjects.size())) {
    PathWaits.erase(PathWaits.begin());
    return false;
  }
  SPathObject& path = PathObjects[static_cast<size_t>(wait.Path)];
  // The request stays at the front of PathWaits while its path plays; UpdatePathObjects removes it
  // at the end.
  ApplyPathStart(path);
  path.Path.Start();
  RunningPaths.push_back({wait.Path, wait.EndAction, 1});
  return true;
}

void CBaseBack::UpdatePathObjects(float dt) {
  // End actions are collected and run after the loop. An action can start or stop a path, which
  // would change RunningPaths while it is being walked.
  std::vector<std::wstring> endActions;
  bool waitingSeen = false;
  // The index moves on only when a record stays. After an erase the next record has slid into the
  // same place.
  for (size_t i = 0; i < RunningPaths.size();) {
    const SRunningPath record = RunningPaths[i];
    if (record.Path < 0 || record.Path >= static_cast<int>(PathObjects.size())) {
      RunningPaths.erase(RunningPaths.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    SPathObject& path = PathObjects[static_cast<size_t>(record.Path)];
    if (!record.Waiting) {
      path.Path.Update(dt);
      if (path.Path.IsPlay()) {
        ++i;
        continue;
      }
      if (!record.EndAction.empty()) endActions.push_back(record.EndAction);
      ApplyPathEnd(path);
      RunningPaths.erase(RunningPaths.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // At most one waiting path advances per call, and only while path-wait mode is the current
    // one. With two waiting records the first is updated and the second stands still until the
    // first is gone.
    if (waitingSeen || GetMode() != SM_PATH_WAIT) {
      waitingSeen = true;
      ++i;
      continue;
    }
    waitingSeen = true;
    path.Path.Update(dt);
    if (path.Path.IsPlay()) {
      ++i;
      continue;
    }
    if (!record.EndAction.empty()) endActions.push_back(record.EndAction);
    ApplyPathEnd(path);
    RunningPaths.erase(RunningPaths.begin() + static_cast<std::ptrdiff_t>(i));
    // The finished path was started from the front request, so that one goes, together with the
    // mode that was pushed for it.
    if (!PathWaits.empty()) PathWaits.erase(PathWaits.begin());
    PopMode(0);
  }
  for (const std::wstring& action : endActions) RunAction(action, 0, nullptr, -1);
}

// Stops the first running path with this name that is not a waiting one; false means there was
// none. The end state is applied just as if the path had played out, whether or not the end action
// is run.
bool CBaseBack::StopPathGroup(const std::wstring& name, bool runEndAction) {
  for (size_t i = 0; i < RunningPaths.size(); ++i) {
    const SRunningPath record = RunningPaths[i];
    if (record.Waiting) continue;
    SPathObject& path = PathObjects[static_cast<size_t>(record.Path)];
    if (path.Name != name) continue;
    // Applied before Stop, so a saved end position is the one the object had while the path was
    // still active.
    ApplyPathEnd(path);
    path.Path.Stop();
    // The record goes before the end action runs: an action that starts the
    // same path again makes a new record that stays.
    RunningPaths.erase(RunningPaths.begin() + static_cast<std::ptrdiff_t>(i));
    if (runEndAction && !record.EndAction.empty()) RunAction(record.EndAction, 0, nullptr, -1);
    return true;
  }
  return false;
}

// Finishes at most one path per call and then returns, because its end action may change
// RunningPaths. With all set it takes the first path that is waiting or not endless; otherwise
// only a waiting path, and only in path-wait mode.
void CBaseBack::FinishPathGroups(bool all) {
  for (size_t i = 0; i < RunningPaths.size(); ++i) {
    const SRunningPath record = RunningPaths[i];
    SPathObject& path = PathObjects[static_cast<size_t>(record.Path)];
    const bool qualifies =
        all ? (record.Waiting || !path.Path.IsInfinity()) : (record.Waiting && GetMode() == SM_PATH_WAIT);
    if (!qualifies) continue;
    // Jumps to the end first, so that ApplyPathEnd saves the final position and not the one
    // reached so far.
    if (path.Path.IsPlay()) path.Path.GoToEnd();
    ApplyPathEnd(path);
    RunningPaths.erase(RunningPaths.begin() + static_cast<std::ptrdiff_t>(i));
    if (!record.EndAction.empty()) RunAction(record.EndAction, 0, nullptr, -1);
    return;
  }
}
