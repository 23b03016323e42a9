#pragma once
// Drawing: device, states, textures, meshes, fonts.
namespace qvxcore {

class CRenderSystem {
 public:
  CRenderSystem();
  virtual ~CRenderSystem();
  CRenderSystem(const CRenderSystem&) = delete;
  CRenderSystem& operator=(const CRenderSystem&) = delete;
};

}  // namespace qvxcore
