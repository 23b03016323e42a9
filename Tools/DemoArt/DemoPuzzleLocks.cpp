// The fifth hall's close-up room (Back_Closeups_5.xml) and its three
// close-ups: the keypad (Data/Regions/Back_55_reg_2.xml), ten digit keys, a
// delete and an OK key under a six-digit display; the button lock
// (Back_30_reg_2.xml), four push buttons; and the key lock
// (Back_45_reg_1.xml), seven keys of a little keyboard. Each close-up has a
// note that tells its code.
#include <cmath>
#include <string>
#include <vector>

#include "DemoBoardKit.h"
#include "DemoLettering.h"

namespace {

namespace fs = std::filesystem;
using namespace demoart::kit;

// Pads to two digits, as many of the node names below need: 7 gives "07", 10 gives "10".
std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A digit (or any short text) alone on a clear ground, as a display shows it.
bool Glyph(const fs::path& file, int w, int h, const std::string& text, demoart::SRgb colour) {
  // Drawn once, outside the painter, which then only copies pixels, alpha included, so the ground
  // stays clear. The fixed-width font gives the digits equal advance, so they line up when one
  // replaces another.
  const std::vector<uint8_t> rgba = demoart::LetteringRgba(text, w, h, h * 0.9f, colour, {20, 30, 20}, 2,
                                                           "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf");
  return demoart::Png(file, w, h, [&](float u, float v, uint8_t* p) {
    const int x = std::min(w - 1, static_cast<int>(u * w)), y = std::min(h - 1, static_cast<int>(v * h));
    for (int k = 0; k < 4; ++k) p[k] = rgba[(y * w + x) * 4 + k];
  });
}

bool WriteRoom(const fs::path& root) {
  const std::string tex = "Data/Textures/closeups5_";
  // With &= a failed picture does not stop the later ones; the failure is only remembered for the
  // return value.
  bool ok = true;
  ok &= Board(root / (tex + "back.png"), 0, 0, 1280, 960, 0.5f, {0.26f, 0.28f, 0.32f, 1},
              {{-400, -250, -400, 330, 40, {0.15f, 0.16f, 0.2f, 1}}}, {{-400, 0, 70, {0.4f, 0.42f, 0.5f, 1}, "Hall"}});
  ok &= Plate(root / (tex + "keypad.png"), 200, 260, {0.45f, 0.5f, 0.55f, 1}, "Keypad", 0.1f);
  ok &= Plate(root / (tex + "buttons.png"), 260, 160, {0.55f, 0.4f, 0.3f, 1}, "Buttons", 0.13f);
  ok &= Plate(root / (tex + "keyboard.png"), 300, 140, {0.35f, 0.32f, 0.45f, 1}, "Keys", 0.14f);
  ok &= Ring(root / (tex + "arrow.png"), 64, {1, 1, 0.8f, 1}, 0.5f);
  std::vector<demoart::SNode> models = {Model("B_Back", 0, 0, 0, 1280, 960, tex + "back.png", "MT_BACK"),
                                        Model("S_Keypad", -160, 2, 60, 200, 260, tex + "keypad.png"),
                                        Model("S_Buttons", 150, 2, 150, 260, 160, tex + "buttons.png"),
                                        Model("S_Keyboard", 170, 2, -120, 300, 140, tex + "keyboard.png"),
                                        Model("S_ArchHall", -400, 2, 0, 64, 64, tex + "arrow.png")};
  // The areas repeat the places and sizes of the models above and must move with them. The arrow
  // is the exception: its area is 140 wide against a picture of 64, which makes it easier to hit.
  std::vector<demoart::SNode> clicks = {Area("T_Keypad", -160, 60, 200, 260), Area("T_Buttons", 150, 150, 260, 160),
                                        Area("T_Keyboard", 170, -120, 300, 140),
                                        Area("TPO_Back_Gallery_5", -400, 0, 140, 140)};
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "closeups5.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "closeups5.qvxt", demoart::BuildGltf(clicks));
  return ok;
}

// The keypad: rows 1 2 3 / 4 5 6 / 7 8 9 / Del 0 OK; key n of the scene's
// numbering (0 is 11, Del 10, OK 12) at its place in that grid.
const float kKeyX[3] = {-90, 0, 90};
const float kKeyZ[4] = {70, -5, -80, -155};
// Columns are 90 apart and rows 75, so gaps of 14 and 13 remain between keys. The sockets in the
// case grow by 3 on every side, which still leaves 8 and 7.
constexpr float kKeyW = 76, kKeyH = 62;
// The window reaches 34 to either side, down to 141, clear of the top row's sockets, which end at
// 70 + 31 + 3 = 104.
constexpr float kDisplayZ = 175;

// Valid for n = 1..12 only; other numbers would index outside the two tables. Key 6 gives row 5 /
// 3 = 1 and column 5 % 3 = 2, so (90, -5); key 11, the zero, gives row 3 and column 1, so (0,
// -155).
void KeyPlace(int n, float& x, float& z) {
  int row, col;
  if (n <= 9) {
    row = (n - 1) / 3;
    col = (n - 1) % 3;
  } else {
    row = 3;
    col = n - 10;  // 10 Del, 11 the zero, 12 OK
  }
  x = kKeyX[col];
  z = kKeyZ[row];
}

bool WriteKeypad(const fs::path& root) {
  const std::string tex = "Data/Textures/keypad55_";
  bool ok = true;
  ok &= Board(root / (tex + "back.png"), 0, 0, 800, 600, 0.5f, {0.2f, 0.22f, 0.25f, 1}, {}, {});
  // The anchor: the case with the display window and a dark socket under
  // each key (a key held down vanishes into it).
  const float caseW = 320, caseH = 470;
  ok &= demoart::Png(root / (tex + "case.png"), 160, 235, [&](float u, float v, uint8_t* p) {
    // The + 10 is the z at which the case model is placed below. It makes x and z world
    // coordinates, so the sockets and the window can use the same numbers as the keys and digits.
    // Move the case and this must change with it.
    const float x = (u - 0.5f) * caseW, z = (0.5f - v) * caseH + 10;
    SRgba c = {0.5f, 0.53f, 0.58f, 1};
    // Later tests paint over earlier ones: the rim, then the window, then the sockets.
    if (u < 0.02f || u > 0.98f || v < 0.015f || v > 0.985f) c = {0.15f, 0.15f, 0.18f, 1};
    if (std::fabs(x) < 140 && std::fabs(z - kDisplayZ) < 34) c = {0.08f, 0.16f, 0.1f, 1};
    for (int n = 1; n <= 12; ++n) {
      float kx, kz;
      KeyPlace(n, kx, kz);
      if (std::fabs(x - kx) < kKeyW / 2 + 3 && std::fabs(z - kz) < kKeyH / 2 + 3) c = {0.12f, 0.12f, 0.14f, 1};
    }
    Put(p, c);
  });
  std::vector<demoart::SNode> models = {Model("B_Back", 0, 0, 0, 800, 600, tex + "back.png", "MT_BACK"),
                                        Model("S_B55TenjKnopki_01", 0, 1, 10, caseW, caseH, tex + "case.png")};
  std::vector<demoart::SNode> clicks;
  for (int n = 1; n <= 12; ++n) {
    // Names and files go by the key's number, not by its label: the zero is key_11 and
    // S_B55Knopka_11.
    const std::string label = n <= 9 ? std::to_string(n) : n == 10 ? "Del" : n == 11 ? "0" : "OK";
    const SRgba fill = n == 10   ? SRgba{0.75f, 0.45f, 0.35f, 1}
                       : n == 12 ? SRgba{0.4f, 0.7f, 0.45f, 1}
                                 : SRgba{0.85f, 0.85f, 0.8f, 1};
    const std::string file = tex + "key_" + Two(n) + ".png";
    ok &= Plate(root / file, 76, 62, fill, label, n == 10 || n == 12 ? 0.22f : 0.3f);
    float x, z;
    KeyPlace(n, x, z);
    models.push_back(Model("S_B55Knopka_" + Two(n), x, 2, z, kKeyW, kKeyH, file));
    // The same place and size as the key's model, so a click lands on the key that is seen.
    clicks.push_back(Area("TM_B55Kn_" + Two(n), x, z, kKeyW, kKeyH));
  }
  // The display's digits, one model a position and digit (0 numbered 10).
  for (int d = 0; d <= 9; ++d)
    ok &= Glyph(root / (tex + "digit_" + std::to_string(d) + ".png"), 32, 48, std::to_string(d), {120, 255, 140});
  // Ten models share each position, so a digit reads clearly only while one of the ten is shown.
  // The positions run from -112.5 to 112.5 in steps of 45, centred in the window; with half a
  // digit's width they reach 128.5, inside its 140. d % 10 lets number 10 use the picture of 0.
  for (int r = 1; r <= 6; ++r)
    for (int d = 1; d <= 10; ++d)
      models.push_back(Model("S_B55Cifra" + std::to_string(r) + "_" + Two(d), -112.5f + 45 * (r - 1), 3, kDisplayZ, 32,
                             48, tex + "digit_" + std::to_string(d % 10) + ".png"));
  ok &= Plate(root / (tex + "note.png"), 180, 120, {0.92f, 0.88f, 0.72f, 1}, "949237", 0.18f);
  models.push_back(Model("S_B55Note", 285, 2, 120, 180, 120, tex + "note.png"));
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "keypad55.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "keypad55.qvxt", demoart::BuildGltf(clicks));
  return ok;
}

// The button lock: four buttons in a row, the note above them.
bool WriteButtons(const fs::path& root) {
  const std::string tex = "Data/Textures/buttons30_";
  bool ok = true;
  ok &= Board(root / (tex + "back.png"), 0, 0, 800, 600, 0.5f, {0.3f, 0.24f, 0.2f, 1},
              {{-300, -30, 300, -30, 150, {0.22f, 0.17f, 0.14f, 1}}}, {});
  std::vector<demoart::SNode> models = {Model("B_Back", 0, 0, 0, 800, 600, tex + "back.png", "MT_BACK")};
  std::vector<demoart::SNode> clicks;
  ok &= Ring(root / (tex + "lit.png"), 120, {1, 0.95f, 0.6f, 1}, 0.2f);
  for (int n = 1; n <= 4; ++n) {
    // Four places 140 apart about the middle: -210, -70, 70, 210.
    const float x = -210 + 140 * (n - 1), z = -30;
    const std::string up = tex + "up_" + Two(n) + ".png", down = tex + "down_" + Two(n) + ".png";
    ok &= Token(root / up, 112, {0.85f, 0.6f, 0.3f, 1}, std::to_string(n));
    ok &= Token(root / down, 112, {0.45f, 0.3f, 0.15f, 1}, std::to_string(n), 0.38f);
    models.push_back(Model("S_Knopka_" + Two(n), x, 2, z, 110, 110, up));
    // The ring is 126 wide against the button's 110, so it stands out by 8 all round. It shares
    // height 3 with the pushed picture, above the raised button at 2.
    models.push_back(Model("S_SelKnopka_" + Two(n), x, 3, z, 126, 126, tex + "lit.png"));
    models.push_back(Model("S_KnopkaPush_" + Two(n), x, 3, z, 100, 100, down));
    // The click name takes the bare number, T_Knopka1, while the models are padded, S_Knopka_01.
    clicks.push_back(Area("T_Knopka" + std::to_string(n), x, z, 110, 110));
  }
  ok &= Plate(root / (tex + "note.png"), 300, 90, {0.92f, 0.88f, 0.72f, 1}, "2 - 3 - 1 - 4", 0.22f);
  models.push_back(Model("S_B30Note", 0, 2, 170, 300, 90, tex + "note.png"));
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "buttons30.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "buttons30.qvxt", demoart::BuildGltf(clicks));
  return ok;
}

// The key lock: the anchor is the keyboard with every key down; the keys
// that are up are drawn over it.
bool WriteKeyboard(const fs::path& root) {
  const std::string tex = "Data/Textures/keyboard45_";
  bool ok = true;
  ok &= Board(root / (tex + "back.png"), 0, 0, 800, 600, 0.5f, {0.22f, 0.2f, 0.28f, 1}, {}, {});
  constexpr float keyW = 64, keyH = 200, gap = 72, z = -40;
  // Key 0 lies at -216, key 3 at 0 and key 6 at 216. A key is 64 wide and the step 72, so 8 remain
  // between neighbours.
  auto keyX = [&](int i) { return -3 * gap + gap * i; };
  // 544 x 260, twice the picture's 272 x 130 in both directions, so nothing is stretched. The
  // outer keys end at 248, which leaves 24 of board beside them.
  const float boardW = 7 * gap + 40, boardH = keyH + 60;
  ok &= demoart::Png(root / (tex + "board.png"), 272, 130, [&](float u, float v, uint8_t* p) {
    // Adding z, the board model's own place, gives world coordinates, so the painted keys fall
    // exactly under the key models.
    const float x = (u - 0.5f) * boardW, zz = (0.5f - v) * boardH + z;
    SRgba c = {0.12f, 0.1f, 0.1f, 1};
    // The last 6 units at both ends of a key, more than 94 from its middle, are darker and mark
    // its ends.
    for (int i = 0; i < 7; ++i)
      if (std::fabs(x - keyX(i)) < keyW / 2 && std::fabs(zz - z) < keyH / 2)
        c = std::fabs(zz - z) > keyH / 2 - 6 ? SRgba{0.3f, 0.28f, 0.25f, 1} : SRgba{0.55f, 0.52f, 0.48f, 1};
    Put(p, c);
  });
  // The board lies at height 1 and the raised keys at 2: hide a key and its lowered picture on the
  // board appears.
  std::vector<demoart::SNode> models = {Model("B_Back", 0, 0, 0, 800, 600, tex + "back.png", "MT_BACK"),
                                        Model("S_BlackStat", 0, 1, z, boardW, boardH, tex + "board.png")};
  std::vector<demoart::SNode> clicks;
  for (int i = 0; i < 7; ++i) {
    const std::string file = tex + "key_" + std::to_string(i + 1) + ".png";
    ok &= Plate(root / file, 64, 200, {0.96f, 0.95f, 0.9f, 1}, std::to_string(i + 1), 0.3f);
    // Three numberings meet here: the first key has the label and picture 1 and the click mesh
    // T_Klavisha_01, but its model is S_Klavisha_03. Keep the offset of 2 when adding or renaming
    // keys.
    models.push_back(Model("S_Klavisha_" + Two(i + 3), keyX(i), 2, z, keyW, keyH, file));
    clicks.push_back(Area("T_Klavisha_" + Two(i + 1), keyX(i), z, keyW, keyH));
  }
  ok &= Plate(root / (tex + "note.png"), 360, 90, {0.92f, 0.88f, 0.72f, 1}, "2 3 1 4 6 5 7", 0.22f);
  models.push_back(Model("S_B45Note", 0, 2, 190, 360, 90, tex + "note.png"));
  const fs::path dir = root / "Data" / "Models";
  ok &= demoart::Write(dir / "keyboard45.qvxm", demoart::BuildGltf(models));
  ok &= demoart::Write(dir / "keyboard45.qvxt", demoart::BuildGltf(clicks));
  return ok;
}

}  // namespace

bool WriteDemoPuzzleLocks(const std::string& demoFolder) {
  const fs::path root = demoFolder;
  // Unlike the steps within a writer, these stop at the first failure: if the keypad fails, the
  // buttons and the keyboard are not written.
  return WriteRoom(root) && WriteKeypad(root) && WriteButtons(root) && WriteKeyboard(root);
}
