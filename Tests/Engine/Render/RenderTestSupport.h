#pragma once
// A render system on the recording device, and small image files for tests.
#include <memory>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "Backend/Null/NullRender.h"
#include "Backend/Render.h"
#include "ImageFiles.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"

namespace rendertest {

struct SRecording {
  qvxcore::CRenderSystem render;
  kest::backend::NullRender* device = nullptr;

  explicit SRecording(int width = 320, int height = 240) {
    qvxcore::SDevInitParams params;
    params.width = width;
    params.height = height;
    render.Init(nullptr, params);
    device = dynamic_cast<kest::backend::NullRender*>(render.GetDevice());
  }
  const kest::backend::RecordedDraw& Last() const { return device->Draws().back(); }
};

// One vertex of the "XYZDiffuseTex1" declaration.
struct SVertexDT {
  float x, y, z;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(SVertexDT) == 24);

// A quad in the 2D world (x right, z up) as a strip, in the logo's corner order.
inline std::vector<SVertexDT> Quad(float x0, float z0, float x1, float z1, uint32_t color) {
  return {{x0, 0, z0, color, 0, 1}, {x1, 0, z0, color, 1, 1}, {x0, 0, z1, color, 0, 0}, {x1, 0, z1, color, 1, 0}};
}

inline std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  return px;
}

inline int Errors() { return qvxcore::GetLogCount(qvxcore::ELogLevel::Error); }
inline int Warnings() { return qvxcore::GetLogCount(qvxcore::ELogLevel::Warning); }

}  // namespace rendertest
