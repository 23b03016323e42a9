#pragma once
// The render-device seam: what the render system needs of a GPU. The render
// system keeps the game's D3D9-style state and turns every draw into one call
// here with a complete, self-contained state; a device keeps no state of the
// game's between draws. Matrices are row-vector (D3D) 4x4 arrays, m[row*4+col];
// a device converts them for its own API in one place.
// No SDL or GL type may appear here.
#include <cstdint>
#include <string>
#include <vector>

namespace kest::backend {

enum class PrimitiveType { PointList, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan };

enum class BlendFactor {
  Zero,
  One,
  SrcColor,
  InvSrcColor,
  SrcAlpha,
  InvSrcAlpha,
  DestAlpha,
  InvDestAlpha,
  DestColor,
  InvDestColor,
  SrcAlphaSat,
};

enum class CompareFunc { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

// Which triangles are dropped, by their winding on screen (D3D: clockwise front).
enum class CullMode { None, Clockwise, CounterClockwise };

enum class StageOp {
  Disable,
  SelectArg1,
  SelectArg2,
  Modulate,
  Modulate2x,
  Modulate4x,
  Add,
  AddSigned,
  Subtract,
  BlendDiffuseAlpha,
  BlendTextureAlpha,
  BlendFactorAlpha,
};

enum class StageArg { Diffuse, Current, Texture, TFactor };

struct StageState {
  StageOp colorOp = StageOp::Disable;
  StageArg colorArg1 = StageArg::Texture;
  StageArg colorArg2 = StageArg::Current;
  StageOp alphaOp = StageOp::Disable;
  StageArg alphaArg1 = StageArg::Texture;
  StageArg alphaArg2 = StageArg::Current;
  int texCoordIndex = 0;           // the vertex's UV set (only 0 exists here)
  bool texCoordCameraPos = false;  // coordinates from the camera-space position
  int transformCount = 0;          // 0: no texture transform; 2..4: coordinates used
  float texMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  bool clampU = false;
  bool clampV = false;
  bool linear = true;
  unsigned texture = 0;  // device texture id, 0 none
};

// The complete state of one draw.
struct DrawState {
  float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float proj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  bool blend = false;
  BlendFactor srcBlend = BlendFactor::One;
  BlendFactor destBlend = BlendFactor::Zero;
  bool alphaTest = false;
  CompareFunc alphaFunc = CompareFunc::Always;
  float alphaRef = 0.0f;  // 0..1
  bool depthTest = true;
  bool depthWrite = true;
  CompareFunc depthFunc = CompareFunc::LessEqual;
  CullMode cull = CullMode::CounterClockwise;
  bool colorWrite = true;

  // Fixed-function lighting with one directional light.
  bool lighting = false;
  float materialDiffuse[4] = {1, 1, 1, 1};
  float materialAmbient[4] = {0, 0, 0, 0};
  float materialEmissive[4] = {0, 0, 0, 0};
  float ambient[4] = {0, 0, 0, 0};  // the ambient render state as colour
  bool lightOn = false;
  float lightDiffuse[4] = {1, 1, 1, 1};
  float lightAmbient[4] = {0, 0, 0, 0};
  float lightDir[3] = {0, 0, 1};
  bool vertexHasColor = false;  // lit draws: vertex colour replaces the material diffuse

  uint32_t textureFactor = 0xFFFFFFFF;  // ARGB
  StageState stage[2];
};

// The one vertex form a device draws; the render system converts every
// declaration into it.
struct Vertex {
  float pos[3] = {0, 0, 0};
  float normal[3] = {0, 0, 0};
  uint32_t color = 0xFFFFFFFF;  // ARGB
  float uv[2] = {0, 0};
};

class IRenderDevice {
 public:
  virtual ~IRenderDevice() = default;

  // Prepares drawing into the backend's window (or an off-screen surface of
  // that size). False when no device can be made.
  virtual bool Init(int width, int height) = 0;
  virtual void Release() = 0;
  virtual bool IsReady() const = 0;
  virtual void Resize(int width, int height) = 0;

  // Textures: RGBA8 rows from the top. Ids are never 0.
  virtual unsigned CreateTexture(int width, int height, const uint8_t* rgba) = 0;
  virtual bool UpdateTexture(unsigned id, int width, int height, const uint8_t* rgba) = 0;
  virtual void DeleteTexture(unsigned id) = 0;

  virtual void SetViewport(int x, int y, int width, int height) = 0;
  virtual void Clear(bool color, bool depth, uint32_t argb, float z) = 0;
  virtual void BeginFrame() = 0;
  virtual void EndFrame() = 0;

  // One draw; "indices" may be null (then the vertices are used in order).
  virtual void Draw(const DrawState& state, PrimitiveType type, const Vertex* vertices, int vertexCount,
                    const uint32_t* indices, int indexCount) = 0;

  // The current picture, RGBA8 rows from the top.
  virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
};

}  // namespace kest::backend
