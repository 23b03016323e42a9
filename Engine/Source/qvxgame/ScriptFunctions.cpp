#include "qvxgame/ScriptFunctions.h"

namespace qvxgame {

CScriptFunctions::CScriptFunctions() = default;
CScriptFunctions::~CScriptFunctions() = default;

}  // namespace qvxgame
