#pragma once
// Named commands that form layouts bind to their children. A form registers
// its commands (plain functions) when it is made; a child whose layout names
// a command calls it when it is clicked, from inside the form's Update.
#include <map>
#include <string>

#pragma GCC visibility push(default)

namespace qvxgame {

class CGUIBaseObject;

// "object" is the child that was clicked; "index" is the line of a list box
// (-1 for every other kind of child).
using FScriptCommand = void (*)(CGUIBaseObject* object, int index);

class CScriptFunctions {
 public:
  CScriptFunctions();
  virtual ~CScriptFunctions();
  CScriptFunctions(const CScriptFunctions&) = delete;
  CScriptFunctions& operator=(const CScriptFunctions&) = delete;

  // Registers (or replaces) a command. An empty name or a null function is
  // refused with a log entry; returns 0 then, 1 otherwise.
  int AddCommand(const std::wstring& name, FScriptCommand function);
  // The command of that name (exact), null when none.
  FScriptCommand FindCommand(const std::wstring& name) const;
  // Calls the command; false when no command has that name.
  bool CallCommand(const std::wstring& name, CGUIBaseObject* object, int index) const;
  void RemoveCommand(const std::wstring& name);
  void Clear() { mCommands.clear(); }
  size_t GetCount() const { return mCommands.size(); }

 private:
  std::map<std::wstring, FScriptCommand> mCommands;
};

}  // namespace qvxgame

#pragma GCC visibility pop
