#pragma once
// A model drawn as it was authored: one sub-object of a model file (".qvxm",
// glTF 2.0) or, with no sub-object name, every mesh of the file.
#include <string>

#include "qvxcore/Mesh.h"
#include "qvxgame/BaseGeometryObject.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CStaticObject3D : public CBaseGeometryObject {
 public:
  explicit CStaticObject3D(CGameCore* core = nullptr);

  // Loads the sub-object "name" (null or empty: the whole file). "flags"
  // are handed on to the render system with the textures (bit 2: load the
  // textures with the model). Nonzero on success; on failure the object is
  // empty, draws nothing, and the reason is logged.
  int LoadModel(const std::wstring& file, const wchar_t* name, int flags, int reserved);
  int LoadModel(const std::wstring& file, const std::wstring& name, int flags, int reserved) {
    return LoadModel(file, name.c_str(), flags, reserved);
  }
  bool IsLoaded() const { return !mMesh.IsEmpty(); }
  const std::wstring& GetFileName() const { return mFile; }

  // The object takes the sub-object's transform from the file again.
  void LoadTransformForMesh() override;
  void SetRender2D(bool on) override;
  void Release(int flags = 0) override;

  // Draws when visible (and not fully transparent).
  long Render() override;
  // Draws whatever the visibility.
  long RenderAlways();
  // Draws with the render system's current material; the switches choose
  // its use of the material, the texture, the depth test, blending and
  // lighting, in this order.
  long RenderEx(int useMaterial, int useTexture, int zEnable, int blend, int light);
  // An additive copy over the drawn model at the given strength.
  long RenderAsOverlay(float alpha);
  long RenderAsOverlayZ(float alpha);
  // A flat copy shifted by (dx, 0, dz), drawn in a colour (black by default)
  // at the given alpha.
  long RenderShadow(float dx, float dz, float alpha);
  long RenderShadow(float dx, float dz, float alpha, const qvxcore::SColorValue& color);
  // Writes the model to the depth buffer only: what is drawn next with the
  // depth test on is cut to the model's shape.
  long RenderTruncateTexture();

  // The bounds of the model around its own origin, scaled by the object's
  // scale (no rotation, no position). False and zero bounds when empty.
  bool GetAABBox(qvxmath::Vec3& minOut, qvxmath::Vec3& maxOut) const;
  qvxcore::CMesh* GetMesh() { return &mMesh; }
  const qvxcore::CMesh* GetMesh() const { return &mMesh; }

 private:
  long Submit(qvxcore::EDrawKind kind, float alpha, const qvxmath::Mat4& transform, const qvxcore::SColorValue* color);

  qvxcore::CMesh mMesh;
  std::wstring mFile;
  int mFlags = 0;
};

}  // namespace qvxgame

#pragma GCC visibility pop
