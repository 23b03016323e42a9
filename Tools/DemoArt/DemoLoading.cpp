// Paints two logo images, the start screen (sharp and blurred), the loading
// bar's frame, fill and overlay, and writes "Q_MM.QVXM": one quad node per
// loading-screen object, in the 1280 x 960 layout (x right, z up).
#include "DemoLoading.h"
#include "DemoGltf.h"
#include "DemoLettering.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace fs = std::filesystem;

namespace {

using demoart::Base64;

using Painter = std::function<void(int x, int y, uint8_t* rgba)>;

// Calls the painter once a pixel, rows from the top, with whole pixel coordinates where
// demoart::Painter takes u and v.
std::vector<uint8_t> Pixels(int w, int h, const Painter& paint) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) paint(x, y, &px[(static_cast<size_t>(y) * w + x) * 4]);
  return px;
}

// False comes from the image writer alone; a folder that can't be made throws, since this
// create_directories overload takes no error code.
bool Png(const fs::path& file, int w, int h, const Painter& paint) {
  fs::create_directories(file.parent_path());
  const std::vector<uint8_t> px = Pixels(w, h, paint);
  return stbi_write_png(file.string().c_str(), w, h, 4, px.data(), w * 4) != 0;
}

bool Jpg(const fs::path& file, int w, int h, const Painter& paint) {
  fs::create_directories(file.parent_path());
  const std::vector<uint8_t> px = Pixels(w, h, paint);
  return stbi_write_jpg(file.string().c_str(), w, h, 4, px.data(), 90) != 0;
}

// Narrows without clamping, so callers must keep each value within 0 to 255; 256 would wrap to 0.
void Set(uint8_t* p, int r, int g, int b, int a) {
  p[0] = static_cast<uint8_t>(r);
  p[1] = static_cast<uint8_t>(g);
  p[2] = static_cast<uint8_t>(b);
  p[3] = static_cast<uint8_t>(a);
}

// One quad of the model. Its size becomes the node's scale, as the mesh is a unit quad. Its
// strings go into the JSON unescaped, so they must hold no quotes or backslashes.
struct SQuadNode {
  std::string name;
  float x, y, z;  // the node's place; y orders the quads towards the camera
  float w, h;
  std::string texture;
  std::string setting;
};

// A glTF file of textured quads sharing one buffer: a unit quad scaled per node.
std::string QuadsGltf(const std::vector<SQuadNode>& nodes) {
  // Corners run bottom left, bottom right, top right, top left; v is 1 at the bottom because glTF
  // counts it from the picture's top row.
  const float pos[] = {-0.5f, 0, -0.5f, 0.5f, 0, -0.5f, 0.5f, 0, 0.5f, -0.5f, 0, 0.5f};
  const float uv[] = {0, 1, 1, 1, 1, 0, 0, 0};
  const uint32_t idx[] = {0, 1, 2, 0, 2, 3};
  // Positions, texture coordinates and indices lie end to end: 48 + 32 + 24 = 104 bytes. The
  // offsets and lengths in bufferViews below are written by hand and must follow any change here.
  std::string bin(reinterpret_cast<const char*>(pos), sizeof pos);
  bin.append(reinterpret_cast<const char*>(uv), sizeof uv);
  bin.append(reinterpret_cast<const char*>(idx), sizeof idx);
  std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"DemoArt\"},\"scene\":0,\"scenes\":[{\"nodes\":[";
  for (size_t i = 0; i < nodes.size(); ++i) json += (i ? "," : "") + std::to_string(i);
  json += "]}],\"nodes\":[";
  std::string meshes, materials, textures, images;
  // Node, mesh, material, texture and image i belong together, so the one number k links them. The
  // meshes share accessors 0 to 2 and differ in material and setting.
  for (size_t i = 0; i < nodes.size(); ++i) {
    const SQuadNode& n = nodes[i];
    const std::string k = std::to_string(i);
    json += std::string(i ? "," : "") + "{\"name\":\"" + n.name + "\",\"mesh\":" + k + ",\"translation\":[" +
            std::to_string(n.x) + "," + std::to_string(n.y) + "," + std::to_string(n.z) + "],\"scale\":[" +
            std::to_string(n.w) + ",1," + std::to_string(n.h) + "]}";
    const std::string sep = i ? "," : "";
    meshes += sep +
              "{\"primitives\":[{\"attributes\":{\"POSITION\":0,\"TEXCOORD_0\":1},\"indices\":2,\"mode\":4,"
              "\"material\":" +
              k + ",\"extras\":{\"RenderSetting\":\"" + n.setting + "\"}}]}";
    materials += sep + "{\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":" + k + "}}}";
    textures += sep + "{\"source\":" + k + "}";
    images += sep + "{\"uri\":\"" + n.texture + "\"}";
  }
  json += "],\"meshes\":[" + meshes + "],\"materials\":[" + materials + "],\"textures\":[" + textures +
          "],\"images\":[" + images + "]";
  // 5126 is float and 5125 unsigned int. glTF requires min and max for positions; they bound the
  // unit quad before the node's scale.
  json +=
      ",\"accessors\":["
      "{\"bufferView\":0,\"componentType\":5126,\"count\":4,\"type\":\"VEC3\",\"min\":[-0.5,0,-0.5],\"max\":[0.5,0,0.5]"
      "},"
      "{\"bufferView\":1,\"componentType\":5126,\"count\":4,\"type\":\"VEC2\"},"
      "{\"bufferView\":2,\"componentType\":5125,\"count\":6,\"type\":\"SCALAR\"}]";
  json +=
      ",\"bufferViews\":[{\"buffer\":0,\"byteOffset\":0,\"byteLength\":48},"
      "{\"buffer\":0,\"byteOffset\":48,\"byteLength\":32},{\"buffer\":0,\"byteOffset\":80,\"byteLength\":24}]";
  json += ",\"buffers\":[{\"byteLength\":" + std::to_string(bin.size()) +
          ",\"uri\":\"data:application/octet-stream;base64," + Base64(bin) + "\"}]}\n";
  return json;
}

// A calm evening sky over dark hills: the start screen.
void StartScreen(int x, int y, uint8_t* p, bool blurred) {
  // Row 0 is the top, so the sky brightens downwards and y > hill is ground; the crest stays
  // between rows 235 and 365. x may lie outside 0 to 639, as the sines simply carry on.
  const double fy = y / 480.0;
  const double hill = 300 + 40 * std::sin(x * 0.012) + 25 * std::sin(x * 0.031 + 1.0);
  int r = static_cast<int>(40 + 150 * fy), g = static_cast<int>(50 + 90 * fy), b = static_cast<int>(110 + 40 * fy);
  if (y > hill) r = 30, g = 45, b = 40;
  // The blur is a blend half way to a fixed grey-blue and reads no neighbouring pixels: the hills'
  // 30, 45, 40 become 79, 86, 90.
  if (blurred) r = (r + 128) / 2, g = (g + 128) / 2, b = (b + 140) / 2;
  Set(p, r, g, b, 255);
}

}  // namespace

// Goes on to the next picture after a failed write and reports the failure at the end. Must run
// before WriteDemoMenu: both write Q_MM.QVXM, and this one replaces it with the loading nodes
// alone.
bool WriteDemoLoading(const std::string& demoFolder) {
  const fs::path root(demoFolder);
  const fs::path logo = root / "DataLoc" / "Logo";
  const fs::path tex = root / "Data" / "Textures";
  bool ok = true;
  // Two logos: a ring and a diamond on dark ground.
  ok &= Jpg(logo / "Logo001.jpg", 512, 256, [](int x, int y, uint8_t* p) {
    const double d = std::hypot(x - 256.0, y - 128.0);
    if (d > 70 && d < 100)
      Set(p, 230, 180, 60, 255);
    else
      Set(p, 20, 20, 30, 255);
  });
  ok &= Jpg(logo / "Logo002.jpg", 512, 256, [](int x, int y, uint8_t* p) {
    // Doubling the vertical distance flattens the diamond: it reaches 110 pixels to each side but
    // 55 up and down.
    const double d = std::abs(x - 256.0) + std::abs(y - 128.0) * 2;
    if (d < 110)
      Set(p, 90, 170, 220, 255);
    else
      Set(p, 15, 25, 20, 255);
  });
  ok &= Png(tex / "load_startscreen.png", 640, 480, [](int x, int y, uint8_t* p) { StartScreen(x, y, p, false); });
  ok &= Png(tex / "load_startscreen_blur.png", 640, 480, [](int x, int y, uint8_t* p) { StartScreen(x, y, p, true); });
  ok &= Png(tex / "load_wide.png", 64, 64, [](int, int, uint8_t* p) { Set(p, 25, 30, 45, 255); });
  // The start screen for a wide screen: the same evening carried on to the
  // sides (1600 units wide, the middle 1280 being the picture above).
  ok &= Png(tex / "load_startscreen_wide.png", 800, 480,
            [](int x, int y, uint8_t* p) { StartScreen(x - 80, y, p, false); });
  // Shifted by the same 80 columns as the sharp one, so hills and sky line up when the two are
  // drawn over each other.
  ok &= Png(tex / "load_startscreen_wide_blur.png", 800, 480,
            [](int x, int y, uint8_t* p) { StartScreen(x - 80, y, p, true); });
  // The game's title in gold on a dark ring, read over the sky and the hills.
  const std::vector<uint8_t> title =
      demoart::LetteringRgba("Amber Tide Hollow", 1024, 256, 150, {245, 215, 130}, {45, 25, 10}, 5);
  // The 1024 in the index must equal the width the title was set at. On its 512 x 128 quad the
  // picture has two pixels per unit.
  ok &= Png(tex / "load_title.png", 1024, 256, [&title](int x, int y, uint8_t* p) {
    const uint8_t* s = &title[(static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)) * 4];
    Set(p, s[0], s[1], s[2], s[3]);
  });
  // Two pixels of border on the 520 x 32 quad come to about 4 units, which leaves the 512 x 24 bar
  // free inside.
  ok &= Png(tex / "load_frame.png", 256, 16, [](int x, int y, uint8_t* p) {
    const bool edge = x < 2 || x > 253 || y < 2 || y > 13;
    Set(p, 200, 190, 150, edge ? 255 : 0);
  });
  ok &= Png(tex / "load_fill.png", 256, 16, [](int x, int, uint8_t* p) { Set(p, 120 + x / 4, 200, 90, 255); });
  ok &= Png(tex / "load_overlay.png", 256, 16, [](int, int, uint8_t* p) { Set(p, 30, 30, 30, 255); });

  // The eight objects in drawing order; the overlay sits right-aligned on the
  // fill so that shrinking it uncovers the bar from the left.
  const std::vector<SQuadNode> nodes = {
      {"S_startscreen", 0, 0, 0, 1280, 960, "Data/Textures/load_startscreen.png", "MT_BACK"},
      {"WS_startscreen", 0, -1, 0, 1600, 960, "Data/Textures/load_startscreen_wide.png", "MT_BACK"},
      {"S_startscreenBlur", 0, 1, 0, 1280, 960, "Data/Textures/load_startscreen_blur.png", "MT_ALPHA"},
      {"WS_startscreenBlur", 0, 0.5f, 0, 1600, 960, "Data/Textures/load_startscreen_wide_blur.png", "MT_ALPHA"},
      {"S_logo2QJ", 0, 2, 260, 512, 128, "Data/Textures/load_title.png", "MT_ALPHA"},
      {"S_loader_karkas", 0, 3, -360, 520, 32, "Data/Textures/load_frame.png", "MT_ALPHA"},
      {"Alpha_loader_shkala", 0, 5, -360, 512, 24, "Data/Textures/load_overlay.png", "MT_ALPHA"},
      {"S_loader_shkala", 0, 4, -360, 512, 24, "Data/Textures/load_fill.png", "MT_ALPHA"},
  };
  // An ofstream creates the file but not its folder, so the folder has to exist first.
  fs::create_directories(root / "Data" / "Models");
  std::ofstream out(root / "Data" / "Models" / "Q_MM.QVXM", std::ios::binary);
  out << QuadsGltf(nodes);
  ok &= static_cast<bool>(out);
  return ok;
}
