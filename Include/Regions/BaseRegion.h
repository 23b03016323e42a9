#pragma once
// A close-up opened over a level: a small scene inside the shared frame with
// its close button. It grows out of the clicked spot when it opens, shrinks
// back into it when it closes, and tells its level each frame how it wants
// to end (ERegionResult).
#include <string>
#include <vector>

#include "Levels/BaseBack.h"
#include "qvxmath/Vec3.h"

namespace qvxgame {
class CGUIBaseObject;
}

enum ERegionResult : int {
  REGION_STAY = 0,
  REGION_CLOSE = 1,      // close with the animation
  REGION_CLOSE_NOW = 2,  // close at once
  REGION_COMPLETED = 3,  // nothing left to do
};

class CBaseRegion : public CBaseBack {
 public:
  CBaseRegion();
  ~CBaseRegion() override;

  virtual void OnUpdate(float dt, qvxgame::CMouseCursor* cursor);
  virtual int ShowHintAtObjectByName(const std::wstring& name);
  virtual int RenderTop();
  virtual void UnLoadObjectResources();
  virtual bool BeginClose(float wait);
  virtual bool UpdateClosing(float dt, qvxgame::CMouseCursor* cursor);
  virtual bool IsMiniGameRunning() const;
  virtual void SetResultName(const std::wstring& name) { ResultName = name; }
  virtual std::wstring GetResultName() const { return ResultName; }
  virtual void RenderExtra() {}
  virtual void SetOpenOption(int value) { OpenOption = value; }
  virtual void SetShowFrame(int value) { ShowFrame = value; }
  virtual void SetRenderOnTop(int value) { RenderOnTop = value; }
  virtual void SetOpenPoint(float x, float y, float z);
  // The usable objects left: mouse, push and find objects that are open.
  virtual int CountUsableObjects();
  // scene15: the hint display of a close-up and its hint targets of a kind.
  virtual int ShowHint(int flags);
  virtual bool CountHintTargets(const wchar_t* kind);

  // ERegionResult.
  long Update(float dt, qvxgame::CMouseCursor* cursor) override;
  long Render() override;
  void Release(int flags = 0) override;
  int RunAction(const std::wstring& name, int mode, const SActionStep* filter, int mask) override;
  bool FindAction(const std::wstring& name, SActionGroup*& out) override;
  // Steps run through the close-up's executor (its close result, hints).
  bool ExecuteAction(SActionStep* step, int mode, bool randomize) override;
  int DebugCommand(const std::vector<std::wstring>& words) override;
  int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
  int ResetBack(CBaseEpisod* episode, CBaseBack* parent) override;
  int StartBack(int flags) override;
  bool IsInteractive() const override;
  virtual void UpdateAmbience(float dt);

  qvxgame::CGUIForm* FrameForm = nullptr;          // not owned
  qvxgame::CGUIBaseObject* CloseButton = nullptr;  // not owned
  int OpenState = 0;                               // 2 opening from the cursor, 1 opening, 0 idle, -1 closing
  float FrameAlpha = 0.0f;
  float OpenPhase = 0.0f;
  float OpenScaleFrom = 0.5f;
  float OpenScaleTo = 1.0f;
  qvxmath::Vec3 OpenPoint;
  int Result = 0;
  std::wstring ResultName;
  int OpenOption = 1;
  int ShowFrame = 1;
  int RenderOnTop = 0;
  int HasOpenPoint = 0;

 private:
  void PlaceFrame();
};
