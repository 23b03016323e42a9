#pragma once
// What a draw's fragments do, decided before anything reaches GL: the
// fragment program its texture stages and alpha test call for (a software
// renderer runs every branch on uniforms for every pixel, so each state
// combination gets a program of its own with the choices made in its text),
// and whether the draw can change the frame at all (a quad faded out to
// nothing is not worth its pixels).
#include <cstdint>
#include <string>

#include "Backend/Render.h"

namespace kest::backend {

class FragmentPlan {
 public:
  // The states that shape the fragment program, packed; draws with equal
  // keys share a program. States the program ignores (the arguments of a
  // disabled stage, say) do not enter the key.
  static uint64_t Key(const DrawState& state);
  // GLSL 3.30 text of the fragment program for a key. Its inputs are the
  // vertex program's vColor, vUv0 and vUv1; its uniforms uSampler0,
  // uSampler1, uFactor and uAlphaRef.
  static std::string Source(uint64_t key);
  // True when the draw provably leaves colour and depth as they were: no
  // colour or depth written, every fragment discarded, or blended with a
  // source alpha that is zero all over (from the vertices' alpha through the
  // stages) onto a factor that keeps the frame.
  static bool ChangesNothing(const DrawState& state, const Vertex* vertices, int vertexCount);
  // True when the draw sets the colour of every pixel of the viewport
  // regardless of what was there: opaque (not blended, no alpha test, no
  // depth test), not culled, and one quad whose corners lie on or beyond
  // the viewport's, as two triangles that share its diagonal. Whatever only
  // coloured the frame before such a draw cannot show.
  static bool CoversViewport(const DrawState& state, PrimitiveType type, const Vertex* vertices, int vertexCount,
                             const uint32_t* indices, int indexCount);
};

}  // namespace kest::backend
