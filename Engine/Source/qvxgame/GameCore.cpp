/*
 * Creates the engine's subsystems and owns them through unique pointers. Their construction
 * follows the order in which the class declares the members, not the order of the list here, and
 * destruction runs in reverse.
 */
#include "qvxgame/GameCore.h"

#include "qvxcore/InputSystem.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/WindowSystem.h"
#include "qvxfile/FileSystem.h"
#include "qvxgame/AnimModelManager.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/ParticleStateManager.h"
#include "qvxgame/ScriptFunctions.h"
#include "qvxgame/TextManager.h"
#include "qvxvideo/VideoPlayer.h"

namespace qvxgame {

CGameCore::CGameCore()
    : mFiles(std::make_unique<qvxfile::CFileSystem>()),
      mTexts(std::make_unique<CTextManager>()),
      mWindow(std::make_unique<qvxcore::CWindowSystem>()),
      mInput(std::make_unique<qvxcore::CInputSystem>()),
      mRender(std::make_unique<qvxcore::CRenderSystem>()),
      mSound(std::make_unique<CGameSoundSystem>()),
      mVideo(std::make_unique<qvxvideo::CVideoPlayer>()),
      mAnimModels(std::make_unique<CAnimModelManager>()),
      mParticles(std::make_unique<CParticleStateManager>()),
      mScript(std::make_unique<CScriptFunctions>()) {}

// Defaulted here because the unique pointers need the complete subsystem types, which the includes
// above bring in.
CGameCore::~CGameCore() = default;

void CalculateInterfaceKoef(CGameCore*) {}

}  // namespace qvxgame
