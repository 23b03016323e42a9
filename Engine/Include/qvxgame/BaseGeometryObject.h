#pragma once
// A scene object with a place: position, direction, up and scale make its
// own matrix; the location matrix (where it stands in its group) and the
// world matrix (the scene's) follow. The temporary matrix is the product
//   scale * rotation * translation * location * world
// (row vectors), the transform it is drawn and picked with.
//
// The rotation's rows are the direction (the model's x axis), the up (its y
// axis, towards the camera in a scene seen from above) and their cross
// product (its z axis). The default is direction (1, 0, 0), up (0, 1, 0).
#include "qvxgame/BaseObject.h"
#include "qvxmath/Mat4.h"
#include "qvxmath/Vec3.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CBaseGeometryObject : public CBaseObject {
 public:
  explicit CBaseGeometryObject(CGameCore* core = nullptr);

  // Recomputes the temporary matrix from the parts.
  virtual void UpdateTempMatrix();
  // The world matrix the object stands in (the scene's matrix).
  virtual void SetWorldMatrix3D(const qvxmath::Mat4& world);
  // 2D rendering: drawn with the interface's projection and smoothing.
  virtual void SetRender2D(bool on);

  bool GetRender2D() const { return mRender2D; }

  // The placement setters and getters are virtual so that an object made of
  // parts (a frame animation) can hand them on to every part.
  virtual const qvxmath::Vec3& GetPosition3D() const { return mPosition; }
  virtual void SetPosition3D(const qvxmath::Vec3& p);
  void SetPosition3D(float x, float y, float z) { SetPosition3D(qvxmath::Vec3(x, y, z)); }
  void AddPosition3D(const qvxmath::Vec3& d);
  virtual void SetPositionX3D(float v);
  void SetPositionY3D(float v);
  void SetPositionZ3D(float v);
  void AddPositionX3D(float d);
  void AddPositionY3D(float d);
  void AddPositionZ3D(float d);

  const qvxmath::Vec3& GetDirection3D() const { return mDirection; }
  const qvxmath::Vec3& GetUp3D() const { return mUp; }
  virtual void SetDirection3D(const qvxmath::Vec3& direction);
  virtual void SetDirection3D(const qvxmath::Vec3& direction, const qvxmath::Vec3& up);
  virtual void SetUp3D(const qvxmath::Vec3& up);
  // Turns direction and up about the y axis (the view axis of a scene).
  void RotateAxisY(float angle);

  virtual const qvxmath::Vec3& GetScale() const { return mScale; }
  virtual void SetScale(const qvxmath::Vec3& s);
  void SetScale(float s) { SetScale(qvxmath::Vec3(s, s, s)); }
  void SetScaleX(float s);
  void SetScaleY(float s);
  void SetScaleZ(float s);

  const qvxmath::Mat4& GetLocationMatrix() const { return mLocation; }
  void SetLocationMatrix(const qvxmath::Mat4& m);
  const qvxmath::Mat4& GetWorldMatrix3D() const { return mWorld; }
  const qvxmath::Mat4& GetTempMatrix() const { return mTemp; }
  // Position, direction, up and scale taken apart from a matrix (rows as
  // above; translation in the last row).
  void SetTransformFromMatrix(const qvxmath::Mat4& m);
  // Bumped whenever the temporary matrix changes (caches compare it).
  unsigned GetMatrixVersion() const { return mMatrixVersion; }

  void Release(int flags = 0) override;

 protected:
  qvxmath::Vec3 mPosition{0.0f, 0.0f, 0.0f};
  qvxmath::Vec3 mDirection{1.0f, 0.0f, 0.0f};
  qvxmath::Vec3 mUp{0.0f, 1.0f, 0.0f};
  qvxmath::Vec3 mScale{1.0f, 1.0f, 1.0f};
  qvxmath::Mat4 mLocation;
  qvxmath::Mat4 mWorld;
  qvxmath::Mat4 mTemp;
  bool mRender2D = false;
  unsigned mMatrixVersion = 0;
};

}  // namespace qvxgame

#pragma GCC visibility pop
