// Feeds arbitrary bytes to the model-file reader (JSON and binary glTF) and
// uses what it returns the way the scene objects do.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qvxcore/GltfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  qvxcore::CGltfScene scene;
  std::string error;
  if (!qvxcore::ParseGltf(bytes, "Data/Models", scene, error)) return 0;
  for (size_t i = 0; i < scene.nodes.size(); ++i) {
    qvxcore::CMesh mesh;
    if (scene.BuildNodeMesh(static_cast<int>(i), mesh)) {
      float lo[3], hi[3];
      mesh.GetBounds(lo, hi);
      for (const auto& part : mesh.Parts())
        for (uint32_t index : part.indices)
          if (index >= part.vertices.size()) __builtin_trap();
    }
    (void)scene.FindNode(scene.nodes[i].name);
  }
  qvxcore::CMesh whole;
  scene.BuildWholeMesh(whole);
  return 0;
}
