#pragma once
// The view: position, direction and up make a left-handed look-at view
// matrix (x right on screen, as the device expects); the projection is
// perspective (type 0) or orthographic (type 1).
#include "qvxgame/BaseObject.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CCamera : public CBaseObject {
 public:
  enum EProjection { PROJ_PERSPECTIVE = 0, PROJ_ORTHO = 1 };

  explicit CCamera(CGameCore* core = nullptr);

  void SetProjectionType(int type);
  int GetProjectionType() const { return mType; }
  // Horizontal and vertical field of view, radians.
  void SetFov(float horizontal, float vertical);
  void SetWideKoef(float x, float y);
  void SetNear(float distance);
  void SetFar(float distance);
  float GetNear() const { return mNear; }
  float GetFar() const { return mFar; }
  // The size of the orthographic view in world units (the 2D layout size).
  void SetOrthoSize(float width, float height);

  void SetPosition3D(const qvxmath::Vec3& p);
  const qvxmath::Vec3& GetPosition3D() const { return mPosition; }
  void SetDirection3D(const qvxmath::Vec3& direction, const qvxmath::Vec3& up);
  const qvxmath::Vec3& GetDirection3D() const { return mDirection; }
  const qvxmath::Vec3& GetUp3D() const { return mUp; }

  // Rebuilds the view and projection matrices.
  long Update(float dt, CMouseCursor* cursor) override;
  const qvxmath::Mat4& GetViewMatrix() const { return mView; }
  // The projection of the camera's type (recomputed first when "update" is nonzero).
  const qvxmath::Mat4& GetProjectionMatrix(int update = 1);

  // A point of the 2D layout (centred on 0, x right, y up, a layout of
  // width2D x height2D) turned into the world point under it, the view seen
  // as orthographic: the layout's centre lies on the view axis and one
  // layout unit spans width/width2D world units of the orthographic size.
  // onPlane nonzero: the point on the plane through the world origin facing
  // the camera (y = 0 for the scene camera); 0: on the camera's own plane.
  void OrthoScreenToWorld(qvxmath::Vec3& out, float width2D, float height2D, const qvxmath::Vec3& point2D,
                          int onPlane) const;
  // The same with the layout size of the display (SetLayoutSize).
  void OrthoScreenToWorld(qvxmath::Vec3& out, const qvxmath::Vec3& point2D, int onPlane) const;
  // The reverse: a world point to the layout point over it.
  void OrthoWorldToScreen(qvxmath::Vec3& out, float width2D, float height2D, const qvxmath::Vec3& world) const;

  // The display's layout size, set by whoever computes it (1280 x 960 by default).
  static void SetLayoutSize(float width2D, float height2D);
  static float GetLayoutWidth();
  static float GetLayoutHeight();

 private:
  void Rebuild();
  void Axes(qvxmath::Vec3& right, qvxmath::Vec3& up, qvxmath::Vec3& forward) const;

  int mType = PROJ_PERSPECTIVE;
  float mFovH, mFovV;
  float mWideX = 1.0f, mWideY = 1.0f;
  float mNear = 0.1f, mFar = 1110.0f;
  float mOrthoW = 1280.0f, mOrthoH = 960.0f;
  qvxmath::Vec3 mPosition{0.0f, 1010.0f, 0.0f};
  qvxmath::Vec3 mDirection{0.0f, -1.0f, 0.0f};
  qvxmath::Vec3 mUp{0.0f, 0.0f, 1.0f};
  qvxmath::Mat4 mView;
  qvxmath::Mat4 mProjection;
};

}  // namespace qvxgame

#pragma GCC visibility pop
