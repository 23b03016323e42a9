// Cursor shapes, the portal arrow and the pointer-over-panel test.
#include <cmath>
#include <cwctype>

#include "Globals.h"
#include "Interface/GamePanel.h"
#include "Logic/UserInfo.h"
#include "Platform/Text.h"
#include "qvxcore/InputSystem.h"
#include "qvxgame/Camera.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/StaticObject3D.h"
#include "qvxgame/TriangleObject3D.h"

namespace {

using platform::EqualsNoCase;

}  // namespace

// Moves a point along the eye's line of sight to another height. Without a camera, the point keeps
// its x and z and only takes the new height.
qvxmath::Vec3 CGamePanel::SeenAtHeight(const qvxmath::Vec3& point, float height) {
  // The arrow and the held item are drawn through the scene's camera, which
  // looks down from above: a model raised toward it stands under the
  // pointer only where the pointer's line of sight crosses that height.
  if (!mCamera) return qvxmath::Vec3(point.x, height, point.z);
  const qvxmath::Vec3 eye = mCamera->GetPosition3D();
  // An eye at or below either height has no downward ray to follow. The early return also keeps
  // the divisor below above zero.
  if (eye.y <= height || eye.y <= point.y) return qvxmath::Vec3(point.x, height, point.z);
  // With the eye at y 1000, the point at y 0 and height 249, k is 0.751. A point 100 units aside
  // of the eye then lands 75.1 units aside, closer to the eye's axis because it is higher.
  const float k = (eye.y - height) / (eye.y - point.y);
  return qvxmath::Vec3(eye.x + (point.x - eye.x) * k, height, eye.z + (point.z - eye.z) * k);
}

// The match ignores case, and a name outside the table gives CK_DEFAULT rather than an error.
int CGamePanel::CursorKindByName(const std::wstring& name) {
  static const struct {
    const wchar_t* name;
    int kind;
  } kNames[] = {{L"shesterni", CK_GEAR}, {L"push", CK_PUSH}, {L"click", CK_CLICK},
                {L"glaz", CK_EYE},       {L"lupa", CK_LENS}, {L"portal", CK_PORTAL}};
  for (const auto& n : kNames)
    if (EqualsNoCase(name, n.name)) return n.kind;
  return CK_DEFAULT;
}

// CK_PORTAL and CK_DEFAULT share the empty result. UpdateCursor asks only for the gear and for
// CK_PUSH to CK_LENS, so the order of those constants matters.
const wchar_t* CGamePanel::CursorShape(int kind) {
  switch (kind) {
    case CK_GEAR:
      return L"cur_shesternya";
    case CK_PUSH:
      return L"cur_vzat";
    case CK_CLICK:
      return L"cur_click";
    case CK_EYE:
      return L"cur_glaz";
    case CK_LENS:
      return L"cur_lupa";
    default:
      return L"";
  }
}

void CGamePanel::SetCursorByName(const std::wstring& name, qvxgame::CStaticObject3D* arrow,
                                 qvxgame::CBaseGeometryObject* area) {
  const int kind = CursorKindByName(name);
  if (kind == CK_PORTAL)
    SetCursorKind(CK_PORTAL, arrow, area);
  else
    SetCursorKind(kind, nullptr, nullptr);
}

// The arrow is kept by pointer and moved on later updates, so it must stay alive while the portal
// cursor is set. Other kinds leave mArrow as it was, and UpdateCursor then ignores it.
void CGamePanel::SetCursorKind(int kind, qvxgame::CStaticObject3D* arrow, qvxgame::CBaseGeometryObject* area) {
  mCursorKind = kind;
  if (kind == CK_PORTAL) {
    // This direction stays in force when there is no area, or when the area lies directly above or
    // below the arrow.
    mArrowDir = qvxmath::Vec3(0.0f, 0.0f, 1.0f);
    mArrow = arrow;
    if (mArrow) {
      mArrow->SetRender2D(false);
      const wchar_t* texture = mCurrentUser.SystemCursor ? L"Strelki_system.tga" : L"Strelki.tga";
      for (auto& part : mArrow->GetMesh()->Parts()) part.texture = texture;
      if (area) {
        mArrow->LoadTransformForMesh();
        qvxmath::Vec3 d = area->GetPosition3D() - mArrow->GetPosition3D();
        // Dropping the height keeps the arrow's swing horizontal and lets the length test catch a
        // zero vector before Normalize.
        d.y = 0.0f;
        if (d.LengthSquared() > 0.0f) mArrowDir = d.Normalize();
      }
    }
  }
  // With no cursor this call can only place the arrow, at the last known pointer position. The
  // shape itself changes on the next update that brings a cursor.
  UpdateCursor(0.0f, nullptr);
}

void CGamePanel::UpdateCursor(float dt, qvxgame::CMouseCursor* cursor) {
  (void)dt;
  if (cursor) {
    mCursorPos = cursor->GetPosition3D(1);
    if (mCursorKind == CK_GEAR) {
      cursor->SetCursor(CursorShape(CK_GEAR), 0);
    } else if (mCursorKind >= CK_PUSH && mCursorKind <= CK_LENS) {
      // The second argument is 1 only on the first update after the kind changed, and 0 while it
      // stays the same.
      cursor->SetCursor(CursorShape(mCursorKind), mAppliedCursorKind != mCursorKind ? 1 : 0);
    } else if (mCursorKind == CK_PORTAL) {
      cursor->SetVisible(0);
      if (mInputSys) mInputSys->SetVisibleSystemCursor(0);
    }
    // Recorded for the default and portal kinds too, so going from push to default and back to
    // push counts as a change again.
    mAppliedCursorKind = mCursorKind;
  }
  if (mCursorKind == CK_PORTAL && mArrow) {
    // The arrow swings up to 5 units either way along mArrowDir: a phase of 0 leaves it at the
    // pointer, and half of pi puts it 5 units forward.
    const float bob = 5.0f * std::sin(mArrowPhase);
    const qvxmath::Vec3 at = SeenAtHeight(mCursorPos, 249.0f);
    mArrow->SetPosition3D(at.x + mArrowDir.x * bob, at.y, at.z + mArrowDir.z * bob);
  }
}

// The centre panels count only when the caller asks for them, and the plaque's close area only
// while the plaque is active. A null cursor or a null area is never a hit.
bool CGamePanel::IsMouseOverPanel(qvxgame::CMouseCursor* cursor, int includeCentre) {
  if (!cursor) return false;
  const qvxmath::Vec3 p = cursor->GetPosition3D(1);
  float height = 0.0f;
  auto over = [&](const qvxgame::CTriangleObject3D* area) { return area && area->PickOrthoPointY(p, height); };
  if (includeCentre && (over(mPanel02.get()) || over(mPanel03.get()))) return true;
  if (over(mPanelLeft.get()) || over(mPanelRight.get())) return true;
  return mPlaqueActive && over(mPlaqueClose.get());
}
