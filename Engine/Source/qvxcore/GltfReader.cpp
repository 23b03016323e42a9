/*
 * Turns glTF files, text or binary, into scenes of meshes, nodes and animations, and answers name
 * lookups and mesh requests on them. LoadGltfFile looks in a shared cache by file stamp and on a
 * miss reads the bytes and hands them to ParseGltf. That lets tinygltf decode the file, with
 * callbacks that limit external reads, then converts primitives, nodes and animations and computes
 * global matrices. Accessor data is reached through ViewAccessor, whose bounds checks the readers
 * rely on. Primitives and channels that cannot be used are skipped with a warning. Cached scenes
 * are shared and const, so building a mesh copies its parts.
 */
#include "qvxcore/GltfReader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <functional>
#include <map>
#include <mutex>

#include "Platform/Text.h"
#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

namespace qvxcore {

// ---- text helpers ------------------------------------------------------------

// ---- scene queries -----------------------------------------------------------

int CGltfScene::FindNode(const std::wstring& name) const {
  // The maps are trusted only while the node count is the one IndexNodes saw; a scene still being
  // built is searched in order instead. Both ways try the exact name first and the case-folded one
  // second, so they give the same node.
  if (mIndexed == nodes.size()) {
    if (auto it = mByName.find(name); it != mByName.end()) return it->second;
    if (auto it = mByFoldedName.find(platform::FoldCase(name)); it != mByFoldedName.end()) return it->second;
    return -1;
  }
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  for (size_t i = 0; i < nodes.size(); ++i)
    if (SameNameNoCase(nodes[i].name, name)) return static_cast<int>(i);
  return -1;
}

// Must run again after nodes are renamed, since FindNode notices only a changed count.
void CGltfScene::IndexNodes() {
  mByName.clear();
  mByFoldedName.clear();
  // The first node of a name wins, as the search in order finds it.
  for (size_t i = 0; i < nodes.size(); ++i) {
    // emplace leaves an existing entry alone, which is what keeps the first node.
    mByName.emplace(nodes[i].name, static_cast<int>(i));
    mByFoldedName.emplace(platform::FoldCase(nodes[i].name), static_cast<int>(i));
  }
  mIndexed = nodes.size();
}

// The exact pass covers all animations before case is ignored, so "Open" and "open" can both be
// reached.
int CGltfScene::FindAnimation(const std::wstring& name) const {
  for (size_t i = 0; i < animations.size(); ++i)
    if (animations[i].name == name) return static_cast<int>(i);
  for (size_t i = 0; i < animations.size(); ++i)
    if (SameNameNoCase(animations[i].name, name)) return static_cast<int>(i);
  return -1;
}

// Builds a row-vector matrix that scales, then rotates, then moves. With scale 2, no rotation and
// t = (5, 0, 0), the point (1, 0, 0) goes to (7, 0, 0). The quaternion is x, y, z, w and need not
// have unit length.
SMatrix ComposeTransform(const float t[3], const float q[4], const float s[3]) {
  float x = q[0], y = q[1], z = q[2], w = q[3];
  const float len = std::sqrt(x * x + y * y + z * z + w * w);
  // A quaternion of no length or with a value that is not finite counts as no rotation, as
  // dividing by its length would spread NaN through the matrix.
  if (len > 1e-12f && std::isfinite(len)) {
    x /= len;
    y /= len;
    z /= len;
    w /= len;
  } else {
    x = y = z = 0;
    w = 1;
  }
  const float r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                      2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                      2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
  SMatrix m = IdentityMatrix();
  // Scaling whole rows applies the scale along the node's own axes, before the rotation.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m[static_cast<size_t>(row * 4 + col)] = r[row * 3 + col] * s[row];
  m[12] = t[0];
  m[13] = t[1];
  m[14] = t[2];
  return m;
}

// Finds the channel's value at a time: clamped to the first and last key, held for step keys,
// linear for three components and spherical for rotations. Time does not wrap here, so a looping
// caller has to wrap it first.
void SampleChannel(const SGltfChannel& ch, float time, float out[4]) {
  const int n = ch.Components();
  // A channel without usable keys leaves this start value: zeros for three components, no rotation
  // for four.
  out[0] = out[1] = out[2] = 0;
  out[3] = n == 4 ? 1.0f : 0.0f;
  const size_t keys = ch.times.size();
  // values holds n numbers for each key; fewer would make key() read past the end.
  if (keys == 0 || ch.values.size() < keys * static_cast<size_t>(n)) return;
  // Infinity also becomes 0, so it gives the first key and not the last.
  if (!std::isfinite(time)) time = 0;
  auto key = [&](size_t k, float* dst) {
    for (int c = 0; c < n; ++c) dst[c] = ch.values[k * static_cast<size_t>(n) + static_cast<size_t>(c)];
  };
  if (keys == 1 || time <= ch.times.front()) {
    key(0, out);
    return;
  }
  if (time >= ch.times.back()) {
    key(keys - 1, out);
    return;
  }
  // The last key at or before the time.
  const size_t k = static_cast<size_t>(std::upper_bound(ch.times.begin(), ch.times.end(), time) - ch.times.begin()) - 1;
  float a[4] = {0, 0, 0, 1}, b[4] = {0, 0, 0, 1};
  key(k, a);
  if (ch.interpolation == EGltfInterpolation::Step) {
    key(k, out);
    return;
  }
  key(k + 1, b);
  const float span = ch.times[k + 1] - ch.times[k];
  // Keys at 1 and 3 and time 1.5 give u = 0.5 / 2 = 0.25.
  const float u = span > 0 ? std::clamp((time - ch.times[k]) / span, 0.0f, 1.0f) : 1.0f;
  if (n == 3) {
    for (int c = 0; c < 3; ++c) out[c] = a[c] + (b[c] - a[c]) * u;
    return;
  }
  // q and -q are the same rotation. A negative dot means that the keys lie on opposite sides, and
  // flipping one makes the blend take the short way round.
  float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  if (dot < 0) {
    for (float& c : b) c = -c;
    dot = -dot;
  }
  float wa = 1 - u, wb = u;
  // For nearly equal rotations sinTheta comes close to 0 and the division would blow up, so the
  // plain weights 1 - u and u are kept; the normalisation below makes up for the small difference.
  if (dot < 0.9995f) {
    const float theta = std::acos(std::min(dot, 1.0f)), sinTheta = std::sin(theta);
    wa = std::sin((1 - u) * theta) / sinTheta;
    wb = std::sin(u * theta) / sinTheta;
  }
  float len = 0;
  for (int c = 0; c < 4; ++c) {
    out[c] = a[c] * wa + b[c] * wb;
    len += out[c] * out[c];
  }
  len = std::sqrt(len);
  if (len > 1e-12f && std::isfinite(len)) {
    for (int c = 0; c < 4; ++c) out[c] /= len;
  } else {
    out[0] = out[1] = out[2] = 0;
    out[3] = 1;
  }
}

// Copies one node's mesh with the vertices as stored and puts the node's global matrix in the
// mesh's transform. out is emptied first, so it holds no old parts on false.
bool CGltfScene::BuildNodeMesh(int node, CMesh& out) const {
  out.Release();
  if (node < 0 || node >= static_cast<int>(nodes.size())) return false;
  const SGltfNode& n = nodes[static_cast<size_t>(node)];
  if (n.mesh < 0 || n.mesh >= static_cast<int>(meshes.size())) return false;
  const SGltfMesh& m = meshes[static_cast<size_t>(n.mesh)];
  if (m.parts.empty()) return false;
  out.SetName(n.name);
  out.SetTransform(n.global);
  out.Parts() = m.parts;
  return true;
}

// Moves each node's vertices by its global matrix and gathers them in one mesh. A mesh used by two
// nodes therefore appears twice, once at each place. False means that no node had any parts.
bool CGltfScene::BuildWholeMesh(CMesh& out) const {
  out.Release();
  for (const SGltfNode& n : nodes) {
    if (n.mesh < 0 || n.mesh >= static_cast<int>(meshes.size())) continue;
    for (const SSubMesh& part : meshes[static_cast<size_t>(n.mesh)].parts) {
      // Works on a copy, because the scene may be shared through the cache and the same part may
      // be needed for another node.
      SSubMesh moved = part;
      // Normals follow the upper 3x3 (uniform scales and rotations are what
      // models use; a renormalisation keeps lighting sane otherwise).
      for (SVertex& v : moved.vertices) {
        const float p[3] = {v.x, v.y, v.z};
        float q[3];
        TransformPoint(n.global, p, q);
        v.x = q[0];
        v.y = q[1];
        v.z = q[2];
        const SMatrix& g = n.global;
        const float nx = v.nx * g[0] + v.ny * g[4] + v.nz * g[8];
        const float ny = v.nx * g[1] + v.ny * g[5] + v.nz * g[9];
        const float nz = v.nx * g[2] + v.ny * g[6] + v.nz * g[10];
        const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A normal of no length, as in a primitive without normals, is kept as it was instead of
        // being divided by 0.
        if (len > 1e-12f) {
          v.nx = nx / len;
          v.ny = ny / len;
          v.nz = nz / len;
        }
      }
      out.Parts().push_back(std::move(moved));
    }
  }
  return !out.IsEmpty();
}

// ---- parsing -----------------------------------------------------------------

namespace {

// External files a model may name: only buffers are read, and only from
// inside the data (the file system refuses absolute and climbing names).
bool IsImageName(const std::string& path) {
  const std::string lower = platform::FoldCase(path);
  for (const char* ext : {".png", ".jpg", ".jpeg", ".tga", ".dds", ".bmp", ".gif", ".ktx", ".webp"}) {
    const size_t n = std::strlen(ext);
    if (lower.size() >= n && lower.compare(lower.size() - n, n, ext) == 0) return true;
  }
  return false;
}

// Makes the same two checks as FsRead, so that a name is not reported as present here and then
// refused there.
bool FsFileExists(const std::string& path, void*) {
  if (IsImageName(path) || !qvxfile::NormalizeDataPath(std::string_view(path))) return false;
  return qvxfile::DataFileExists(WideFromUtf8(path));
}
std::string FsExpand(const std::string& path, void*) { return path; }
bool FsRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void*) {
  if (IsImageName(path) || !qvxfile::NormalizeDataPath(std::string_view(path))) {
    // The reason is appended to the loader's error text, which ParseGltf passes on if the load
    // fails.
    if (err) *err += "refused external file " + path + "\n";
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!qvxfile::ReadDataFile(WideFromUtf8(path), bytes)) {
    if (err) *err += "missing external file " + path + "\n";
    return false;
  }
  out->assign(bytes.begin(), bytes.end());
  return true;
}
bool FsWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "writing is not supported\n";
  return false;
}
// Reports success without touching the pixels, so that images do not stop a model from loading.
bool NoImageDecode(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                   void*) {
  return true;  // textures are loaded by name by the render system
}

// 0 marks an unknown type, here and in ComponentCount, and ViewAccessor refuses such an accessor.
int ComponentSize(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    case TINYGLTF_TYPE_MAT2:
      return 4;
    case TINYGLTF_TYPE_MAT3:
      return 9;
    case TINYGLTF_TYPE_MAT4:
      return 16;
    default:
      return 0;
  }
}

// A checked view of one accessor's elements.
struct SAccessorView {
  // Points into the tinygltf model's buffer and owns nothing, so a view must not outlive the
  // model. It is null when count is 0.
  const unsigned char* base = nullptr;
  size_t count = 0;
  size_t stride = 0;
  int componentType = 0;
  int components = 0;
  bool normalized = false;

  // Reads one component as a double, which holds each 32-bit integer exactly. Nothing is
  // range-checked here: element must be below count and component below components. Floats that
  // are not finite become 0.
  double Get(size_t element, int component) const {
    const unsigned char* p = base + element * stride + static_cast<size_t>(component) * ComponentSize(componentType);
    switch (componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // memcpy because the offsets in a file need not be aligned for the type.
        std::memcpy(&f, p, 4);
        return std::isfinite(f) ? f : 0.0;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalized ? p[0] / 255.0 : p[0];
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        int8_t v;
        std::memcpy(&v, p, 1);
        // Signed bytes run from -128 to 127, so -128 / 127 would fall just below -1 and is
        // clamped.
        return normalized ? std::max(v / 127.0, -1.0) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? v / 65535.0 : v;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return normalized ? std::max(v / 32767.0, -1.0) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_INT: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      default:
        return 0.0;
    }
  }
};

// Checks an accessor against its buffer view and buffer and fills in the view. On failure it puts
// the reason in why and leaves view as it was. Success with a count of 0 is possible, so callers
// that need data must test the count.
bool ViewAccessor(const tinygltf::Model& model, int index, SAccessorView& view, std::string& why) {
  if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
    why = "accessor index out of range";
    return false;
  }
  const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
  const int csize = ComponentSize(a.componentType);
  const int ccount = ComponentCount(a.type);
  if (csize == 0 || ccount == 0) {
    why = "accessor of unknown type";
    return false;
  }
  if (a.sparse.isSparse) {
    why = "sparse accessors are not supported";
    return false;
  }
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) {
    why = "accessor without buffer view";
    return false;
  }
  const tinygltf::BufferView& bv = model.bufferViews[static_cast<size_t>(a.bufferView)];
  if (bv.buffer < 0 || bv.buffer >= static_cast<int>(model.buffers.size())) {
    why = "buffer view without buffer";
    return false;
  }
  const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(bv.buffer)].data;
  const uint64_t elemSize = static_cast<uint64_t>(csize) * static_cast<uint64_t>(ccount);
  // A stride of 0 means tightly packed elements, so it is replaced by the element size.
  const uint64_t stride = bv.byteStride ? static_cast<uint64_t>(bv.byteStride) : elemSize;
  if (stride < elemSize || stride > 1024) {
    why = "bad byte stride";
    return false;
  }
  const uint64_t viewOffset = bv.byteOffset, viewLength = bv.byteLength, accOffset = a.byteOffset;
  // Written as a subtraction because viewOffset + viewLength could wrap around for huge values.
  if (viewOffset > data.size() || viewLength > data.size() - viewOffset) {
    why = "buffer view outside its buffer";
    return false;
  }
  if (a.count == 0) {
    view = SAccessorView{};
    view.componentType = a.componentType;
    view.components = ccount;
    return true;
  }
  // With the stride at most 1024 this keeps stride * count within 2^36, so the product below
  // cannot overflow.
  if (a.count > (1ull << 26)) {
    why = "accessor too large";
    return false;
  }
  // The last element needs only its own size, not a whole stride: three elements of 12 bytes at
  // stride 32 need 2 * 32 + 12 = 76. A huge accOffset could wrap the sum, so it is also compared
  // on its own.
  const uint64_t need = accOffset + stride * (static_cast<uint64_t>(a.count) - 1) + elemSize;
  if (accOffset > viewLength || need > viewLength) {
    why = "accessor outside its buffer view";
    return false;
  }
  view.base = data.data() + viewOffset + accOffset;
  view.count = a.count;
  view.stride = static_cast<size_t>(stride);
  view.componentType = a.componentType;
  view.components = ccount;
  view.normalized = a.normalized;
  return true;
}

// A missing key and a value of another type both give an empty text, which ConvertPrimitive takes
// as not set.
std::wstring StringExtra(const tinygltf::Value& extras, const char* key) {
  if (!extras.IsObject() || !extras.Has(key)) return L"";
  const tinygltf::Value& v = extras.Get(key);
  if (!v.IsString()) return L"";
  return WideFromUtf8(v.Get<std::string>());
}

std::wstring TextureName(const tinygltf::Model& model, int textureIndex) {
  if (textureIndex < 0 || textureIndex >= static_cast<int>(model.textures.size())) return L"";
  const int source = model.textures[static_cast<size_t>(textureIndex)].source;
  if (source < 0 || source >= static_cast<int>(model.images.size())) return L"";
  const tinygltf::Image& img = model.images[static_cast<size_t>(source)];
  // An embedded image has its data in the uri, so its name is used instead.
  std::string name = img.uri.rfind("data:", 0) == 0 ? img.name : img.uri;
  return WideFromUtf8(name);
}

// Covers arrays that are left out or too short as well as numbers that are not finite, so callers
// can read optional properties without a check.
float Component(const std::vector<double>& v, size_t i, float fallback) {
  return i < v.size() && std::isfinite(v[i]) ? static_cast<float>(v[i]) : fallback;
}

// An index out of range, such as -1 for no material, leaves the part's material as it was. The
// base colour serves as both diffuse and ambient, and the emissive texture becomes the second
// texture.
void ReadMaterial(const tinygltf::Model& model, int index, SSubMesh& part) {
  if (index < 0 || index >= static_cast<int>(model.materials.size())) return;
  const tinygltf::Material& m = model.materials[static_cast<size_t>(index)];
  const auto& f = m.pbrMetallicRoughness.baseColorFactor;
  SColorValue c{Component(f, 0, 1), Component(f, 1, 1), Component(f, 2, 1), Component(f, 3, 1)};
  part.material.Diffuse = c;
  part.material.Ambient = c;
  const auto& e = m.emissiveFactor;
  part.material.Emissive = SColorValue{Component(e, 0, 0), Component(e, 1, 0), Component(e, 2, 0), 1.0f};
  part.texture = TextureName(model, m.pbrMetallicRoughness.baseColorTexture.index);
  part.texture2 = TextureName(model, m.emissiveTexture.index);
  part.renderSetting = StringExtra(m.extras, "RenderSetting");
}

// Gives the node's resting matrix, from its 16 numbers if present and otherwise from scale,
// rotation and translation.
SMatrix NodeLocal(const tinygltf::Node& n) {
  SMatrix m = IdentityMatrix();
  if (n.matrix.size() == 16) {
    // glTF stores column-major column-vector matrices: read in order they
    // are exactly the row-vector matrix.
    for (size_t i = 0; i < 16; ++i) m[i] = Component(n.matrix, i, (i % 5 == 0) ? 1.0f : 0.0f);
    return m;
  }
  float s[3] = {Component(n.scale, 0, 1), Component(n.scale, 1, 1), Component(n.scale, 2, 1)};
  float x = Component(n.rotation, 0, 0), y = Component(n.rotation, 1, 0), z = Component(n.rotation, 2, 0),
        w = Component(n.rotation, 3, 1);
  const float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len > 1e-12f) {
    x /= len;
    y /= len;
    z /= len;
    w /= len;
  } else {
    x = y = z = 0;
    w = 1;
  }
  // The same formula as in ComposeTransform; the two must agree, or a node would jump when its
  // animated transform replaces this one.
  const float r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                      2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                      2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m[static_cast<size_t>(row * 4 + col)] = r[row * 3 + col] * s[row];
  m[12] = Component(n.translation, 0, 0);
  m[13] = Component(n.translation, 1, 0);
  m[14] = Component(n.translation, 2, 0);
  return m;
}

// Turns one primitive into a triangle list part of the mesh. False means that its positions or
// indices were unusable, with the reason added to warn. True does not promise a part: points,
// lines and lists too short for a triangle add none.
bool ConvertPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, SGltfMesh& mesh,
                      std::string& warn) {
  auto pos = prim.attributes.find("POSITION");
  if (pos == prim.attributes.end()) {
    warn += "primitive without positions; ";
    return false;
  }
  SAccessorView pv;
  std::string why;
  if (!ViewAccessor(model, pos->second, pv, why) || pv.components != 3) {
    warn += "positions: " + (why.empty() ? std::string("not three components") : why) + "; ";
    return false;
  }
  SSubMesh part;
  part.vertices.resize(pv.count);
  for (size_t i = 0; i < pv.count; ++i) {
    part.vertices[i].x = static_cast<float>(pv.Get(i, 0));
    part.vertices[i].y = static_cast<float>(pv.Get(i, 1));
    part.vertices[i].z = static_cast<float>(pv.Get(i, 2));
    // Points are collected before the indices and mode are looked at, so they are there also for
    // primitives that yield no triangles.
    mesh.points.push_back({part.vertices[i].x, part.vertices[i].y, part.vertices[i].z});
  }
  auto nrm = prim.attributes.find("NORMAL");
  SAccessorView nv;
  // Normals, like the texture coordinates below, are optional. A set that is unreadable or does
  // not match the number of positions is ignored without a warning, and the vertices keep their
  // initial values.
  if (nrm != prim.attributes.end() && ViewAccessor(model, nrm->second, nv, why) && nv.components == 3 &&
      nv.count == pv.count)
    for (size_t i = 0; i < nv.count; ++i) {
      part.vertices[i].nx = static_cast<float>(nv.Get(i, 0));
      part.vertices[i].ny = static_cast<float>(nv.Get(i, 1));
      part.vertices[i].nz = static_cast<float>(nv.Get(i, 2));
    }
  auto uv = prim.attributes.find("TEXCOORD_0");
  SAccessorView tv;
  if (uv != prim.attributes.end() && ViewAccessor(model, uv->second, tv, why) && tv.components == 2 &&
      tv.count == pv.count)
    for (size_t i = 0; i < tv.count; ++i) {
      part.vertices[i].u = static_cast<float>(tv.Get(i, 0));
      part.vertices[i].v = static_cast<float>(tv.Get(i, 1));
    }

  std::vector<uint32_t> order;
  if (prim.indices >= 0) {
    SAccessorView iv;
    if (!ViewAccessor(model, prim.indices, iv, why) || iv.components != 1 ||
        (iv.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         iv.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         iv.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
      warn += "indices: " + (why.empty() ? std::string("not unsigned integers") : why) + "; ";
      return false;
    }
    order.reserve(iv.count);
    for (size_t i = 0; i < iv.count; ++i) {
      const double d = iv.Get(i, 0);
      // Each index is checked here, so later code can use part.indices on part.vertices directly.
      // One bad index drops the whole primitive.
      if (d < 0 || d >= static_cast<double>(pv.count)) {
        warn += "index out of range; ";
        return false;
      }
      order.push_back(static_cast<uint32_t>(d));
    }
  } else {
    // Without indices the vertices are used in the order in which they are stored.
    order.resize(pv.count);
    for (size_t i = 0; i < pv.count; ++i) order[i] = static_cast<uint32_t>(i);
  }

  const int mode = prim.mode < 0 ? TINYGLTF_MODE_TRIANGLES : prim.mode;
  if (mode == TINYGLTF_MODE_TRIANGLES) {
    // Drops an incomplete last triangle: 7 indices become 6.
    order.resize(order.size() / 3 * 3);
    part.indices = std::move(order);
  } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
    for (size_t i = 2; i < order.size(); ++i) {
      // Every second triangle of a strip runs the other way round, so its first two corners are
      // swapped to keep one winding: 0, 1, 2, 3 gives (0, 1, 2) and (2, 1, 3).
      if (i % 2 == 0)
        part.indices.insert(part.indices.end(), {order[i - 2], order[i - 1], order[i]});
      else
        part.indices.insert(part.indices.end(), {order[i - 1], order[i - 2], order[i]});
    }
  } else if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
    // All triangles share the first corner: 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3).
    for (size_t i = 2; i < order.size(); ++i)
      part.indices.insert(part.indices.end(), {order[0], order[i - 1], order[i]});
  } else {
    return true;  // points or lines: kept only as points
  }
  if (part.indices.empty()) return true;

  ReadMaterial(model, prim.material, part);
  // Read after the material, so a setting on the primitive overrides the material's.
  const std::wstring setting = StringExtra(prim.extras, "RenderSetting");
  if (!setting.empty()) part.renderSetting = setting;
  // Accepts true or false as well as a number, where 0 means false. Without the entry the part
  // keeps its initial value.
  if (prim.extras.IsObject() && prim.extras.Has("Smooth")) {
    const tinygltf::Value& v = prim.extras.Get("Smooth");
    if (v.IsBool())
      part.smooth = v.Get<bool>();
    else if (v.IsNumber())
      part.smooth = v.GetNumberAsDouble() != 0.0;
  }
  mesh.parts.push_back(std::move(part));
  return true;
}

// A float of an accessor as stored, so that keys which are not numbers are
// seen (the general reader turns them into 0).
bool FiniteElement(const SAccessorView& v, size_t element, int component) {
  // Integer types have no NaN or infinity, so they pass without a look.
  if (v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return true;
  float f;
  std::memcpy(&f, v.base + element * v.stride + static_cast<size_t>(component) * 4, 4);
  return std::isfinite(f);
}

// Copies the animations, leaving out channels that cannot be played and adding the reason to warn.
// out.nodes must be filled before, because each channel is checked against its target node. A
// channel is appended only after its last check, so no half-read one is kept.
void ReadAnimations(const tinygltf::Model& model, CGltfScene& out, std::string& warn) {
  for (const tinygltf::Animation& a : model.animations) {
    SGltfAnimation anim;
    anim.name = WideFromUtf8(a.name);
    for (const tinygltf::AnimationChannel& c : a.channels) {
      const std::string where = "animation \"" + a.name + "\" channel of node " + std::to_string(c.target_node);
      SGltfChannel ch;
      if (c.target_path == "translation")
        ch.path = EGltfPath::Translation;
      else if (c.target_path == "rotation")
        ch.path = EGltfPath::Rotation;
      else if (c.target_path == "scale")
        ch.path = EGltfPath::Scale;
      else {
        warn += where + ": path " + c.target_path + " is not played; ";
        continue;
      }
      if (c.target_node < 0 || c.target_node >= static_cast<int>(out.nodes.size())) {
        warn += where + ": no such node; ";
        continue;
      }
      // Such a node has no separate translation, rotation and scale for a channel to replace.
      if (out.nodes[static_cast<size_t>(c.target_node)].hasMatrix) {
        warn += where + ": the node is given as a matrix and is not animated; ";
        continue;
      }
      if (c.sampler < 0 || c.sampler >= static_cast<int>(a.samplers.size())) {
        warn += where + ": no such sampler; ";
        continue;
      }
      const tinygltf::AnimationSampler& sm = a.samplers[static_cast<size_t>(c.sampler)];
      bool cubic = false;
      if (sm.interpolation == "STEP")
        ch.interpolation = EGltfInterpolation::Step;
      else if (sm.interpolation == "CUBICSPLINE")
        cubic = true;
      SAccessorView in, vals;
      std::string why;
      // An empty time list is refused here, which is what allows times.back() further down.
      if (!ViewAccessor(model, sm.input, in, why) || in.components != 1 || in.count == 0) {
        warn += where + ": key times: " + (why.empty() ? std::string("not one number a key") : why) + "; ";
        continue;
      }
      const int n = ch.Components();
      if (!ViewAccessor(model, sm.output, vals, why) || vals.components != n) {
        warn += where + ": key values: " + (why.empty() ? std::string("wrong number of components") : why) + "; ";
        continue;
      }
      // A cubic spline stores three elements a key, so 2 keys need 6 elements, and their values
      // are elements 1 and 4.
      const size_t perKey = cubic ? 3 : 1;
      if (vals.count != in.count * perKey) {
        warn += where + ": " + std::to_string(in.count) + " key times but " + std::to_string(vals.count) + " values; ";
        continue;
      }
      bool ok = true;
      ch.times.reserve(in.count);
      for (size_t k = 0; k < in.count && ok; ++k) {
        const float t = static_cast<float>(in.Get(k, 0));
        // Equal neighbouring times are allowed and make a jump; falling ones would break the
        // binary search in SampleChannel. The stored float is tested because Get would have turned
        // NaN into a plausible 0.
        if (!FiniteElement(in, k, 0) || t < 0 || (!ch.times.empty() && t < ch.times.back()))
          ok = false;
        else
          ch.times.push_back(t);
      }
      if (!ok) {
        warn += where + ": key times are not finite, ascending and from 0 on; ";
        continue;
      }
      ch.values.reserve(in.count * static_cast<size_t>(n));
      for (size_t k = 0; k < in.count && ok; ++k) {
        // A cubic spline's key is (in-tangent, value, out-tangent): the value is kept.
        const size_t e = k * perKey + (cubic ? 1 : 0);
        for (int comp = 0; comp < n; ++comp) {
          if (!FiniteElement(vals, e, comp)) ok = false;
          ch.values.push_back(static_cast<float>(vals.Get(e, comp)));
        }
      }
      if (!ok) {
        warn += where + ": key values are not finite; ";
        continue;
      }
      if (cubic) warn += where + ": cubic spline played as linear; ";
      ch.node = c.target_node;
      // The animation lasts as long as its longest channel; shorter ones hold their last key.
      anim.duration = std::max(anim.duration, ch.times.back());
      anim.channels.push_back(std::move(ch));
    }
    // Added even if no channel was usable, so the indices match those in the file.
    out.animations.push_back(std::move(anim));
  }
}

}  // namespace

// Fills out from the bytes of a text or binary file; baseFolder is where external buffers are
// looked for. On false, error says why. On true it may still hold text, namely the warnings about
// skipped parts, so the return value alone tells success.
bool ParseGltf(const std::vector<uint8_t>& bytes, const std::string& baseFolder, CGltfScene& out, std::string& error) {
  out = CGltfScene{};
  error.clear();
  if (bytes.empty()) {
    error = "empty file";
    return false;
  }
  // The size is passed to the loader as an unsigned int below, so larger files are refused before
  // the cast.
  if (bytes.size() > 0x7FFFFFFFu) {
    error = "file too large";
    return false;
  }

  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(&NoImageDecode, nullptr);
  loader.SetFsCallbacks(tinygltf::FsCallbacks{&FsFileExists, &FsExpand, &FsRead, &FsWrite, nullptr});
  tinygltf::Model model;
  std::string err, warn;
  bool ok = false;
  // Binary files start with these four bytes; the rest is tried as JSON text.
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  if (binary) {
    ok =
        loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), static_cast<unsigned>(bytes.size()), baseFolder);
  } else {
    ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<unsigned>(bytes.size()), baseFolder);
  }
  if (!ok) {
    error = err.empty() ? "not a glTF file" : err;
    return false;
  }

  std::string meshWarn;
  // One entry for each mesh of the file, even if all its primitives are skipped, so the nodes'
  // mesh indices stay valid.
  out.meshes.resize(model.meshes.size());
  for (size_t i = 0; i < model.meshes.size(); ++i)
    for (const tinygltf::Primitive& prim : model.meshes[i].primitives)
      ConvertPrimitive(model, prim, out.meshes[i], meshWarn);

  const size_t count = model.nodes.size();
  out.nodes.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const tinygltf::Node& n = model.nodes[i];
    out.nodes[i].name = WideFromUtf8(n.name);
    // An index out of range becomes -1, which the mesh builders skip.
    out.nodes[i].mesh = (n.mesh >= 0 && n.mesh < static_cast<int>(model.meshes.size())) ? n.mesh : -1;
    out.nodes[i].local = NodeLocal(n);
    SGltfNode& node = out.nodes[i];
    // The separate values are kept next to the matrix so that an animation can replace one of them
    // and leave the other two at rest.
    node.hasMatrix = n.matrix.size() == 16;
    for (size_t c = 0; c < 3; ++c) {
      node.translation[c] = Component(n.translation, c, 0);
      node.scale[c] = Component(n.scale, c, 1);
    }
    for (size_t c = 0; c < 4; ++c) node.rotation[c] = Component(n.rotation, c, c == 3 ? 1.0f : 0.0f);
  }
  ReadAnimations(model, out, meshWarn);
  // Parents from the child lists; a node claimed twice, or by itself, keeps
  // its first parent, so the hierarchy stays a forest.
  for (size_t i = 0; i < count; ++i)
    for (int c : model.nodes[i].children)
      if (c >= 0 && static_cast<size_t>(c) < count && static_cast<size_t>(c) != i &&
          out.nodes[static_cast<size_t>(c)].parent < 0)
        out.nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
  // Global matrices; a cycle in the parent links is cut where it closes.
  std::vector<int> state(count, 0);  // 0 unvisited, 1 in progress, 2 done
  // Walks up from a node to the first finished ancestor or root, then computes matrices back down,
  // so a parent's is ready before its child's. From node 2 under 1 under 0 the chain is 2, 1, 0
  // and the matrices come in the order 0, 1, 2. The walk is a loop, so a deep hierarchy does not
  // use up the stack.
  std::function<void(size_t)> resolve = [&](size_t i) {
    std::vector<size_t> chain;
    size_t cur = i;
    while (state[cur] == 0) {
      state[cur] = 1;
      chain.push_back(cur);
      const int p = out.nodes[cur].parent;
      if (p < 0) break;
      // Earlier walks left their nodes at 2, so a 1 can only belong to this chain and means a
      // cycle. If 0 and 1 name each other as child, the walk from 0 reaches 1 and makes it a root,
      // with 0 below it.
      if (state[static_cast<size_t>(p)] == 1) {
        out.nodes[cur].parent = -1;
        break;
      }
      cur = static_cast<size_t>(p);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      SGltfNode& n = out.nodes[*it];
      // With row vectors the local matrix is applied first and so stands on the left.
      n.global = n.parent < 0 ? n.local : MultiplyMatrix(n.local, out.nodes[static_cast<size_t>(n.parent)].global);
      state[*it] = 2;
    }
  };
  for (size_t i = 0; i < count; ++i)
    if (state[i] == 0) resolve(i);
  if (!meshWarn.empty()) error = meshWarn;  // not fatal: the reason for skipped primitives
  // Done last, when count and names are final; from here on FindNode uses the maps.
  out.IndexNodes();
  return true;
}

namespace {
// A parsed scene with the stamp of the file it came from. Holders of the shared pointer keep the
// scene alive after the entry is dropped.
struct SCacheEntry {
  qvxfile::SDataFileStamp stamp;
  std::shared_ptr<const CGltfScene> scene;
};
// Guards gCache. It is held for lookups and changes but not while a file is read and parsed, so a
// slow load does not block others.
std::mutex gCacheLock;
std::vector<SCacheEntry> gCache;  // most recent last
// Room for every model file a chapter's levels share (the demo opens 17).
constexpr size_t kCacheSize = 32;
}  // namespace

// Returns the shared scene of a model file, or null after logging the reason if the name is
// refused or the file cannot be read or parsed. Failures are not cached, so the next call tries
// again.
std::shared_ptr<const CGltfScene> LoadGltfFile(const std::wstring& file, int typeBits) {
  auto normal = qvxfile::NormalizeDataPath(std::wstring_view(file));
  if (!normal) {
    KEST_LOG_ERROR(L"Model file name refused: %s", file.c_str());
    return nullptr;
  }
  // An unchanged file is known by where it resolves and its stamp, before
  // anything is read: the objects of a scene share a few model files.
  qvxfile::SDataFileStamp stamp;
  // Without a stamp the file is still loaded, but neither looked up in the cache nor added to it.
  const bool stamped = qvxfile::DataFileStamp(file, stamp, typeBits);
  if (stamped) {
    std::lock_guard<std::mutex> lock(gCacheLock);
    for (auto it = gCache.begin(); it != gCache.end(); ++it)
      if (it->stamp == stamp) {
        // Copied before the erase, which destroys the entry; moving it to the end marks it as the
        // most recently used.
        SCacheEntry e = *it;
        gCache.erase(it);
        gCache.push_back(e);
        return e.scene;
      }
  }
  std::vector<uint8_t> bytes;
  if (!qvxfile::ReadDataFile(file, bytes, typeBits)) {
    KEST_LOG_ERROR(L"No find model file %s", file.c_str());
    return nullptr;
  }
  // External buffers are looked up next to the file.
  std::string folder;
  const size_t slash = normal->rfind('/');
  // "models/door/door.gltf" gives "models/door"; a name without a slash leaves the folder empty.
  if (slash != std::string::npos) folder = normal->substr(0, slash);
  auto scene = std::make_shared<CGltfScene>();
  std::string error;
  if (!ParseGltf(bytes, folder, *scene, error)) {
    KEST_LOG_ERROR(L"Load model file %s: %hs", file.c_str(), error.c_str());
    return nullptr;
  }
  if (!error.empty()) KEST_LOG_WARNING(L"Model file %s: %hs", file.c_str(), error.c_str());
  // A file whose size changed while it was read is not kept.
  if (!stamped || stamp.size != static_cast<int64_t>(bytes.size())) return scene;
  std::lock_guard<std::mutex> lock(gCacheLock);
  gCache.push_back(SCacheEntry{stamp, scene});
  // Each call adds one entry, so dropping one is enough: the 33rd pushes out the one unused for
  // longest.
  if (gCache.size() > kCacheSize) gCache.erase(gCache.begin());
  return scene;
}

// Makes the next load of each file read it again. Scenes still held elsewhere stay valid.
void ClearGltfCache() {
  std::lock_guard<std::mutex> lock(gCacheLock);
  gCache.clear();
}

}  // namespace qvxcore
