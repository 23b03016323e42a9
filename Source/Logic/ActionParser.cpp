/*
 * Reads the Actions element of an XML node into a map of action groups keyed by name. Each Action
 * child yields a group of direct steps and "if" branches, and a branch holds its conditions and
 * its own steps. The element's tag supplies the verb and its Type attribute the type, both
 * translated by the keyword tables. Bad elements are logged and left out one by one, so a single
 * mistake does not stop the rest of the file from loading.
 */
#include "Logic/ActionParser.h"

#include <algorithm>

#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* el, const wchar_t* name) {
  return el->GetAttributeSet().FindUpper(std::wstring_view(name));
}

std::wstring ReadString(const TiXmlElement* el, const wchar_t* name) {
  const TiXmlAttribute* a = Attr(el, name);
  return a ? a->ValueUtf8() : std::wstring();
}

// The fallback stands in for an absent attribute; one that is present goes through IntValue
// whatever its text.
int32_t ReadInt(const TiXmlElement* el, const wchar_t* name, int32_t fallback) {
  const TiXmlAttribute* a = Attr(el, name);
  return a ? a->IntValue() : fallback;
}

float ReadFloat(const TiXmlElement* el, const wchar_t* name) {
  const TiXmlAttribute* a = Attr(el, name);
  return a ? a->FloatValue() : 0.0f;
}

// The attributes of a step, once its verb and type are known.
void ReadStepAttributes(const TiXmlElement* el, SActionStep& step) {
  step.par1 = ReadString(el, L"par1");
  step.par2 = ReadString(el, L"par2");
  step.par3 = ReadString(el, L"par3");
  step.par4 = ReadString(el, L"par4");
  step.par_i1 = ReadInt(el, L"par_i1", 0);
  step.par_i2 = ReadInt(el, L"par_i2", 0);
  step.par_i3 = ReadInt(el, L"par_i3", 0);
  step.par_i4 = ReadInt(el, L"par_i4", 0);
  step.par_f1 = ReadFloat(el, L"par_f1");
  step.par_f2 = ReadFloat(el, L"par_f2");
  step.par_f3 = ReadFloat(el, L"par_f3");
  // Negative times become 0. This has to come before the range below, which is measured from the
  // corrected value.
  step.time = std::max(ReadFloat(el, L"time"), 0.0f);
  const float time2 = ReadFloat(el, L"time2");
  // Stores the distance between the two times, not the second time: time 1 and time2 3 give 2. A
  // missing or zero time2 means no range.
  step.TimeRange = time2 > 0.0f ? time2 - step.time : 0.0f;
  step.key_tips = ReadString(el, L"key_tips");
}

// Reads a step whose verb is already in "step"; false (logged) when the
// element has no valid Type.
bool ReadStep(const TiXmlElement* el, SActionStep& step, const std::wstring& file) {
  const TiXmlAttribute* type = Attr(el, L"Type");
  if (!type) {
    KEST_LOG_ERROR(L"No find Type action");
    return false;
  }
  const std::wstring typeText = type->ValueUtf8();
  step.Type = GetActionType(typeText);
  // An unknown type rejects the step before its other attributes are read, and the caller does not
  // store it.
  if (step.Type == kUnknownKeyword) {
    KEST_LOG_ERROR(L"Invalid action type = %s file %s", typeText.c_str(), file.c_str());
    return false;
  }
  ReadStepAttributes(el, step);
  return true;
}

// Within a branch every child that is not an Actions block is taken as a condition. Several
// Actions blocks add their steps to the same list in document order.
void ReadBranch(const TiXmlElement* ifElement, SActionGroup& group, const std::wstring& file) {
  SActionIf branch;
  branch.Ret = ReadInt(ifElement, L"Ret", 0);
  for (const TiXmlElement* child = ifElement->IterateChildrenElement(nullptr); child;
       child = ifElement->IterateChildrenElement(child)) {
    const std::wstring tag = child->ValueUtf8();
    if (EqualsNoCase(tag, L"Actions")) {
      for (const TiXmlElement* s = child->IterateChildrenElement(nullptr); s; s = child->IterateChildrenElement(s)) {
        SActionStep step;
        step.Verb = GetActionVerb(s->ValueUtf8());  // an unknown tag stays unknown
        if (ReadStep(s, step, file)) branch.Steps.push_back(std::move(step));
      }
      continue;
    }
    SActionCondition condition;
    condition.Verb = GetConditionVerb(tag);
    // Type is optional for a condition: without it the condition is kept with its default type,
    // while a Type that is present but unknown drops the condition.
    if (const TiXmlAttribute* type = Attr(child, L"Type")) {
      const std::wstring typeText = type->ValueUtf8();
      condition.Type = GetConditionType(typeText);
      if (condition.Type == kUnknownKeyword) {
        KEST_LOG_ERROR(L"Invalid action if type = %s file %s", typeText.c_str(), file.c_str());
        continue;
      }
    }
    condition.par1 = ReadString(child, L"par1");
    condition.par2 = ReadString(child, L"par2");
    condition.par3 = ReadString(child, L"par3");
    condition.par4 = ReadString(child, L"par4");
    condition.par_i1 = ReadInt(child, L"par_i1", 0);
    branch.Conditions.push_back(std::move(condition));
  }
  // A branch left without conditions is discarded along with its steps, including when its
  // conditions were all dropped for a bad type.
  if (!branch.Conditions.empty()) group.Ifs.push_back(std::move(branch));
}

}  // namespace

void LoadSadanieActions(const TiXmlNode* element, SActionGroupMap& groups, const std::wstring& file, bool clear) {
  // Clearing comes before the null check, so a null element with clear set leaves an empty map,
  // while without clear the earlier groups remain.
  if (clear) groups.clear();
  if (!element) return;
  const TiXmlElement* actions = element->FirstChildElementUpper(std::wstring_view(L"Actions"));
  if (!actions) return;

  for (const TiXmlElement* action = actions->IterateChildrenElementUpper(std::wstring_view(L"Action"), nullptr); action;
       action = actions->IterateChildrenElementUpper(std::wstring_view(L"Action"), action)) {
    SActionGroup group;
    const TiXmlAttribute* name = Attr(action, L"Name");
    if (!name) {
      KEST_LOG_ERROR(L"LoadSadanieActions. No find attribute Name for teg Action.");
      continue;
    }
    group.Name = name->ValueUtf8();
    // Ref is 1 when absent and is raised to 1 when lower, so Ref="0" also gives 1.
    group.Ref = std::max(ReadInt(action, L"Ref", 1), 1);
    // An action's Ret defaults to 1, whereas a branch's Ret defaults to 0.
    group.Ret = ReadInt(action, L"Ret", 1);

    for (const TiXmlElement* child = action->IterateChildrenElement(nullptr); child;
         child = action->IterateChildrenElement(child)) {
      const std::wstring tag = child->ValueUtf8();
      SActionStep step;
      step.Verb = GetActionVerb(tag);
      // A known verb makes the child a step and "if" makes it a branch. Any other tag is logged
      // and skipped, unlike inside a branch, where a step with an unknown verb is kept if its type
      // is valid.
      if (step.Verb != kUnknownKeyword) {
        if (ReadStep(child, step, file)) group.Steps.push_back(std::move(step));
      } else if (EqualsNoCase(tag, L"if")) {
        ReadBranch(child, group, file);
      } else {
        KEST_LOG_ERROR(L"Invalid action name");
      }
    }

    // An action with no steps and no branches is kept just when Ret is 0, since that value differs
    // from the default and still carries meaning; an empty one with another Ret is dropped.
    if (!group.Steps.empty() || !group.Ifs.empty() || group.Ret == 0) {
      // The name is copied because the group is moved in the same call; a key that referred to
      // group.Name could be read after the move had emptied it.
      const std::wstring key = group.Name;
      groups.emplace(key, std::move(group));
    }
  }
}
