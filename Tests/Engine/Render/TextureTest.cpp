/*
 * Checks loading, sharing, deferred upload, creation and locking of textures through a recording
 * renderer whose device can be queried. The fixture makes a temporary directory current, so an
 * image written under Data/Tex is found by the relative name handed to the renderer. Each test
 * builds its own SRecording, loads or creates textures into CTexture handles, and then compares
 * the handle's state with what the renderer and the device report.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "Support/TestSupport.h"

using rendertest::SRecording;

class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Once the guard has made the directory current, relative names such as Data/Tex/a.png resolve
    // inside it. The folder is made next because an ofstream does not create missing folders.
    guard = std::make_unique<testsupport::CCurrentDirGuard>(dir.Path());
    std::filesystem::create_directories(dir / "Data/Tex");
  }
  void TearDown() override { guard.reset(); }
  testsupport::CTempDir dir{"render-tex"};
  // Declared after dir, so members destroyed in reverse order would also drop the guard before the
  // directory it points to.
  std::unique_ptr<testsupport::CCurrentDirGuard> guard;
};

TEST_F(TextureTest, LoadsEachImageKindAtItsSize) {
  SRecording rec;
  struct SCase {
    const char* file;
    // Width and height differ in each case, so swapping them would show; 5 by 7 also covers sides
    // that are not powers of two.
    int w, h;
  } cases[] = {{"Data/Tex/a.png", 16, 8}, {"Data/Tex/b.tga", 5, 7}, {"Data/Tex/c.jpg", 40, 30}};
  for (const SCase& c : cases) {
    ASSERT_TRUE(rendertest::WriteImage(c.file, c.w, c.h, rendertest::Solid(c.w, c.h, 10, 20, 30, 255)));
    qvxcore::CTexture t;
    std::string f = c.file;
    // Widening byte by byte is enough here because the names are plain ASCII.
    std::wstring name(f.begin(), f.end());
    for (auto& ch : name)
      if (ch == L'/') ch = L'\\';  // names from data use backslashes
    ASSERT_EQ(rec.render.LoadTexture(name, t, 1, 0), 0) << c.file;
    EXPECT_FALSE(t.IsEmpty());
    EXPECT_TRUE(t.IsLoaded());
    EXPECT_EQ(t.GetWidth(), c.w);
    EXPECT_EQ(t.GetHeight(), c.h);
    EXPECT_EQ(t.GetFormat(), qvxcore::FMT_A8R8G8B8);
    int dw = 0, dh = 0;
    // The size is asked of the device as well, going from the handle's id to the device texture,
    // so a handle that merely remembers the numbers would not pass.
    EXPECT_TRUE(rec.device->TextureSize(rec.render.DeviceTexture(t.Id()), dw, dh));
    EXPECT_EQ(dw, c.w);
  }
}

TEST_F(TextureTest, MissingOrDamagedImagesLogAndGiveAnEmptyHandle) {
  SRecording rec;
  std::ofstream("Data/Tex/broken.png") << "not a picture";
  for (const wchar_t* name : {L"Data\\Tex\\missing.png", L"Data\\Tex\\broken.png", L""}) {
    // The count is taken anew for each name, so each failure has to log an error of its own.
    int errors = rendertest::Errors();
    qvxcore::CTexture t;
    EXPECT_LT(rec.render.LoadTexture(name, t, 1, 0), 0);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_GT(rendertest::Errors(), errors);
    EXPECT_EQ(t.GetWidth(), 0);
    // Drawing with it is harmless: no texture is bound.
    rec.render.SetTexture(0, t);
    auto q = rendertest::Quad(0, 0, 1, 1, 0xFFFFFFFF);
    rec.render.SetDeclaration(rec.render.GetDeclarationID(L"XYZDiffuseTex1"));
    // A strip of 2 triangles uses 4 vertices. The stride of 24 bytes is 12 for the position, 4 for
    // the colour and 8 for one pair of texture coordinates.
    EXPECT_EQ(rec.render.DrawPrimitiveUP(qvxcore::PT_TRIANGLESTRIP, 2, q.data(), 24), 0);
    EXPECT_EQ(rec.Last().Texture(0), 0u);
  }
  // Starting from 1 shows that the failing call still writes its outputs: the width must come back
  // as 0, not be left alone.
  int w = 1, h = 1;
  EXPECT_FALSE(rec.render.GetTextureRealSize(qvxcore::CTexture(), w, h));
  EXPECT_EQ(w, 0);
}

TEST_F(TextureTest, ShareOneCopyPerNameAndFreeOnTheLastRelease) {
  SRecording rec;
  rendertest::WriteImage("Data/Tex/s.png", 4, 4, rendertest::Solid(4, 4, 1, 2, 3, 255));
  qvxcore::CTexture a, b;
  ASSERT_EQ(rec.render.LoadTexture(L"Data\\Tex\\s.png", a), 0);
  // Another case and other slashes must lead to the same entry, or the file would be held twice.
  ASSERT_EQ(rec.render.LoadTexture(L"DATA/TEX/S.PNG", b), 0);
  EXPECT_EQ(a.Id(), b.Id());
  EXPECT_EQ(rec.render.CountTextures(), 1);
  // Counted while both handles hold the texture, so the last release has to lower it by exactly
  // one.
  int live = rec.device->LiveTextures();
  a.Release();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_TRUE(b.IsLoaded()) << "the other handle still holds it";
  b.Release();
  EXPECT_EQ(rec.render.CountTextures(), 0);
  EXPECT_EQ(rec.device->LiveTextures(), live - 1);
}

TEST_F(TextureTest, DeferredUploadRealSizeAndUnload) {
  SRecording rec;
  rendertest::WriteImage("Data/Tex/Logo001.jpg", 40, 30, rendertest::Solid(40, 30, 200, 200, 200, 255));
  qvxcore::CTexture t;
  // The 0 after the handle, where other loads pass 1, puts off the upload until Load() is called.
  ASSERT_EQ(rec.render.LoadTexture(L"Data\\Tex\\Logo001.jpg", t, 0, 0), 0);
  EXPECT_FALSE(t.IsLoaded()) << "not created now";
  EXPECT_EQ(t.GetWidth(), 40) << "the size is known before the upload";
  EXPECT_TRUE(t.Load());
  EXPECT_TRUE(t.IsLoaded());
  // Unloading gives up the upload but not the handle, so Load() can bring it back without the
  // name.
  t.UnLoad();
  EXPECT_FALSE(t.IsLoaded());
  EXPECT_TRUE(t.Load());

  qvxcore::CTexture real;
  ASSERT_EQ(rec.render.LoadTextureReal(L"Data\\Tex\\Logo001.jpg", real, 1, 0), 0);
  int w = 0, h = 0;
  ASSERT_TRUE(rec.render.GetTextureRealSize(real, w, h));
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 30);
  EXPECT_EQ(real.mRealWidth, 40);
  EXPECT_FLOAT_EQ(real.GetU(), 1.0f);
}

TEST_F(TextureTest, CreatedTexturesLockAsA8R8G8B8) {
  SRecording rec;
  qvxcore::CTexture t;
  EXPECT_LT(rec.render.CreateTexture(0, 4, 1, 0, qvxcore::FMT_A8R8G8B8, 1, t), 0);
  EXPECT_LT(rec.render.CreateTexture(4, 4, 1, 0, 99, 1, t), 0) << "unknown format";
  ASSERT_EQ(rec.render.CreateTexture(3, 2, 1, 0, qvxcore::FMT_A8R8G8B8, 1, t), 0);
  qvxcore::SLockedRect lr;
  ASSERT_TRUE(t.LockRect(0, lr));
  // 3 texels of 4 bytes with no padding between rows. That is why the loop below may write 3 * 2 =
  // 6 texels as one run.
  EXPECT_EQ(lr.Pitch, 12);
  qvxcore::SLockedRect again;
  EXPECT_FALSE(t.LockRect(0, again)) << "locked already";
  auto* texels = static_cast<uint32_t*>(lr.pBits);
  for (int i = 0; i < 6; ++i) texels[i] = 0x80FF0000u;  // half-transparent red
  EXPECT_TRUE(t.UnlockRect(0));
  EXPECT_FALSE(t.UnlockRect(0));
  // Locking again shows what was written.
  ASSERT_TRUE(t.LockRect(0, lr));
  EXPECT_EQ(static_cast<uint32_t*>(lr.pBits)[5], 0x80FF0000u);
  t.UnlockRect(0);
  EXPECT_FALSE(t.LockRect(1, lr)) << "one level only";

  // A file texture can be locked to read its texels (palettes).
  rendertest::WriteImage("Data/Tex/pal.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
  qvxcore::CTexture pal;
  ASSERT_EQ(rec.render.LoadTexture(L"Data\\Tex\\pal.png", pal), 0);
  ASSERT_TRUE(pal.LockRect(0, lr));
  // The file's bytes run red, green, blue, alpha, while a locked texel is one value with alpha on
  // top: 0, 0, 255, 128 reads as 0x800000FF.
  EXPECT_EQ(static_cast<uint32_t*>(lr.pBits)[0], 0xFFFF0000u);
  EXPECT_EQ(static_cast<uint32_t*>(lr.pBits)[1], 0x800000FFu);
  pal.UnlockRect(0);
}
