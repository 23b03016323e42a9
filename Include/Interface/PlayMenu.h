#pragma once
// The play choice over the main menu: the main story, the bonus chapter
// (once unlocked) or closing. Switching from one campaign under way to the
// other goes through CWarningMenu.
#include <memory>

#include "Interface/InterfaceForm.h"

namespace ParticleEngine {
class CParticleEffect;
}

class CPlayMenu : public CInterfaceForm {
 public:
  CPlayMenu(qvxgame::CGameCore* core, qvxgame::CGUIBaseObject* parent);
  ~CPlayMenu() override;

  long LoadProperty(const TiXmlElement* element, int flags) override;
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void UpdateAnimation(float dt) override;
  void Show() override;

  ParticleEngine::CParticleEffect* GetSparkle() const { return mSparkle.get(); }
  int GetShowSparkle() const { return mShowSparkle; }

 private:
  std::unique_ptr<ParticleEngine::CParticleEffect> mSparkle;
  int mShowSparkle = 0;
};

extern CPlayMenu* mPlayMenu;
