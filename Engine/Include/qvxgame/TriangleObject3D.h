#pragma once
// A click mesh (".qvxt", glTF 2.0): the shape a scene object answers the
// mouse with. It is never drawn; it is picked from above.
#include <string>
#include <vector>

#include "qvxcore/Mesh.h"
#include "qvxgame/BaseGeometryObject.h"
#include "qvxgame/GeometryRegion3D.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CTriangleObject3D : public CBaseGeometryObject {
 public:
  explicit CTriangleObject3D(CGameCore* core = nullptr);

  // Loads the sub-object "name" of a click-mesh file (null or empty: every
  // mesh). Nonzero on success; a failure is logged and leaves an empty mesh
  // that never picks.
  int LoadModel(const std::wstring& file, const wchar_t* name, int flags, int reserved);
  int LoadModel(const std::wstring& file, const std::wstring& name, int flags, int reserved) {
    return LoadModel(file, name.c_str(), flags, reserved);
  }
  bool IsLoaded() const { return !mMesh.IsEmpty(); }

  // Whether the mesh, with its current transform, covers the point seen
  // from above (along y; x and z of "point" count, edges included). On a hit
  // "height" is the largest y of the mesh at that place. Nonzero on a hit.
  int PickOrthoPointY(const qvxmath::Vec3& point, float& height) const;

  // A point of the mesh as it stands now, seen from above: the middle of its
  // bounds when the mesh covers it, else the middle of its first triangle.
  // False for an empty mesh.
  bool GetPickCentre(qvxmath::Vec3& out) const;

  // Fills the region with the mesh's triangles as they stand now.
  void CreateRegion();
  const CGeometryRegion3D& GetRegion() const { return mRegion; }

  void LoadTransformForMesh() override;
  void Release(int flags = 0) override;

  const qvxcore::CMesh* GetMesh() const { return &mMesh; }

 private:
  void RefreshWorldTriangles() const;

  qvxcore::CMesh mMesh;
  CGeometryRegion3D mRegion;
  // The triangles in world space (nine floats each) and their bounds in x
  // and z, rebuilt when the transform changes.
  mutable std::vector<float> mWorld;
  mutable float mMinX = 0, mMaxX = 0, mMinZ = 0, mMaxZ = 0;
  mutable unsigned mWorldVersion = ~0u;
};

}  // namespace qvxgame

#pragma GCC visibility pop
