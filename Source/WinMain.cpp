// Start-up until the shell exists: logs in the user data folder, the engine core.
#include <memory>

#include "qvxcore/Log.h"
#include "qvxgame/GameCore.h"

int WinMain() {
  auto core = std::make_unique<qvxgame::CGameCore>();
  return 0;
}
