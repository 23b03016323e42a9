// The gallery's hubs are painted from their own scene files, so adding a
// puzzle to the gallery needs no art for its portal: every object of a hub
// whose click mesh is "TPO_" + a level's name becomes a framed picture with
// the object's Title lettered under it, placed in the next free slot of a
// four by three grid in file order. "TPO_Back_Gallery_<n>" is an arch to
// another hub (on the left for a lower number, else on the right) and
// "TPO_exit" the door out of the gallery, on the left.
#include "DemoGallery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "DemoLettering.h"

namespace demoart {

namespace fs = std::filesystem;

void SetRgba(uint8_t* p, float r, float g, float b, float a) {
  p[0] = static_cast<uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f);
  p[1] = static_cast<uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f);
  p[2] = static_cast<uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f);
  p[3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255.0f);
}

namespace {

// Pictures at half their shown size are plenty for these flat shapes.
int PixelsFor(float size, float scale = 0.5f) { return std::max(16, static_cast<int>(size * scale)); }

std::string SafeFile(const std::string& name) {
  std::string out;
  for (char c : name) out.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '_');
  return out;
}

}  // namespace

bool WriteGalleryScene(const fs::path& root, const std::string& name, float w, float h, const Painter& back,
                       const std::vector<SGalleryObject>& objects) {
  bool ok = true;
  const std::string tex = "Data/Textures/" + SafeFile(name);
  // A portal's model is not drawn by the scene: its picture is painted into
  // the backdrop under its click mesh. The backdrop is painted at full size
  // where it carries portals, so their lettering stays sharp.
  std::vector<const SGalleryObject*> decals;
  for (const SGalleryObject& o : objects)
    if (o.click.rfind("TPO_", 0) == 0) decals.push_back(&o);
  const Painter backdrop = [&](float u, float v, uint8_t* p) {
    back(u, v, p);
    const float x = (u - 0.5f) * w, z = (0.5f - v) * h;
    for (const SGalleryObject* d : decals) {
      const float du = (x - (d->x - d->w * 0.5f)) / d->w, dv = ((d->z + d->h * 0.5f) - z) / d->h;
      if (du < 0 || du > 1 || dv < 0 || dv > 1) continue;
      uint8_t c[4];
      d->paint(du, dv, c);
      const float a = c[3] / 255.0f;
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(c[k] * a + p[k] * (1 - a));
      p[3] = 255;
    }
  };
  const float backScale = decals.empty() ? 0.5f : 1.0f;
  ok &= Png(root / (tex + "_back.png"), PixelsFor(w, backScale), PixelsFor(h, backScale), backdrop);
  std::vector<SNode> models = {{"B_Back", 0, 0, 0, {QuadPart(w, h, tex + "_back.png", "MT_BACK")}}};
  std::vector<SNode> clicks;
  for (const SGalleryObject& o : objects) {
    if (!o.model.empty()) {  // else a click mesh alone
      const std::string picture = tex + "_" + SafeFile(o.model) + ".png";
      ok &= Png(root / picture, PixelsFor(o.w, o.pixelsPerUnit), PixelsFor(o.h, o.pixelsPerUnit), o.paint);
      models.push_back({o.model, o.x, o.y, o.z, {QuadPart(o.w, o.h, picture, "MT_ALPHA", 0, o.ox, o.oz)}});
    }
    if (!o.click.empty()) clicks.push_back({o.click, o.x, o.y, o.z, {QuadPart(o.w, o.h, "", "", 0, o.ox, o.oz)}});
  }
  const fs::path dir = root / "Data" / "Models";
  ok &= Write(dir / (name + ".qvxm"), BuildGltf(models));
  ok &= Write(dir / (name + ".qvxt"), BuildGltf(clicks));
  return ok;
}

}  // namespace demoart

namespace {

namespace fs = std::filesystem;
using demoart::Painter;
using demoart::SetRgba;

struct SHubObject {
  std::string model, click, title;
};

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string AttrOf(const std::string& element, const char* name) {
  const std::regex re(std::string("\\b") + name + "=\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(element, m, re) ? m[1].str() : std::string();
}

// The hub's objects in file order (comments left out).
std::vector<SHubObject> ReadHub(const std::string& xml) {
  const std::string text = std::regex_replace(xml, std::regex("<!--[\\s\\S]*?-->"), "");
  std::vector<SHubObject> out;
  const std::regex object("<Object\\b[^>]*NameModel=[^>]*>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), object); it != std::sregex_iterator(); ++it) {
    const std::string e = it->str();
    out.push_back({AttrOf(e, "NameModel"), AttrOf(e, "TriangleModel"), AttrOf(e, "Title")});
  }
  return out;
}

// A dark panelled gallery wall with a moulding and a wooden floor strip.
void HubWall(float u, float v, uint8_t* p) {
  if (v > 0.9f) {
    const bool plank = std::fmod(u * 14.0f, 1.0f) < 0.06f;
    SetRgba(p, plank ? 0.25f : 0.42f, plank ? 0.15f : 0.27f, plank ? 0.08f : 0.15f);
    return;
  }
  if (v < 0.05f || (v > 0.86f && v < 0.9f)) {
    SetRgba(p, 0.55f, 0.42f, 0.22f);
    return;
  }
  const float stripe = 0.03f * std::sin(u * 90.0f);
  SetRgba(p, 0.30f + stripe, 0.17f + stripe, 0.20f + stripe);
}

// A gilded frame around a picture of its own colour, the title lettered on
// a cream plate under it.
Painter Frame(int slot, const std::string& title, int w, int h) {
  const float hue = static_cast<float>((slot * 67) % 360) / 360.0f;
  const auto mask =
      demoart::LetteringRgba(title, w, h / 5, static_cast<float>(h) / 8.0f, {50, 30, 10}, {245, 235, 205}, 1);
  return [=](float u, float v, uint8_t* p) {
    const float border = 0.07f;
    const bool inFrame = u < border || u > 1 - border || v < border || v > 1 - border;
    if (inFrame) {
      const float shine = 0.75f + 0.25f * std::sin((u + v) * 30.0f);
      SetRgba(p, 0.85f * shine, 0.66f * shine, 0.25f * shine);
      return;
    }
    if (v > 0.78f) {  // the title plate
      SetRgba(p, 0.96f, 0.92f, 0.80f);
      const int x = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
      const int y =
          std::clamp(static_cast<int>((v - 0.78f) / (1 - border - 0.78f) * static_cast<float>(h / 5)), 0, h / 5 - 1);
      const uint8_t* m = &mask[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      const float a = m[3] / 255.0f;
      SetRgba(p, (p[0] / 255.0f) * (1 - a) + m[0] / 255.0f * a, (p[1] / 255.0f) * (1 - a) + m[1] / 255.0f * a,
              (p[2] / 255.0f) * (1 - a) + m[2] / 255.0f * a);
      return;
    }
    // The picture: a soft landscape in the slot's own hues.
    const float hill = 0.55f + 0.08f * std::sin(u * 9.0f + hue * 20.0f);
    const float r = 0.5f + 0.4f * std::sin(6.28f * hue), g = 0.5f + 0.4f * std::sin(6.28f * (hue + 0.33f)),
                b = 0.5f + 0.4f * std::sin(6.28f * (hue + 0.66f));
    if (v < hill)
      SetRgba(p, 0.6f + 0.3f * r, 0.7f + 0.2f * g, 0.9f);
    else
      SetRgba(p, r * 0.7f, g * 0.7f, b * 0.5f);
  };
}

// An arch or door, its words lettered over its opening.
Painter Arch(const std::string& title, bool door, int w, int h) {
  const auto mask =
      demoart::LetteringRgba(title, w, h / 6, static_cast<float>(h) / 16.0f, {250, 240, 215}, {40, 20, 10}, 2);
  return [=](float u, float v, uint8_t* p) {
    const float du = (u - 0.5f) * 2.0f;
    const float top = 0.3f;
    const bool inside = std::fabs(du) < 0.7f && (v > top || std::hypot(du, (v - top) / top) < 0.7f);
    const bool outline = std::fabs(du) < 0.95f && (v > top - 0.05f || std::hypot(du, (v - top) / top) < 0.95f);
    if (inside)
      SetRgba(p, door ? 0.35f : 0.08f, door ? 0.2f : 0.08f, door ? 0.1f : 0.14f);
    else if (outline)
      SetRgba(p, 0.75f, 0.7f, 0.62f);
    else
      SetRgba(p, 0, 0, 0, 0);
    const int y0 = static_cast<int>(0.45f * static_cast<float>(h));
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(w)), 0, w - 1);
    const int y = static_cast<int>(v * static_cast<float>(h)) - y0;
    if (y >= 0 && y < h / 6) {
      const uint8_t* m = &mask[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      if (m[3] > 0) {
        const float a = m[3] / 255.0f;
        SetRgba(p, (p[0] / 255.0f) * (1 - a) + m[0] / 255.0f * a, (p[1] / 255.0f) * (1 - a) + m[1] / 255.0f * a,
                (p[2] / 255.0f) * (1 - a) + m[2] / 255.0f * a, std::max(p[3] / 255.0f, a));
      }
    }
  };
}

int HubNumber(const std::string& click) {
  const std::string prefix = "TPO_Back_Gallery_";
  if (click.rfind(prefix, 0) != 0) return -1;
  return std::atoi(click.c_str() + prefix.size());
}

}  // namespace

bool WriteDemoGallery(const std::string& demoFolder) {
  const fs::path root(demoFolder);
  const fs::path levels = root / "Data" / "Level";
  bool ok = true;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(levels, ec)) {
    const std::string file = entry.path().filename().string();
    std::smatch m;
    static const std::regex hubName("Back_Gallery_([0-9]+)\\.xml");
    if (!std::regex_match(file, m, hubName)) continue;
    const int hub = std::stoi(m[1].str());
    // Frames in a grid of four columns and three rows inside the part of
    // the scene that every window shows (1024 x 768 units), arches beside.
    constexpr float kColumns[] = {-330, -110, 110, 330};
    constexpr float kRows[] = {245, 45, -155};
    constexpr float kFrameW = 190, kFrameH = 170, kArchW = 70, kArchH = 280;
    std::vector<demoart::SGalleryObject> objects;
    int slot = 0;
    for (const SHubObject& o : ReadHub(ReadText(entry.path()))) {
      if (o.model == "B_Back" || o.click.rfind("TPO_", 0) != 0) continue;
      const int other = HubNumber(o.click);
      if (other >= 0 || o.click == "TPO_exit") {
        const bool left = o.click == "TPO_exit" || other < hub;
        objects.push_back({o.model, o.click, left ? -472.0f : 472.0f, 5, 30, kArchW, kArchH,
                           Arch(o.title, o.click == "TPO_exit", static_cast<int>(kArchW), static_cast<int>(kArchH)),
                           1.0f});
        continue;
      }
      if (slot >= 12) {
        std::fprintf(stderr, "DemoArt: %s has more than twelve pictures; %s is not painted\n", file.c_str(),
                     o.model.c_str());
        ok = false;
        continue;
      }
      objects.push_back({o.model, o.click, kColumns[slot % 4], 5, kRows[slot / 4], kFrameW, kFrameH,
                         Frame(slot + hub * 12, o.title.empty() ? o.click.substr(4) : o.title,
                               static_cast<int>(kFrameW), static_cast<int>(kFrameH)),
                         1.0f});
      ++slot;
    }
    char name[32];
    std::snprintf(name, sizeof name, "gallery_%d", hub);
    ok &= demoart::WriteGalleryScene(root, name, 1280, 960, HubWall, objects);
  }
  return ok;
}
