#pragma once
// A point set (glTF 2.0, usually drawn as POINTS or a LINE_STRIP): the
// vertices of one named node's mesh, in file order. Scenes use them as
// paths, borders and spots where effects appear.
#include <string>
#include <vector>

#include "qvxgame/BaseGeometryObject.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CPointObject3D : public CBaseGeometryObject {
 public:
  explicit CPointObject3D(CGameCore* core = nullptr);

  // Nonzero on success; a failure is logged and leaves no points.
  int LoadModel(const std::wstring& file, const wchar_t* name, int flags, int reserved);
  int LoadModel(const std::wstring& file, const std::wstring& name, int flags, int reserved) {
    return LoadModel(file, name.c_str(), flags, reserved);
  }

  size_t GetCountPoint() const { return mLocal.size(); }
  // Point i with the object's current transform; (0, 0, 0) when out of range.
  qvxmath::Vec3 GetPoint(size_t i) const;
  // Every point with the current transform.
  const std::vector<qvxmath::Vec3>& GetListPoint() const;

  void LoadTransformForMesh() override;
  void Release(int flags = 0) override;

 private:
  std::vector<qvxmath::Vec3> mLocal;
  qvxmath::Mat4 mFileTransform;
  mutable std::vector<qvxmath::Vec3> mWorldPoints;
  mutable unsigned mWorldVersion = ~0u;
};

}  // namespace qvxgame

#pragma GCC visibility pop
