/*
 * Finds a named scene object or mini game control and gives the window pixel at its centre.
 * LocateSceneObject searches the current region, then the level, then the mini games they host,
 * and InstallSceneObjectLocator hands it to the window system. Scene objects and controls both end
 * in WindowPointOf, which turns a world point into pixels. When nothing is found the result is
 * false and x and y are left untouched.
 */
#include "SceneObjectLocator.h"

#include <cmath>

#include "Globals.h"
#include "Levels/BaseBack.h"
#include "Levels/BaseLevel.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "MiniGame/BaseMiniGame.h"
#include "Regions/BaseRegion.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/WindowSystem.h"
#include "qvxgame/Camera.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

// The world point of the entry's click mesh or model, when it is shown.
bool EntryPoint(const SBackObject& e, bool byTriangle, qvxmath::Vec3& out) {
  if (byTriangle) return e.Triangle && e.VisibleTri && e.Triangle->GetPickCentre(out);
  if (!e.Object || !e.Visible) return false;
  out = e.Object->GetPosition3D();
  if (auto* model = dynamic_cast<const qvxgame::CStaticObject3D*>(e.Object)) {
    qvxmath::Vec3 lo, hi;
    if (model->GetAABBox(lo, hi)) {
      // The box is taken relative to the object's position: at x = 100 with a box from -20 to 60
      // the centre is 120. Models without a box keep their bare position.
      out.x += (lo.x + hi.x) * 0.5f;
      out.z += (lo.z + hi.z) * 0.5f;
    }
  }
  return true;
}

// The window pixel over a world point: the scene and the frames' controls
// are picked through the camera in the 2D layout, and the cursor turns the
// layout point into window pixels.
void WindowPointOf(const qvxmath::Vec3& world, int& x, int& y) {
  // The layout's vertical axis is the world's z. This start value is also the answer when there is
  // no camera.
  qvxmath::Vec3 layout(world.x, world.z, 0.0f);
  if (mCamera) mCamera->OrthoWorldToScreen(layout, mWidth2D, mHeight2D, world);
  qvxmath::Vec3 pixels = layout;
  if (mCursor) pixels = mCursor->PixelsOfLayout(layout);
  x = static_cast<int>(std::lround(pixels.x));
  y = static_cast<int>(std::lround(pixels.y));
}

}  // namespace

bool LocateObjectInScene(CBaseBack& scene, const std::wstring& name, int& x, int& y) {
  qvxmath::Vec3 world;
  bool found = false;
  // Click meshes of the whole table are tried before any model, so a name used by both resolves to
  // the mesh.
  for (const bool byTriangle : {true, false}) {
    for (const SBackObject& e : scene.ObjectTable) {
      const std::wstring& entryName = byTriangle ? e.TriangleModel : e.NameModel;
      if (!qvxcore::SameNameNoCase(entryName, name)) continue;
      // A hidden entry does not end the search; a later one with the same name may still be shown.
      if ((found = EntryPoint(e, byTriangle, world))) break;
    }
    if (found) break;
  }
  if (!found) return false;
  WindowPointOf(world, x, y);
  return true;
}

bool LocateControlInFrame(CBaseMiniGame& frame, const std::wstring& name, int& x, int& y) {
  if (!frame.Menu || frame.IsClosed()) return false;
  const qvxgame::CGUIBaseObject* control = frame.Menu->GetChild(name);
  qvxmath::Rect2 rect;
  if (!control || !control->GetVisible() || !control->GetRect(rect)) return false;
  // The rectangle lies in the world's x and z, so its centre goes in with y at 0.
  WindowPointOf(qvxmath::Vec3((rect.left + rect.right) * 0.5f, 0.0f, (rect.top + rect.bottom) * 0.5f), x, y);
  return true;
}

bool LocateSceneObject(const std::string& name, int& x, int& y) {
  if (!mLogic || !mLogic->Episod) return false;
  const std::wstring wide = qvxcore::WideFromUtf8(name);
  CBaseLevel* level = mLogic->Episod->GetCurrentLevel();
  if (!level) return false;
  CBaseBack* closeUp = level->CurrentRegion;
  // The region comes first, so a name found in both places gives the region's object.
  if (closeUp && LocateObjectInScene(*closeUp, wide, x, y)) return true;
  if (LocateObjectInScene(*level, wide, x, y)) return true;
  // A mini game the scene hosts in its frame: the frame's buttons.
  for (CBaseBack* scene : {closeUp, static_cast<CBaseBack*>(level)})
    if (scene && scene->HostedMiniGame && LocateControlInFrame(*scene->HostedMiniGame, wide, x, y)) return true;
  return false;
}

void InstallSceneObjectLocator() {
  // Without a window system nothing is installed, so mWindowSys must be set before this call.
  if (mWindowSys) mWindowSys->SetObjectLocator(LocateSceneObject);
}
