// Feeds arbitrary bytes to the engine's readers of data files at once: the
// dialog list, a text file, the cursor set, the sound list, the particle
// emitter list and an effect file, the animated-model list and the font
// descriptions and a font face, and as media a texture (TGA, PNG, JPG), a sound (WAV, Ogg),
// a point-set file and a model's external buffer. The input becomes each
// of these files, so any of the game's own files is a seed for its reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Backend/Null/NullAudio.h"
#include "ParticleEngine/ParticleEffect.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Font.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Mesh.h"
#include "qvxcore/RenderSystem.h"
#include "qvxcore/Texture.h"
#include "qvxgame/AnimModelManager.h"
#include "qvxgame/DialogManager.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/GameSoundSystem.h"
#include "qvxgame/GeomUtil.h"
#include "qvxgame/MouseCursor.h"
#include "qvxgame/ParticleStateManager.h"
#include "qvxgame/TextManager.h"

namespace {

std::filesystem::path gRoot;

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A model whose one buffer is the external file "ext.bin": the accessors
// ask for more than a short input holds.
const char kExternalModel[] =
    R"({"asset":{"version":"2.0"},"buffers":[{"uri":"ext.bin","byteLength":48}],)"
    R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":12}],)"
    R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},)"
    R"({"bufferView":1,"componentType":5125,"count":3,"type":"SCALAR"}],)"
    R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
    R"("nodes":[{"name":"P1","mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gRoot = std::filesystem::temp_directory_path() / ("fuzz-engine-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(gRoot);
  std::filesystem::current_path(gRoot);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(gRoot, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const char* f : {"Data/Interface/GPDialogs.xml", "Data/Texts.xml", "Data/Cursors/Cursors.xml", "Data/Sounds.xml",
                        "Data/Particles/Emiters.xml", "Data/Particles/effect.xml", "Data/Models.xml",
                        "Data/Fonts/font.xml", "Data/Fonts/font_metrik.xml", "Data/Textures/t.tga",
                        "Data/Textures/t.png", "Data/Textures/t.jpg", "Data/Models/points.qvxm", "Data/Models/ext.bin"})
    WriteFile(gRoot / f, input);
  WriteFile(gRoot / "Data/Models/external.qvxm", kExternalModel);

  static qvxgame::CGameCore core;
  {
    qvxgame::CDialogManager dialogs(&core);
    dialogs.Load(L"Data\\Interface\\GPDialogs.xml", 0);
  }
  {
    qvxgame::CTextManager texts;
    texts.Load(L"Data\\Texts.xml");
  }
  {
    qvxgame::CMouseCursor cursor(&core);
    cursor.Load(L"Data\\Cursors\\Cursors.xml");
  }
  {
    qvxgame::CGameSoundSystem sounds;
    sounds.LoadFromXml(L"Data\\Sounds.xml");
  }
  {
    qvxgame::CParticleStateManager emiters;
    emiters.LoadFromXml(L"Data\\Particles\\Emiters.xml");
    ParticleEngine::CParticleEffect effect(&emiters);
    if (effect.LoadEffect(L"Data\\Particles\\effect.xml", 0, nullptr, 0)) {
      effect.Start(0);
      for (int i = 0; i < 5; ++i) effect.Update(0.05f, nullptr);
      effect.Render();
    }
  }
  {
    qvxgame::CAnimModelManager models;
    models.Load(L"Data\\Models.xml");
  }
  if (qvxcore::CRenderSystem* render = core.GetRender()) {
    // One manager for the run: its fallback face is read once, the fonts
    // of the input are added again (replacing) each time.
    static qvxcore::CFontManager fonts(render);
    fonts.AddResourceFont(L"Data\\Fonts\\font.xml", L"Data\\Fonts\\font_metrik.xml", L"");
    fonts.AddResourceFont(L"Data\\Fonts\\face.xml", L"", L"");
    for (const wchar_t* name : {L"font", L"face"}) {
      if (qvxcore::CFont* font = fonts.GetFont(name)) (void)font->GetTextWidth(L"Fuzz \u00e9");
    }
    for (const wchar_t* name : {L"t.tga", L"t.png", L"t.jpg"}) {
      qvxcore::CTexture texture;
      if (render->LoadTextureReal(std::wstring(L"Data\\Textures\\") + name, texture, 1, 0) >= 0)
        render->ReleaseTexture(texture);
    }
  }
  {
    double seconds = 0;
    int channels = 0, rate = 0;
    kest::backend::ProbeSoundBytes(std::vector<uint8_t>(data, data + size), seconds, channels, rate);
  }
  {
    std::vector<qvxmath::Vec3> points;
    qvxcore::SMatrix transform;
    qvxgame::ReadPointSet(L"Data\\Models\\points.qvxm", L"P1", points, transform);
    qvxcore::CMesh mesh;
    qvxgame::LoadGeometryMesh(L"Data\\Models\\external.qvxm", nullptr, mesh);
  }
  qvxcore::ClearGltfCache();
  qvxcore::ClearRecordedDraws();
  return 0;
}
