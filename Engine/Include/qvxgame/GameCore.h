#pragma once
// The engine core: owns every engine subsystem; the game reaches them
// through these getters and never owns them.
#include <memory>

#pragma GCC visibility push(default)

namespace qvxcore {
class CWindowSystem;
class CInputSystem;
class CRenderSystem;
}  // namespace qvxcore
namespace qvxvideo {
class CVideoPlayer;
}
namespace qvxfile {
class CFileSystem;
}

namespace qvxgame {

class CGameSoundSystem;
class CAnimModelManager;
class CTextManager;
class CParticleStateManager;
class CScriptFunctions;

class CGameCore {
 public:
  CGameCore();
  ~CGameCore();
  CGameCore(const CGameCore&) = delete;
  CGameCore& operator=(const CGameCore&) = delete;

  qvxcore::CWindowSystem* GetWindow() const { return mWindow.get(); }
  qvxcore::CInputSystem* GetInput() const { return mInput.get(); }
  qvxcore::CRenderSystem* GetRender() const { return mRender.get(); }
  CGameSoundSystem* GetSound() const { return mSound.get(); }
  CAnimModelManager* GetAnimModelManager() const { return mAnimModels.get(); }
  CTextManager* GetTextManager() const { return mTexts.get(); }
  qvxvideo::CVideoPlayer* GetVideoPlayer() const { return mVideo.get(); }
  CParticleStateManager* GetParticleStateManager() const { return mParticles.get(); }
  qvxfile::CFileSystem* GetFileSystem() const { return mFiles.get(); }
  CScriptFunctions* GetScript() const { return mScript.get(); }

 private:
  // Declared in the order they are made; destroyed in reverse.
  std::unique_ptr<qvxfile::CFileSystem> mFiles;
  std::unique_ptr<CTextManager> mTexts;
  std::unique_ptr<qvxcore::CWindowSystem> mWindow;
  std::unique_ptr<qvxcore::CInputSystem> mInput;
  std::unique_ptr<qvxcore::CRenderSystem> mRender;
  std::unique_ptr<CGameSoundSystem> mSound;
  std::unique_ptr<qvxvideo::CVideoPlayer> mVideo;
  std::unique_ptr<CAnimModelManager> mAnimModels;
  std::unique_ptr<CParticleStateManager> mParticles;
  std::unique_ptr<CScriptFunctions> mScript;
};

// Recomputes the interface scale after a size change.
void CalculateInterfaceKoef(CGameCore* core);

}  // namespace qvxgame

#pragma GCC visibility pop
