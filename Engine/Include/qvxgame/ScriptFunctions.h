#pragma once
// Named commands that form layouts bind to their children.
namespace qvxgame {

class CScriptFunctions {
 public:
  CScriptFunctions();
  virtual ~CScriptFunctions();
  CScriptFunctions(const CScriptFunctions&) = delete;
  CScriptFunctions& operator=(const CScriptFunctions&) = delete;
};

}  // namespace qvxgame
