#include "Backend/Sdl/FragmentPlan.h"

#include <algorithm>

namespace kest::backend {

namespace {

// Op numbers as the stage combiner knows them; anything past the last one
// passes the current colour through.
constexpr unsigned kOpCount = 12;
constexpr unsigned kPassThrough = 12;
constexpr unsigned kDisable = 0;
constexpr unsigned kSelectArg1 = 1, kSelectArg2 = 2;
constexpr unsigned kDiffuse = 0, kCurrent = 1, kTexture = 2, kFactor = 3;

unsigned OpCode(StageOp op) {
  const auto v = static_cast<unsigned>(op);
  return v < kOpCount ? v : kPassThrough;
}
unsigned ArgCode(StageArg arg) {
  const auto v = static_cast<unsigned>(arg);
  return v < kFactor ? v : kFactor;
}

// One combiner (colour or alpha) of a stage: op in bits 0-3, its arguments
// in bits 4-5 and 6-7, the arguments it does not read left zero.
unsigned Combiner(StageOp op, StageArg arg1, StageArg arg2) {
  const unsigned o = OpCode(op);
  if (o == kDisable || o == kPassThrough) return o;
  const unsigned a1 = o == kSelectArg2 ? 0 : ArgCode(arg1);
  const unsigned a2 = o == kSelectArg1 ? 0 : ArgCode(arg2);
  return o | (a1 << 4) | (a2 << 6);
}

unsigned StageBits(const StageState& s) {
  return Combiner(s.colorOp, s.colorArg1, s.colorArg2) | (Combiner(s.alphaOp, s.alphaArg1, s.alphaArg2) << 8);
}

const char* ArgName(unsigned a) {
  switch (a) {
    case kDiffuse:
      return "vColor";
    case kCurrent:
      return "current";
    case kTexture:
      return "tex";
  }
  return "uFactor";
}

std::string Expression(unsigned combiner) {
  const unsigned op = combiner & 0xF;
  const std::string a1 = ArgName((combiner >> 4) & 3), a2 = ArgName((combiner >> 6) & 3);
  switch (op) {
    case 1:
      return a1;
    case 2:
      return a2;
    case 3:
      return a1 + " * " + a2;
    case 4:
      return "min(" + a1 + " * " + a2 + " * 2.0, 1.0)";
    case 5:
      return "min(" + a1 + " * " + a2 + " * 4.0, 1.0)";
    case 6:
      return "min(" + a1 + " + " + a2 + ", 1.0)";
    case 7:
      return "clamp(" + a1 + " + " + a2 + " - 0.5, 0.0, 1.0)";
    case 8:
      return "clamp(" + a1 + " - " + a2 + ", 0.0, 1.0)";
    case 9:
      return "mix(" + a2 + ", " + a1 + ", vColor.a)";
    case 10:
      return "mix(" + a2 + ", " + a1 + ", tex.a)";
    case 11:
      return "mix(" + a2 + ", " + a1 + ", uFactor.a)";
  }
  return "current";
}

bool ReadsTexture(unsigned combiner) {
  const unsigned op = combiner & 0xF;
  if (op == kDisable || op == kPassThrough) return false;
  return op == 10 || ((combiner >> 4) & 3) == kTexture || ((combiner >> 6) & 3) == kTexture;
}

// One stage's block: the colour from the colour combiner, the alpha from
// the alpha combiner (or the current alpha when it is off), both reading
// the colour the stage starts with.
std::string StageSource(unsigned bits, int index) {
  const unsigned color = bits & 0xFF, alpha = (bits >> 8) & 0xFF;
  std::string s = "  {\n";
  if (ReadsTexture(color) || ReadsTexture(alpha))
    s += "    vec4 tex = texture(uSampler" + std::to_string(index) + ", vUv" + std::to_string(index) + ");\n";
  s += "    vec4 rgb = " + Expression(color) + ";\n";
  s += "    vec4 alp = " + ((alpha & 0xF) == kDisable ? std::string("current") : Expression(alpha)) + ";\n";
  s += "    current = vec4(rgb.rgb, alp.a);\n  }\n";
  return s;
}

// Whether an argument's alpha is zero all over, given whether the
// interpolated vertex alpha and the current alpha are.
bool ArgAlphaZero(unsigned a, bool diffuseZero, bool currentZero, bool factorZero) {
  switch (a) {
    case kDiffuse:
      return diffuseZero;
    case kCurrent:
      return currentZero;
    case kTexture:
      return false;
  }
  return factorZero;
}

bool CombinedAlphaZero(unsigned combiner, bool diffuseZero, bool currentZero, bool factorZero) {
  const unsigned op = combiner & 0xF;
  const bool z1 = ArgAlphaZero((combiner >> 4) & 3, diffuseZero, currentZero, factorZero);
  const bool z2 = ArgAlphaZero((combiner >> 6) & 3, diffuseZero, currentZero, factorZero);
  switch (op) {
    case 1:
      return z1;
    case 2:
      return z2;
    case 3:  // products: either side zero (every value lies in 0..1)
    case 4:
    case 5:
      return z1 || z2;
    case 6:  // sums: both sides zero
    case 7:
    case 10:
      return z1 && z2;
    case 8:  // a difference clamped at zero
      return z1;
    case 9:  // a mix by the vertex alpha: all of the second argument when that is zero
      return diffuseZero ? z2 : (z1 && z2);
    case 11:
      return factorZero ? z2 : (z1 && z2);
  }
  return currentZero;
}

}  // namespace

uint64_t FragmentPlan::Key(const DrawState& state) {
  uint64_t key = 0;
  if (OpCode(state.stage[0].colorOp) != kDisable) {
    key = StageBits(state.stage[0]);
    if (OpCode(state.stage[1].colorOp) != kDisable) key |= uint64_t(StageBits(state.stage[1])) << 16;
  }
  if (state.alphaTest && state.alphaFunc != CompareFunc::Always)
    key |= uint64_t(static_cast<unsigned>(state.alphaFunc) + 1) << 32;
  return key;
}

std::string FragmentPlan::Source(uint64_t key) {
  std::string s =
      "#version 330 core\n"
      "in vec4 vColor;\n"
      "in vec2 vUv0;\n"
      "in vec2 vUv1;\n"
      "uniform sampler2D uSampler0;\n"
      "uniform sampler2D uSampler1;\n"
      "uniform vec4 uFactor;\n"
      "uniform float uAlphaRef;\n"
      "out vec4 fragColor;\n"
      "void main() {\n"
      "  vec4 current = vColor;\n";
  const auto stage0 = unsigned(key & 0xFFFF), stage1 = unsigned((key >> 16) & 0xFFFF);
  if (stage0 != 0) {
    s += StageSource(stage0, 0);
    if (stage1 != 0) s += StageSource(stage1, 1);
  }
  switch (unsigned((key >> 32) & 0xF)) {
    case 1:  // never
      s += "  discard;\n";
      break;
    case 2:
      s += "  if (!(current.a < uAlphaRef)) discard;\n";
      break;
    case 3:
      s += "  if (!(abs(current.a - uAlphaRef) < 0.5 / 255.0)) discard;\n";
      break;
    case 4:
      s += "  if (!(current.a <= uAlphaRef)) discard;\n";
      break;
    case 5:
      s += "  if (!(current.a > uAlphaRef)) discard;\n";
      break;
    case 6:
      s += "  if (!(abs(current.a - uAlphaRef) >= 0.5 / 255.0)) discard;\n";
      break;
    case 7:
      s += "  if (!(current.a >= uAlphaRef)) discard;\n";
      break;
  }
  s += "  fragColor = current;\n}\n";
  return s;
}

bool FragmentPlan::ChangesNothing(const DrawState& state, const Vertex* vertices, int vertexCount) {
  const bool writesDepth = state.depthTest && state.depthWrite;
  if (!state.colorWrite && !writesDepth) return true;
  if (state.alphaTest && state.alphaFunc == CompareFunc::Never) return true;

  // Is the fragment's alpha zero everywhere?
  bool diffuseZero = false;
  if (state.vertexHasColor) {
    diffuseZero = vertices && vertexCount > 0;
    for (int i = 0; diffuseZero && i < vertexCount; ++i) diffuseZero = (vertices[i].color >> 24) == 0;
  } else if (state.lighting) {
    diffuseZero = state.materialDiffuse[3] == 0.0f;
  }
  const bool factorZero = (state.textureFactor >> 24) == 0;
  bool alphaZero = diffuseZero;
  const uint64_t key = Key(state);
  for (int i = 0; i < 2; ++i) {
    const auto bits = unsigned((key >> (16 * i)) & 0xFFFF);
    if (bits == 0) break;
    const unsigned alpha = (bits >> 8) & 0xFF;
    if ((alpha & 0xF) != kDisable) alphaZero = CombinedAlphaZero(alpha, diffuseZero, alphaZero, factorZero);
  }
  if (!alphaZero) return false;

  // Every fragment fails the test, so nothing is written.
  if (state.alphaTest && ((state.alphaFunc == CompareFunc::Greater && state.alphaRef >= 0.0f) ||
                          (state.alphaFunc == CompareFunc::GreaterEqual && state.alphaRef > 0.0f)))
    return true;
  // Blended by its alpha onto a frame that keeps itself: source times zero
  // plus the frame times one (or times one minus zero).
  return !writesDepth && state.blend && state.srcBlend == BlendFactor::SrcAlpha &&
         (state.destBlend == BlendFactor::InvSrcAlpha || state.destBlend == BlendFactor::One);
}

namespace {

// A vertex carried to clip space as the vertex program carries it
// (row-vector matrices: world, then view, then projection), the depth moved
// to GL's -w..w as the program moves it.
struct SClip {
  double x, y, z, w;
};
SClip ToClip(const DrawState& s, const Vertex& v) {
  const double p[4] = {v.pos[0], v.pos[1], v.pos[2], 1.0};
  double a[4], b[4], c[4];
  for (int j = 0; j < 4; ++j)
    a[j] = p[0] * s.world[j] + p[1] * s.world[4 + j] + p[2] * s.world[8 + j] + s.world[12 + j];
  for (int j = 0; j < 4; ++j)
    b[j] = a[0] * s.view[j] + a[1] * s.view[4 + j] + a[2] * s.view[8 + j] + a[3] * s.view[12 + j];
  for (int j = 0; j < 4; ++j)
    c[j] = b[0] * s.proj[j] + b[1] * s.proj[4 + j] + b[2] * s.proj[8 + j] + b[3] * s.proj[12 + j];
  return {c[0], c[1], 2.0 * c[2] - c[3], c[3]};
}

}  // namespace

bool FragmentPlan::CoversViewport(const DrawState& state, PrimitiveType type, const Vertex* vertices, int vertexCount,
                                  const uint32_t* indices, int indexCount) {
  if (!vertices || !state.colorWrite || state.blend) return false;
  if (state.alphaTest && state.alphaFunc != CompareFunc::Always) return false;
  if (state.depthTest && state.depthFunc != CompareFunc::Always) return false;
  // The two triangles, as corner numbers of the quad.
  int tri[2][3];
  if (type == PrimitiveType::TriangleStrip && vertexCount == 4 && !(indices && indexCount > 0)) {
    const int strip[2][3] = {{0, 1, 2}, {2, 1, 3}};  // the second as GL orients it
    std::copy(&strip[0][0], &strip[0][0] + 6, &tri[0][0]);
  } else if (type == PrimitiveType::TriangleList && vertexCount == 4 && indices && indexCount == 6) {
    for (int i = 0; i < 6; ++i) {
      if (indices[i] >= 4u) return false;
      tri[i / 3][i % 3] = int(indices[i]);
    }
  } else {
    return false;
  }
  SClip c[4];
  double x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    c[i] = ToClip(state, vertices[i]);
    // Nothing may be cut away by the near or far plane.
    if (!(c[i].w > 1e-9) || c[i].z < -c[i].w || c[i].z > c[i].w) return false;
    x[i] = c[i].x / c[i].w;
    y[i] = c[i].y / c[i].w;
  }
  // An axis-aligned rectangle over the whole viewport: two corners on each
  // side of it in x, two in y, and each corner a different pair.
  const double left = std::min({x[0], x[1], x[2], x[3]}), right = std::max({x[0], x[1], x[2], x[3]});
  const double bottom = std::min({y[0], y[1], y[2], y[3]}), top = std::max({y[0], y[1], y[2], y[3]});
  if (left > -1.0 || right < 1.0 || bottom > -1.0 || top < 1.0) return false;
  int corner[4];
  int seen = 0;
  for (int i = 0; i < 4; ++i) {
    const bool l = x[i] == left, r = x[i] == right, b = y[i] == bottom, t = y[i] == top;
    if (l == r || b == t) return false;
    corner[i] = (r ? 1 : 0) | (t ? 2 : 0);
    seen |= 1 << corner[i];
  }
  if (seen != 0xF) return false;
  // The triangles share a diagonal: two vertices each, at opposite corners,
  // and each has its own third one.
  int shared[2], count = 0;
  for (int a : tri[0])
    for (int b : tri[1])
      if (a == b && count < 2) shared[count++] = a;
  if (count != 2 || (corner[shared[0]] ^ corner[shared[1]]) != 3) return false;
  for (const auto& t : tri)
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) return false;
  // Neither triangle is culled: with culling on, both must face the front.
  if (state.cull != CullMode::None) {
    // GL drops the winding opposite to its front face, which is set so that
    // the named winding on screen goes.
    const bool keepCounterClockwise = state.cull == CullMode::Clockwise;
    for (const auto& t : tri) {
      const double area = (x[t[1]] - x[t[0]]) * (y[t[2]] - y[t[0]]) - (x[t[2]] - x[t[0]]) * (y[t[1]] - y[t[0]]);
      if (keepCounterClockwise ? !(area > 0) : !(area < 0)) return false;
    }
  }
  return true;
}

}  // namespace kest::backend
