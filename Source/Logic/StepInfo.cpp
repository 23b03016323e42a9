/*
 * Reads the list of game steps from an XML file and offers tests on a single step. ReadStepsFile
 * turns each child of the Steps element into one SStepInfo, with StepTypeFromTag choosing its
 * type, and keeps the order of the file.
 */
#include "Logic/StepInfo.h"

#include "TiXml/TiXml.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"

bool SStepInfo::IsLevel(const wchar_t* nameState) const { return Type == STEP_LEVEL && NameState == nameState; }

bool SStepInfo::IsLevelNoCase(const wchar_t* nameState) const {
  return Type == STEP_LEVEL && qvxcore::SameNameNoCase(NameState, nameState);
}

// On an unknown tag the type is left as it was, so the result must be checked first.
bool StepTypeFromTag(const std::wstring& tag, int32_t& type) {
  static const struct {
    const wchar_t* tag;
    int32_t type;
  } kTags[] = {{L"Rolik", STEP_ROLIK}, {L"Level", STEP_LEVEL}, {L"Map", STEP_MAP}, {L"MiniGame", STEP_MINIGAME}};
  for (const auto& t : kTags)
    if (qvxcore::SameNameNoCase(tag, t.tag)) {
      type = t.type;
      return true;
    }
  return false;
}

namespace {
std::wstring Attr(const TiXmlElement* e, const wchar_t* name) {
  const TiXmlAttribute* a = e->GetAttributeSet().FindUpper(std::wstring_view(name));
  return a ? a->ValueUtf8() : std::wstring();
}
}  // namespace

bool ReadStepsFile(const std::wstring& path, std::vector<SStepInfo>& steps) {
  steps.clear();
  TiXmlDocument doc(path);
  if (!doc.LoadFile()) {
    KEST_LOG_ERROR(L"Load file xml %s info steps logic.", path.c_str());
    return false;
  }
  const TiXmlElement* root = doc.FirstChildElementUpper(std::wstring_view(L"Steps"));
  // A file without a Steps element counts as read, with an empty list; only a failed load returns
  // false.
  if (!root) return true;
  for (const TiXmlElement* e = root->IterateChildrenElement(nullptr); e; e = root->IterateChildrenElement(e)) {
    SStepInfo step;
    if (!StepTypeFromTag(e->ValueUtf8(), step.Type)) continue;
    // The attribute only has to exist: an empty NameStep is kept, a missing one drops the step.
    if (!e->GetAttributeSet().FindUpper(std::wstring_view(L"NameStep"))) continue;
    step.NameStep = Attr(e, L"NameStep");
    step.Name = Attr(e, L"Name");
    step.NameState = Attr(e, L"NameState");
    step.Value = Attr(e, L"Value");
    step.Value2 = Attr(e, L"Value2");
    steps.push_back(std::move(step));
  }
  return true;
}
