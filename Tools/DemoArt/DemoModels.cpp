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

#include "DemoGltf.h"
#include "DemoModels.h"

namespace {

using demoart::BuildGltf;
using demoart::SNode;
using demoart::SPart;
using demoart::Write;

// A textured quad of width w and height h in the x-z plane at height y,
// centred on the node's origin.
SPart Quad(float w, float h, float y, const std::string& texture, const std::string& setting = "") {
  return demoart::QuadPart(w, h, texture, setting, y);
}

}  // namespace

bool WriteDemoModels(const std::string& demoFolder) {
  const std::filesystem::path root(demoFolder);
  const std::filesystem::path models = root / "Data" / "Models";
  bool ok = true;

  // The room: a background quad and three objects standing on it.
  const std::vector<SNode> room = {
      {"B_Back", 0, 0, 0, {Quad(1280, 960, 0, "Data/Textures/demo_back.png", "MT_BACK")}},
      {"S_Vase", -300, 10, -120, {Quad(96, 160, 0, "Data/Textures/demo_vase.png", "MT_ALPHA")}},
      {"S_Key", 120, 20, -260, {Quad(96, 48, 0, "Data/Textures/demo_key.png", "MT_ALPHA")}},
      {"S_Lamp", 380, 15, 160, {Quad(112, 192, 0, "Data/Textures/demo_lamp.png", "MT_ALPHA")}},
  };
  ok &= Write(models / "demo_room.qvxm", BuildGltf(room));

  // Click meshes at the objects' places; heights follow the drawing order.
  const std::vector<SNode> clicks = {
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
  ok &=
      Write(models / "Q_GP.qvxm",
            BuildGltf({{"Alpha_ekran", 0, 50, 0, {Quad(1600, 1200, 0, "Data/Textures/demo_border.png", "MT_ALPHA")}}}));

  // The mini-game frame's overlay, fading over the game as it opens and closes.
  ok &=
      Write(models / "minigame_window.qvxm",
            BuildGltf({{"Alpha_ekran", 0, 60, 0, {Quad(1600, 1200, 0, "Data/Textures/demo_border.png", "MT_ALPHA")}}}));

  // The cursor set.
  ok &= Write(root / "Data" / "Cursors" / "Cursors.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Cursors>\n"
              "  <Cursor Name=\"cur_def\" Texture=\"Data\\Cursors\\cur_def.png\" Width=\"32\" Height=\"32\" HotX=\"2\" "
              "HotY=\"2\"/>\n"
              "  <Cursor Name=\"cur_click\" Texture=\"Data\\Cursors\\cur_click.png\" Width=\"32\" Height=\"32\" "
              "HotX=\"10\" HotY=\"2\""
              " Frames=\"4\" Fps=\"8\" Loop=\"1\"/>\n"
              "  <Cursor Name=\"cur_vzat\" Texture=\"Data\\Cursors\\cur_vzat.png\" Width=\"32\" Height=\"32\" "
              "HotX=\"16\" HotY=\"16\"/>\n"
              "  <Hint Name=\"hint_def\" Texture=\"Data\\Cursors\\hint_back.png\" Font=\"hint\" OffsetX=\"20\" "
              "OffsetY=\"-28\"/>\n"
              "</Cursors>\n");
  return ok;
}
