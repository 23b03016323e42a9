#include "MiniGame/FrameMiniGame.h"

#include "qvxcore/Log.h"
#include "qvxcore/Trace.h"
#include "qvxgame/GUIBaseObject.h"

namespace {

bool Clicked(const qvxgame::CGUIBaseObject* button) {
  return button != nullptr && (button->GetEvent() & qvxgame::GUI_EVENT_CLICK) != 0;
}

}  // namespace

long CFrameMiniGame::Start() {
  CBaseMiniGame::Start();
  Won = 0;
  qvxcore::TraceFormat(L"minigame %s opened", GetName().c_str());
  return 0;
}

long CFrameMiniGame::Update(float dt, qvxgame::CMouseCursor* cursor) {
  UpdateUI(dt, cursor);
  // The buttons answer once the overlay has revealed the game, and only
  // until the game is closed.
  if (Closed || State != MGS_ACTIVE) return 0;
  if (BClose == nullptr && BSkip == nullptr) {
    // Without its buttons nothing could ever end the game: it closes
    // unsolved rather than keep the player in it.
    KEST_LOG_WARNING(L"Mini game %s has no close or skip button", GetName().c_str());
    Close();
    return 0;
  }
  if (Clicked(BSkip)) {
    Won = 1;
    qvxcore::TraceFormat(L"minigame %s skipped", GetName().c_str());
    Close();
  } else if (Clicked(BClose)) {
    qvxcore::TraceFormat(L"minigame %s closed", GetName().c_str());
    Close();
  }
  return 0;
}
