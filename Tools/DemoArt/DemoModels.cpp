// Writes the demo's glTF files: the room model (background quad and three
// objects), their click meshes, a point set, the wide-screen border, and
// the cursor set. Coordinates are the game's: x right, y towards the camera,
// z up; the background spans the 1280 x 960 layout at y 0.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DemoModels.h"

namespace {

struct SPart {
  std::vector<float> positions;  // x, y, z
  std::vector<float> uvs;        // u, v (may be empty)
  std::vector<uint32_t> indices;
  int mode = 4;
  std::string texture;  // image uri, empty for none
  std::string renderSetting;
};

struct SNodeDesc {
  std::string name;
  float tx = 0, ty = 0, tz = 0;
  std::vector<SPart> parts;
};

std::string Base64(const std::string& in) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    out += t[v >> 18]; out += t[(v >> 12) & 63]; out += t[(v >> 6) & 63]; out += t[v & 63];
  }
  if (i + 1 == in.size()) {
    const uint32_t v = uint8_t(in[i]) << 16;
    out += t[v >> 18]; out += t[(v >> 12) & 63]; out += "==";
  } else if (i + 2 == in.size()) {
    const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    out += t[v >> 18]; out += t[(v >> 12) & 63]; out += t[(v >> 6) & 63]; out += '=';
  }
  return out;
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
  return buf;
}

std::string BuildGltf(const std::vector<SNodeDesc>& nodes) {
  std::string bin, views, accessors, meshes, nodeJson, materials, textures, images, sceneNodes;
  int view = 0, mat = 0, mesh = 0;
  auto addAccessor = [&](const void* data, size_t bytes, size_t count, int componentType, const char* type,
                         const std::string& extra) {
    while (bin.size() % 4) bin.push_back('\0');
    views += std::string(views.empty() ? "" : ",") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(bin.size()) +
             ",\"byteLength\":" + std::to_string(bytes) + "}";
    bin.append(static_cast<const char*>(data), bytes);
    accessors += std::string(accessors.empty() ? "" : ",") + "{\"bufferView\":" + std::to_string(view) +
                 ",\"componentType\":" + std::to_string(componentType) + ",\"count\":" + std::to_string(count) +
                 ",\"type\":\"" + type + "\"" + extra + "}";
    return view++;
  };
  for (size_t n = 0; n < nodes.size(); ++n) {
    const SNodeDesc& d = nodes[n];
    std::string prims;
    for (const SPart& p : d.parts) {
      float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
      for (size_t i = 0; i < p.positions.size(); ++i) {
        lo[i % 3] = std::min(lo[i % 3], p.positions[i]);
        hi[i % 3] = std::max(hi[i % 3], p.positions[i]);
      }
      const std::string bounds = ",\"min\":[" + Num(lo[0]) + "," + Num(lo[1]) + "," + Num(lo[2]) + "],\"max\":[" +
                                 Num(hi[0]) + "," + Num(hi[1]) + "," + Num(hi[2]) + "]";
      const int pos = addAccessor(p.positions.data(), p.positions.size() * 4, p.positions.size() / 3, 5126, "VEC3", bounds);
      std::string prim = "{\"attributes\":{\"POSITION\":" + std::to_string(pos);
      if (!p.uvs.empty())
        prim += ",\"TEXCOORD_0\":" + std::to_string(addAccessor(p.uvs.data(), p.uvs.size() * 4, p.uvs.size() / 2, 5126, "VEC2", ""));
      prim += "},\"mode\":" + std::to_string(p.mode);
      if (!p.indices.empty())
        prim += ",\"indices\":" +
                std::to_string(addAccessor(p.indices.data(), p.indices.size() * 4, p.indices.size(), 5125, "SCALAR", ""));
      if (!p.texture.empty()) {
        const std::string sep = images.empty() ? "" : ",";
        images += sep + "{\"uri\":\"" + p.texture + "\"}";
        textures += sep + "{\"source\":" + std::to_string(mat) + "}";
        materials += sep + "{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":" + std::to_string(mat) + "}}}";
        prim += ",\"material\":" + std::to_string(mat++);
      }
      if (!p.renderSetting.empty()) prim += ",\"extras\":{\"RenderSetting\":\"" + p.renderSetting + "\"}";
      prims += std::string(prims.empty() ? "" : ",") + prim + "}";
    }
    nodeJson += std::string(n ? "," : "") + "{\"name\":\"" + d.name + "\",\"translation\":[" + Num(d.tx) + "," +
                Num(d.ty) + "," + Num(d.tz) + "]";
    if (!prims.empty()) {
      meshes += std::string(meshes.empty() ? "" : ",") + "{\"primitives\":[" + prims + "]}";
      nodeJson += ",\"mesh\":" + std::to_string(mesh++);
    }
    nodeJson += "}";
    sceneNodes += std::string(n ? "," : "") + std::to_string(n);
  }
  std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"DemoArt\"},\"scene\":0,\"scenes\":[{\"nodes\":[" +
                     sceneNodes + "]}],\"nodes\":[" + nodeJson + "]";
  if (!meshes.empty()) json += ",\"meshes\":[" + meshes + "]";
  if (!accessors.empty())
    json += ",\"accessors\":[" + accessors + "],\"bufferViews\":[" + views + "],\"buffers\":[{\"byteLength\":" +
            std::to_string(bin.size()) + ",\"uri\":\"data:application/octet-stream;base64," + Base64(bin) + "\"}]";
  if (!materials.empty())
    json += ",\"materials\":[" + materials + "],\"textures\":[" + textures + "],\"images\":[" + images + "]";
  return json + "}\n";
}

// A textured quad of width w and height h in the x-z plane at height y,
// centred on the node's origin.
SPart Quad(float w, float h, float y, const std::string& texture, const std::string& setting = "") {
  SPart p;
  const float x = w * 0.5f, z = h * 0.5f;
  p.positions = {-x, y, -z, x, y, -z, x, y, z, -x, y, z};
  p.uvs = {0, 1, 1, 1, 1, 0, 0, 0};
  p.indices = {0, 1, 2, 0, 2, 3};
  p.texture = texture;
  p.renderSetting = setting;
  return p;
}

bool Write(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

bool WriteDemoModels(const std::string& demoFolder) {
  const std::filesystem::path root(demoFolder);
  const std::filesystem::path models = root / "Data" / "Models";
  bool ok = true;

  // The room: a background quad and three objects standing on it.
  const std::vector<SNodeDesc> room = {
      {"B_Back", 0, 0, 0, {Quad(1280, 960, 0, "Data/Textures/demo_back.png", "MT_BACK")}},
      {"S_Vase", -300, 10, -120, {Quad(96, 160, 0, "Data/Textures/demo_vase.png", "MT_ALPHA")}},
      {"S_Key", 120, 20, -260, {Quad(96, 48, 0, "Data/Textures/demo_key.png", "MT_ALPHA")}},
      {"S_Lamp", 380, 15, 160, {Quad(112, 192, 0, "Data/Textures/demo_lamp.png", "MT_ALPHA")}},
  };
  ok &= Write(models / "demo_room.qvxm", BuildGltf(room));

  // Click meshes at the objects' places; heights follow the drawing order.
  const std::vector<SNodeDesc> clicks = {
      {"T_Vase", -300, 10, -120, {Quad(80, 150, 0, "")}},
      {"T_Key", 120, 20, -260, {Quad(90, 40, 0, "")}},
      {"T_Lamp", 380, 15, 160, {Quad(100, 180, 0, "")}},
      {"T_Floor", 0, 0, 0, {Quad(1280, 960, 0, "")}},
  };
  ok &= Write(models / "demo_room.qvxt", BuildGltf(clicks));

  // A point set: the path a glint follows round the vase.
  SPart path;
  path.mode = 3;  // line strip
  for (int i = 0; i <= 12; ++i) {
    const float a = static_cast<float>(i) * 0.5235988f;
    path.positions.insert(path.positions.end(), {60.0f * std::cos(a), 0.0f, 90.0f * std::sin(a)});
  }
  ok &= Write(models / "demo_room.qvxp", BuildGltf({{"P_VaseGlint", -300, 12, -120, {path}}}));

  // The wide-screen border: two bars left and right of the layout.
  ok &= Write(models / "obrezka_screen.qvxm",
              BuildGltf({{"B_BorderLeft", -800, 0, 0, {Quad(320, 960, 0, "Data/Textures/demo_border.png")}},
                         {"B_BorderRight", 800, 0, 0, {Quad(320, 960, 0, "Data/Textures/demo_border.png")}}}));

  // The screen dimmer behind dialogs: a black quad over the whole layout.
  ok &= Write(models / "Q_GP.qvxm",
              BuildGltf({{"Alpha_ekran", 0, 50, 0, {Quad(1600, 1200, 0, "Data/Textures/demo_border.png", "MT_ALPHA")}}}));

  // The mini-game frame's overlay, fading over the game as it opens and closes.
  ok &= Write(models / "minigame_window.qvxm",
              BuildGltf({{"Alpha_ekran", 0, 60, 0, {Quad(1600, 1200, 0, "Data/Textures/demo_border.png", "MT_ALPHA")}}}));

  // The cursor set.
  ok &= Write(root / "Data" / "Cursors" / "Cursors.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Cursors>\n"
              "  <Cursor Name=\"cur_def\" Texture=\"Data\\Cursors\\cur_def.png\" Width=\"32\" Height=\"32\" HotX=\"2\" HotY=\"2\"/>\n"
              "  <Cursor Name=\"cur_click\" Texture=\"Data\\Cursors\\cur_click.png\" Width=\"32\" Height=\"32\" HotX=\"10\" HotY=\"2\""
              " Frames=\"4\" Fps=\"8\" Loop=\"1\"/>\n"
              "  <Cursor Name=\"cur_vzat\" Texture=\"Data\\Cursors\\cur_vzat.png\" Width=\"32\" Height=\"32\" HotX=\"16\" HotY=\"16\"/>\n"
              "  <Hint Name=\"hint_def\" Texture=\"Data\\Cursors\\hint_back.png\" Font=\"hint\" OffsetX=\"20\" OffsetY=\"-28\"/>\n"
              "</Cursors>\n");
  return ok;
}
