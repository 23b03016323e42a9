/*
 * Maps command names to functions, so that a command can be registered, looked up, called and
 * removed by its text name.
 */
#include "qvxgame/ScriptFunctions.h"

#include "qvxcore/Log.h"

namespace qvxgame {

CScriptFunctions::CScriptFunctions() = default;
CScriptFunctions::~CScriptFunctions() = default;

int CScriptFunctions::AddCommand(const std::wstring& name, FScriptCommand function) {
  if (name.empty() || !function) {
    KEST_LOG_WARNING(L"AddCommand: refused command \"%s\" (empty name or no function)", name.c_str());
    return 0;
  }
  // Adding a name again replaces its earlier function.
  mCommands[name] = function;
  return 1;
}

FScriptCommand CScriptFunctions::FindCommand(const std::wstring& name) const {
  auto it = mCommands.find(name);
  return it == mCommands.end() ? nullptr : it->second;
}

// False means only that the name is unknown. The function is copied out of the map before the
// call.
bool CScriptFunctions::CallCommand(const std::wstring& name, CGUIBaseObject* object, int index) const {
  FScriptCommand f = FindCommand(name);
  if (!f) return false;
  f(object, index);
  return true;
}

void CScriptFunctions::RemoveCommand(const std::wstring& name) { mCommands.erase(name); }

}  // namespace qvxgame
