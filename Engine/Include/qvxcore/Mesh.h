#pragma once
// A model as the engine keeps it after loading: sub-meshes (one per glTF
// primitive) with their vertices, indices, material, texture names and
// render setting, plus the transform of the sub-object the mesh came from.
// Textures stay names: the render system loads them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxcore {

// Row-vector 4x4 matrix, D3D layout: element 12, 13, 14 is the translation.
using SMatrix = std::array<float, 16>;
SMatrix IdentityMatrix();
SMatrix MultiplyMatrix(const SMatrix& a, const SMatrix& b);  // a then b (a * b)
void TransformPoint(const SMatrix& m, const float in[3], float out[3]);

struct SColorValue {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// The fixed-function material of a sub-mesh, laid out like the device's.
struct SMaterial {
  SColorValue Diffuse;
  SColorValue Ambient;
  SColorValue Specular{0.0f, 0.0f, 0.0f, 1.0f};
  SColorValue Emissive{0.0f, 0.0f, 0.0f, 1.0f};
  float Power = 0.0f;
};

struct SVertex {
  float x = 0, y = 0, z = 0;     // position
  float nx = 0, ny = 0, nz = 1;  // normal
  float u = 0, v = 0;            // first texture coordinate
};

struct SSubMesh {
  std::vector<SVertex> vertices;
  std::vector<uint32_t> indices;  // triangle list; every index < vertices.size()
  SMaterial material;
  std::wstring texture;        // base colour texture file name, empty when none
  std::wstring texture2;       // second stage (emissive slot), empty when none
  std::wstring renderSetting;  // render setting name from extras, empty when none
  bool smooth = true;          // texture filtering on (off for pixel-exact 2D)
  float alpha = 1.0f;          // multiplies the material alpha when drawn
};

class CMesh {
 public:
  CMesh() = default;

  bool IsEmpty() const { return mParts.empty(); }
  const std::wstring& GetName() const { return mName; }
  void SetName(const std::wstring& name) { mName = name; }

  // The sub-object's transform in its file (its node's global matrix).
  const SMatrix& GetTransform() const { return mTransform; }
  void SetTransform(const SMatrix& m) { mTransform = m; }

  std::vector<SSubMesh>& Parts() { return mParts; }
  const std::vector<SSubMesh>& Parts() const { return mParts; }
  size_t GetCountParts() const { return mParts.size(); }

  // Alpha and smoothing of every part.
  void SetAlphaAll(float alpha);
  void SetAllSmooth(int on);
  // The material of a part (the first when "part" is out of range; an
  // all-default material for an empty mesh).
  SMaterial GetD3DMaterial(size_t part = 0) const;
  void SetD3DMaterial(const SMaterial& material, size_t part = 0);

  // Bounds of the vertices in the mesh's own space; false when empty.
  bool GetBounds(float minOut[3], float maxOut[3]) const;
  size_t GetCountTriangles() const;

  void Release();

 private:
  std::wstring mName;
  SMatrix mTransform = IdentityMatrix();
  std::vector<SSubMesh> mParts;
};

// ---- The draw hook ---------------------------------------------------------
// Scene objects do not talk to the device: each draw becomes one SDrawCall
// handed to the hook. The render system installs its indexed-triangle draw
// here; until then (and in headless tests) calls are recorded.
enum class EDrawKind {
  Normal,    // Render / RenderAlways
  Ex,        // RenderEx with the current material
  Overlay,   // RenderAsOverlay: additive copy at the given alpha
  OverlayZ,  // RenderAsOverlayZ: the same with the depth test
  Shadow,    // RenderShadow: a flat dark copy shifted in x and z
  Truncate,  // RenderTruncateTexture: the mask written to the depth buffer
  Sprite,    // a 2D quad (cursor, tooltip back)
  Text,      // a line of text (tooltip), or lines in a box (textBox)
  Quad,      // a textured quad in the object's own x-z plane, drawn with the transform
  Batch,     // a list of coloured, textured triangles (particles), drawn with the transform
};

// One vertex of a Batch draw, laid out as the "XYZDiffuseTex1" declaration.
struct SBatchVertex {
  float x = 0, y = 0, z = 0;
  uint32_t color = 0xFFFFFFFF;  // ARGB
  float u = 0, v = 0;
};

struct SDrawCall {
  const void* object = nullptr;  // the engine object that asked
  const CMesh* mesh = nullptr;   // null for sprites and text
  size_t part = 0;               // sub-mesh index
  EDrawKind kind = EDrawKind::Normal;
  std::wstring texture;  // texture name (part's texture, or sprite's)
  std::wstring renderSetting;
  std::wstring text;                     // Text only
  SMatrix transform = IdentityMatrix();  // world transform
  float alpha = 1.0f;
  SColorValue color;  // shadow colour, sprite tint
  bool render2D = false;
  bool smooth = true;
  float rect[4] = {0, 0, 0, 0};  // Sprite/Text: centre x, centre y, width, height in 2D; Quad: in the object's plane
  float uv[4] = {0, 0, 1, 1};    // Sprite, Quad: u0, v0, u1, v1; Text in a box: uv[0] the alignment
  unsigned textureId = 0;        // a created texture of the render system; wins over the name
  bool textBox = false;          // Text: rect is a box (centre x, z, width, height), uv[0] the alignment
  float textSize = 0;            // Text: the wanted font height (0: the font's own)
  std::vector<SBatchVertex> vertices;  // Batch: a triangle list
};

using DrawHook = std::function<void(const SDrawCall&)>;
// Installs the hook; an empty function restores recording.
void SetDrawHook(DrawHook hook);
void SubmitDraw(const SDrawCall& call);
// What was recorded while no hook was installed: the latest calls, at most
// 8192 (when full, the oldest half is dropped and counted).
const std::vector<SDrawCall>& GetRecordedDraws();
size_t GetDroppedDrawCount();
void ClearRecordedDraws();

}  // namespace qvxcore

#pragma GCC visibility pop
