/*
 * Turns plain lists of nodes, primitives and translation animations into glTF 2.0 JSON text, with
 * tinygltf as the serialiser. Write packs the vertex, index and key data into one shared buffer
 * through AddAccessor, and the model's parts refer to each other by their position in its lists.
 * Nodes keep the order they are given in, because children and animation targets are indices into
 * that list. ReadTransform goes the other way for a single node's transform, and Base64 works
 * independently of both.
 */
#include "gltfwriter/GltfWriter.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <sstream>

namespace gltfwriter {

namespace {

constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// Appends the bytes as a buffer view of their own (4-byte aligned) and an
// accessor over it; answers the accessor's index.
int AddAccessor(tinygltf::Model& model, const void* data, size_t bytes, size_t count, int componentType, int type,
                int target) {
  // Buffer 0 must already exist. The padding goes in before the view's offset is taken, so it
  // belongs to no view and byteLength stays exact: 30 bytes in the buffer would be padded to 32.
  std::vector<unsigned char>& bin = model.buffers[0].data;
  while (bin.size() % 4) bin.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = bin.size();
  view.byteLength = bytes;
  view.target = target;
  const auto* begin = static_cast<const unsigned char*>(data);
  bin.insert(bin.end(), begin, begin + bytes);
  model.bufferViews.push_back(view);
  tinygltf::Accessor accessor;
  accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
  accessor.componentType = componentType;
  accessor.count = count;
  accessor.type = type;
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size()) - 1;
}

}  // namespace

std::string Write(const std::vector<SNode>& nodes, const SOptions& options, const std::vector<SAnimation>& animations) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = options.generator;
  model.buffers.emplace_back();
  for (const SNode& in : nodes) {
    tinygltf::Node node;
    node.name = in.name;
    node.translation = in.translation;
    node.rotation = in.rotation;
    node.scale = in.scale;
    node.matrix = in.matrix;
    node.children = in.children;
    if (!in.primitives.empty()) {
      tinygltf::Mesh mesh;
      for (const SPrimitive& p : in.primitives) {
        tinygltf::Primitive prim;
        // glTF requires bounds on a POSITION accessor. The positions are a flat x, y, z array, so
        // i % 3 selects the axis, and the extreme starting values give way to the first vertex.
        std::vector<double> lo(3, 1e30), hi(3, -1e30);
        for (size_t i = 0; i < p.positions.size(); ++i) {
          lo[i % 3] = std::min(lo[i % 3], static_cast<double>(p.positions[i]));
          hi[i % 3] = std::max(hi[i % 3], static_cast<double>(p.positions[i]));
        }
        const int vertexTarget = options.viewTargets ? kArrayBuffer : 0;
        const int pos = AddAccessor(model, p.positions.data(), p.positions.size() * 4, p.positions.size() / 3,
                                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertexTarget);
        model.accessors[pos].minValues = lo;
        model.accessors[pos].maxValues = hi;
        prim.attributes["POSITION"] = pos;
        if (!p.uvs.empty())
          prim.attributes["TEXCOORD_0"] = AddAccessor(model, p.uvs.data(), p.uvs.size() * 4, p.uvs.size() / 2,
                                                      TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, vertexTarget);
        prim.mode = p.mode;
        if (!p.indices.empty())
          prim.indices = AddAccessor(model, p.indices.data(), p.indices.size() * 4, p.indices.size(),
                                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                     options.viewTargets ? kElementArrayBuffer : 0);
        if (!p.texture.empty()) {
          // Image, texture and material are appended together and nowhere else, so the three lists
          // stay equally long and one index serves them all. A texture used by two primitives gets
          // two entries.
          const int index = static_cast<int>(model.materials.size());
          tinygltf::Image image;
          image.uri = p.texture;
          model.images.push_back(image);
          tinygltf::Texture texture;
          texture.source = index;
          model.textures.push_back(texture);
          tinygltf::Material material;
          material.pbrMetallicRoughness.baseColorTexture.index = index;
          model.materials.push_back(material);
          prim.material = index;
        }
        if (!p.renderSetting.empty())
          prim.extras = tinygltf::Value(tinygltf::Value::Object{{"RenderSetting", tinygltf::Value(p.renderSetting)}});
        mesh.primitives.push_back(prim);
      }
      model.meshes.push_back(mesh);
      node.mesh = static_cast<int>(model.meshes.size()) - 1;
    }
    model.nodes.push_back(node);
  }
  for (const SAnimation& in : animations) {
    tinygltf::Animation animation;
    animation.name = in.name;
    tinygltf::AnimationSampler sampler;
    // glTF requires bounds on the key times too. They are taken from the first and last key, so
    // the times must be in ascending order.
    sampler.input = AddAccessor(model, in.times.data(), in.times.size() * 4, in.times.size(),
                                TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, 0);
    if (!in.times.empty()) {
      model.accessors[sampler.input].minValues = {in.times.front()};
      model.accessors[sampler.input].maxValues = {in.times.back()};
    }
    sampler.output = AddAccessor(model, in.translations.data(), in.translations.size() * 4, in.translations.size() / 3,
                                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 0);
    sampler.interpolation = "LINEAR";
    animation.samplers.push_back(sampler);
    tinygltf::AnimationChannel channel;
    // Each animation has a single sampler of its own, hence index 0.
    channel.sampler = 0;
    channel.target_node = in.node;
    channel.target_path = "translation";
    animation.channels.push_back(channel);
    model.animations.push_back(animation);
  }
  // glTF does not allow an empty buffer, so the one added at the start is dropped when nothing was
  // stored in it.
  if (model.bufferViews.empty()) model.buffers.clear();
  tinygltf::Scene scene;
  // Without wholeScene only node 0 is a root, and other nodes belong to the scene only if they are
  // reached through its children.
  if (options.wholeScene) {
    for (size_t n = 0; n < nodes.size(); ++n) scene.nodes.push_back(static_cast<int>(n));
  } else {
    scene.nodes.push_back(0);
  }
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  // The images are only named; there are no pixels to embed.
  writer.SetImageWriter(nullptr, nullptr);
  std::ostringstream out;
  // The two flags ask for compact JSON rather than indented or binary output; the buffer is
  // embedded in the text.
  writer.WriteGltfSceneToStream(&model, out, false, false);
  return out.str();
}

// tinygltf encodes the buffers it writes but does not offer its encoder; this
// one is for the callers that embed data in files of their own.
std::string Base64(const std::string& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    // The cast through uint8_t keeps bytes from 0x80 up from sign-extending into the higher bits.
    // A lone "M" (0x4D) gives v = 0x4D0000, digits 19 and 16, and so "TQ==".
    uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
    if (left > 1) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
    if (left > 2) v |= static_cast<uint8_t>(bytes[i + 2]);
    out += digits[v >> 18];
    out += digits[(v >> 12) & 63];
    out += left > 1 ? digits[(v >> 6) & 63] : '=';
    out += left > 2 ? digits[v & 63] : '=';
  }
  return out;
}

// Takes the inside of a JSON node object, without its braces, and wraps it in the smallest
// document tinygltf will load. On failure the node is left untouched; on success all four
// transform members are replaced, and those not in the text become empty.
bool ReadTransform(const std::string& members, SNode& node) {
  const std::string json = "{\"asset\":{\"version\":\"2.0\"},\"nodes\":[{" + members + "}]}";
  tinygltf::TinyGLTF reader;
  tinygltf::Model model;
  std::string err, warn;
  if (!reader.LoadASCIIFromString(&model, &err, &warn, json.c_str(), static_cast<unsigned int>(json.size()), "") ||
      model.nodes.size() != 1)
    return false;
  const tinygltf::Node& read = model.nodes[0];
  node.translation = read.translation;
  node.rotation = read.rotation;
  node.scale = read.scale;
  node.matrix = read.matrix;
  return true;
}

}  // namespace gltfwriter
