#pragma once
// Drawing: the device, the game's D3D9-style states, textures, vertex
// declarations and buffers, render settings and fonts. The render system
// keeps the state the game sets (transforms 2, 3, 256, 16, 17; render, stage
// and sampler states; the material; one light; two texture stages) and turns
// every draw into one call of the backend's render device.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvxcore/Font.h"
#include "qvxcore/Mesh.h"
#include "qvxcore/RenderSetingsManager.h"
#include "qvxcore/Texture.h"
#include "qvxcore/VertexBuffer.h"

#pragma GCC visibility push(default)

namespace kest::backend {
class IRenderDevice;
struct DrawState;
}  // namespace kest::backend

namespace qvxcore {

class CMeshPoint;

// Device parameters as the program fills them.
struct SDevInitParams {
  int adapter = 1;
  int fullScreen = 0;
  int width = 1280;
  int height = 960;
  int refreshRate = 60;
  int format = 22;  // X8R8G8B8
  int antialiasing = 0;
  int wide = 0;
  int reserved = 0;
};

struct SDisplayModeEntry {
  int width = 0;
  int height = 0;
  std::vector<int> refreshRates;
};

// The adapter's mode list, given out by FindMode and freed by ReleaseMode.
struct SDisplayModeI {
  std::vector<SDisplayModeEntry> modes;
};

struct SFindModeParams {
  int format = 22;
  int bitsPerPixel = 32;
  int minWidth = 800;
  int minHeight = 600;
  int windowed = 1;
  std::vector<int> formats;
  void PushFormat(int f) { formats.push_back(f); }
};

class CAddapterInfo {
 public:
  void ReleaseMode(SDisplayModeI*& modes);
};

// Laid out like the D3D9 light record (the material, SMaterial, is in Mesh.h).
struct SVector3 {
  float x = 0, y = 0, z = 0;
};

struct SLight {
  int Type = 3;  // 1 point, 2 spot, 3 directional
  SColorValue Diffuse, Specular, Ambient;
  SVector3 Position, Direction;
  float Range = 0, Falloff = 0, Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0, Theta = 0, Phi = 0;
};

// D3D9 numbers the game passes through unchanged.
enum : int {
  TS_VIEW = 2,
  TS_PROJECTION = 3,
  TS_TEXTURE0 = 16,
  TS_TEXTURE1 = 17,
  TS_WORLD = 256,
};
enum : int {
  PT_POINTLIST = 1,
  PT_LINELIST = 2,
  PT_LINESTRIP = 3,
  PT_TRIANGLELIST = 4,
  PT_TRIANGLESTRIP = 5,
  PT_TRIANGLEFAN = 6,
};
enum : int { FMT_A8R8G8B8 = 21, FMT_X8R8G8B8 = 22 };
// Results.
constexpr long RS_OK = 0;
constexpr long RS_FAIL = -1;
constexpr long RS_DEVICE_LOST = static_cast<long>(static_cast<int32_t>(0x88760868u));
constexpr long RS_INVALID_CALL = static_cast<long>(static_cast<int32_t>(0x8876086Cu));

// One vertex of a mesh draw (DrawIndexedMesh): what a CPU mesh hands over.
struct SMeshVertex {
  float x = 0, y = 0, z = 0;
  float nx = 0, ny = 0, nz = 0;
  float u = 0, v = 0;
  uint32_t color = 0xFFFFFFFF;  // ARGB; used when the draw says the mesh has colours
};

// Writes RGBA8 rows (from the top) as a PNG file; false on failure.
bool WritePngFile(const std::string& file, int width, int height, const uint8_t* rgba);

class CRenderSystem {
 public:
  CRenderSystem();
  virtual ~CRenderSystem();
  CRenderSystem(const CRenderSystem&) = delete;
  CRenderSystem& operator=(const CRenderSystem&) = delete;

  // The render system every texture handle and font draws through (the last
  // one created); null when none exists.
  static CRenderSystem* Active();

  // --- device ----------------------------------------------------------------
  // Creates the device for the window (the backend's render device, or a
  // recording device when the backend draws nothing). Negative on failure.
  long Init(void* window, const SDevInitParams& params);
  long ReInit(void* window, const SDevInitParams& params, int keepResources = 1);
  void Release();
  bool IsInit() const { return mInit; }
  long TestCooperativeLevel();
  bool IsDeviceLost() const { return mDeviceLost; }
  void SetDeviceLost(bool lost) { mDeviceLost = lost; }
  long Clear();
  long Clear(uint32_t argb);
  long Begin();
  long End();
  bool IsFullScreen() const { return mParams.fullScreen != 0; }
  int GetBackBufferWidth() const { return mParams.width; }
  int GetBackBufferHeight() const { return mParams.height; }
  const SDevInitParams& GetParams() const { return mParams; }
  // Set by the program's pause in full screen; nothing else depends on it here.
  int mPause = 0;
  kest::backend::IRenderDevice* GetDevice() const { return mDevice; }
  // Writes the current picture to a PNG file; false (and a log entry) on failure.
  bool SaveScreenshot(const std::string& pngFile);
  // A screenshot to write when the current frame ends (journals ask for these).
  void RequestScreenshot(const std::string& pngFile) { mPendingShots.push_back(pngFile); }

  // --- display modes and sizes ----------------------------------------------
  SDisplayModeI* FindMode(const SFindModeParams& params);
  CAddapterInfo* GetAddapterInfo() { return &mAdapterInfo; }
  void UpdateSizeDesktop(int rotated = 0);
  void GetDesktopSize(int& width, int& height) const;
  void SetSizeGraphicsInfo(float width, float height);
  void Set2DSizeInfo(float width, float height);
  void Set2DOrthoInfo(float width, float height);
  float GetGraphicsWidth() const { return mDesignW; }
  float GetGraphicsHeight() const { return mDesignH; }
  float Get2DWidth() const { return m2DW; }
  float Get2DHeight() const { return m2DH; }
  void UpdateWideKoef();
  float GetWideKoefX() const { return mWideX; }
  float GetWideKoefY() const { return mWideY; }
  // Fields of view that make the 3D scene at the camera's distance match the 2D layout.
  float GetFovX() const;
  float GetFovY() const;

  // --- transforms -------------------------------------------------------------
  // Row-vector 4x4 matrices, m[row * 4 + col].
  void SetTransform(int state, const float* m16);
  template <class M>
  void SetTransform(int state, const M& m) {
    static_assert(sizeof(M) == 16 * sizeof(float), "a 4x4 float matrix");
    SetTransform(state, reinterpret_cast<const float*>(&m));
  }
  void GetTransform(int state, float* m16) const;
  void SetTransformIdentity();  // world
  void SetTransformIdentityWorld2D();
  void SetTransform3DWorld2D(const float* m16, int use2D = 1);
  template <class M>
  void SetTransform3DWorld2D(const M& m, int use2D = 1) {
    static_assert(sizeof(M) == 16 * sizeof(float), "a 4x4 float matrix");
    SetTransform3DWorld2D(reinterpret_cast<const float*>(&m), use2D);
  }
  // The 2D view and orthographic projection built from Set2DOrthoInfo.
  void Get2DView(float* m16) const;
  void Get2DProjection(float* m16) const;

  // --- states -----------------------------------------------------------------
  void SetRenderState(int state, uint32_t value);
  uint32_t GetRenderState(int state) const;
  void SetTextureStageState(int stage, int state, uint32_t value);
  uint32_t GetTextureStageState(int stage, int state) const;
  void SetSamplerState(int stage, int state, uint32_t value);
  uint32_t GetSamplerState(int stage, int state) const;
  void SetZEnable(int on);
  int GetZEnable() const;
  void SetBlendEnable(int on);
  int GetBlendEnable() const;
  void SetMaterial(const SMaterial& material);
  template <class M>
  void SetMaterial(const M& m) {
    static_assert(sizeof(M) == sizeof(SMaterial), "a D3D9-style material");
    SetMaterial(*reinterpret_cast<const SMaterial*>(&m));
  }
  const SMaterial& GetMaterial() const { return mMaterial; }
  void SetLight(int index, const SLight& light);
  void LightEnable(int index, int on);
  void SetTexture(int stage, const CTexture* texture);
  void SetTexture(int stage, const CTexture& texture) { SetTexture(stage, &texture); }
  // Restores every state to the device defaults.
  void ResetStates();
  // The full state the next draw would use (tests and the device).
  void BuildDrawState(kest::backend::DrawState& out, bool vertexHasColor) const;

  // --- render settings --------------------------------------------------------
  CRenderSetingsManager& GetRenderSetingsManager() { return mSetings; }
  long LoadSetingsFromXml(const std::wstring& file, int flags = 1) { return mSetings.LoadSetingsFromXml(file, flags); }
  int GetRenderSetingID(const std::wstring& name) const { return mSetings.GetRenderSetingID(name); }
  // Applies a setting: its render states when "states", its stage and sampler
  // states when "stages" ("textures" is kept for callers; settings bind none).
  long BindRenderSeting(int id, int states = 1, int textures = 0, int stages = 1);

  // --- textures ---------------------------------------------------------------
  // Loads an image (TGA, JPG, PNG) through the file system, sharing one copy
  // per name. "createNow" 0 defers the upload to CTexture::Load. Negative when
  // the file is missing or damaged; the handle is then empty.
  long LoadTexture(const std::wstring& name, CTexture& texture, int createNow = 1, int flags = 0);
  long LoadTextureReal(const std::wstring& name, CTexture& texture, int createNow = 1, int flags = 0);
  bool GetTextureRealSize(const CTexture& texture, int& width, int& height) const;
  // An A8R8G8B8 texture for the program to fill through LockRect.
  long CreateTexture(int width, int height, int levels, int usage, int format, int pool, CTexture& texture);
  void ReleaseTexture(CTexture& texture);
  int CountTextures() const { return int(mTextures.size()); }
  void SetTextureSaveDirectory(const std::wstring& folder) { mTextureSaveDirectory = folder; }
  void ReLoadTexturesLanguage();
  // For CTexture.
  bool TextureLoad(unsigned id);
  void TextureUnLoad(unsigned id);
  bool TextureIsLoaded(unsigned id) const;
  int TextureWidth(unsigned id) const;
  int TextureHeight(unsigned id) const;
  bool TextureLock(unsigned id, SLockedRect& out);
  bool TextureUnlock(unsigned id);
  unsigned DeviceTexture(unsigned id) const;
  // A texture made from RGBA8 pixels (fonts and tests).
  long CreateTextureRGBA(int width, int height, const uint8_t* rgba, CTexture& texture);
  bool UpdateTextureRGBA(const CTexture& texture, int width, int height, const uint8_t* rgba);

  // --- vertices and drawing ----------------------------------------------------
  // -1 for an unknown declaration; "XYZDiffuseTex1" (24 bytes), "XYZTex1" (20),
  // "XYZNormalTex1" (32), "XYZNormal" (24), "XYZDiffuse" (16), "XYZ" (12).
  int GetDeclarationID(const std::wstring& name) const;
  long SetDeclaration(int id);
  long SetFVF(uint32_t fvf);
  uint32_t GetFVF() const { return mFvf; }
  CVertexBufferManager& GetVertexBufferManager() { return mBuffers; }
  long CreateVertexBuffer(int bytes, int stride, int usage, uint32_t fvf, int pool, CVertexBuffer& out) {
    return out.Create(bytes, stride, usage, fvf, pool);
  }
  long SetStreamSource(int stream, const CVertexBuffer* buffer, int offset = 0, int stride = 0);
  long DrawPrimitive(int type, int startVertex, int primitiveCount);
  long DrawPrimitiveUP(int type, int primitiveCount, const void* vertices, int stride);
  long DrawIndexedPrimitiveUP(int type, int vertexCount, int primitiveCount, const uint16_t* indices,
                              const void* vertices, int stride);
  // The mesh hook: an indexed triangle list with the current world transform,
  // states and stage textures (set "texture" to bind it on stage 0 first).
  long DrawIndexedMesh(const SMeshVertex* vertices, int vertexCount, const uint32_t* indices, int indexCount,
                       bool hasColor = false, const CTexture* texture = nullptr);
  int GetDrawCallsThisFrame() const { return mFrameDraws; }

  // --- meshes -------------------------------------------------------------------
  // Draws every part of a mesh with the current world transform: each part
  // with its material, texture and render setting (the first form), or with
  // the current material and states (the Ex form). The flags are kept for
  // callers; negative for an empty mesh.
  long RenderMesh(const CMesh* mesh, int flags = 0, int useSetings = 1);
  long RenderMeshEx(const CMesh* mesh, int a = 0, int b = 1, int c = 1, int d = 1, int e = 1);
  // Loads the sub-object "name" of a model file (its node's global matrix
  // becomes the mesh's transform). Negative when the file, the sub-object or
  // its triangles are missing; the mesh is then empty. The flags are kept
  // for callers. The caller logs its own message for a missing model.
  long LoadMesh(const std::wstring& file, CMesh& mesh, const std::wstring& name, int flags = 0, int reserved = 0);
  // The points of the point set "name" of a file; negative when it has none.
  long LoadMesh(const std::wstring& file, CMeshPoint& points, const std::wstring& name, int flags = 0,
                int reserved = 0);
  // The global matrix of the sub-object "name" of a model file; false (and
  // "out" the identity) when the file or the sub-object is missing.
  bool GetMatrixTransform(SMatrix& out, const std::wstring& file, const std::wstring& name);
  // The bounds of the sub-object's vertices in its own space; false (and
  // zero bounds) when it has none.
  bool GetAABBox(float minOut[3], float maxOut[3], const std::wstring& file, const std::wstring& name);
  // Loads the textures a mesh names, so its first draw uploads nothing.
  void PreloadMeshTextures(const CMesh& mesh);
  // Draws one call of the scene objects' draw hook (Mesh.h). Installed as
  // the hook while a drawing device is in use; states are restored after.
  void DrawCall(const SDrawCall& call);

  // --- fonts ------------------------------------------------------------------
  CFontManager& GetFontManager() { return *mFonts; }
  long AddResourceFont(const std::wstring& fontName, const std::wstring& file, const std::wstring& metric,
                       const std::wstring& code) {
    return mFonts->AddResourceFont(fontName, file, metric, code);
  }
  long AddResourceFont(const std::wstring& file, const std::wstring& metric, const std::wstring& code) {
    return mFonts->AddResourceFont(file, metric, code);
  }
  long AddResourceFontEffect(const std::wstring& fontName, const std::wstring& file, const std::wstring& effect,
                             const std::wstring& metric, const std::wstring& code) {
    return mFonts->AddResourceFontEffect(fontName, file, effect, metric, code);
  }
  long AddResourceFontEffect(const std::wstring& file, const std::wstring& effect, const std::wstring& metric,
                             const std::wstring& code) {
    return mFonts->AddResourceFontEffect(file, effect, metric, code);
  }
  long LoadDefaultInitFont(const void* tiXmlElement) { return mFonts->LoadDefaultInitFont(tiXmlElement); }
  CFont* GetFont(const std::wstring& name) { return mFonts->GetFont(name); }
  void DrawText(const std::wstring& font, const std::wstring& text, float x, float z, uint32_t color,
                int align = FONT_ALIGN_LEFT);
  void MeasureText(const std::wstring& font, const std::wstring& text, float& width, float& height);

  // Draws canonical vertices with the current state (fonts use this).
  void DrawVertices(int type, const void* deviceVertices, int vertexCount, bool hasColor);

 private:
  struct STextureRec {
    std::wstring name;  // empty for created textures
    std::string key;    // lower-case name for sharing
    int width = 0, height = 0;
    int realWidth = 0, realHeight = 0;
    unsigned device = 0;
    int refs = 0;
    std::vector<uint8_t> pixels;  // created textures: BGRA texels; others while locked
    bool locked = false;
  };
  long LoadTextureImpl(const std::wstring& name, CTexture& texture, int createNow, bool real);
  bool DecodeFile(const std::wstring& name, std::vector<uint8_t>& rgba, int& w, int& h) const;
  void Submit(int type, const void* verts, int count, const uint32_t* idx, int idxCount, bool hasColor);
  void EnsureDevice();
  unsigned Upload(STextureRec& rec, const uint8_t* rgba);
  const CTexture* TextureByName(const std::wstring& name);
  long DrawPart(const SSubMesh& part, bool ownStates, float alpha);
  void SaveState();
  void RestoreState();

  bool mInit = false;
  bool mDeviceLost = false;
  bool mInFrame = false;
  SDevInitParams mParams;
  kest::backend::IRenderDevice* mDevice = nullptr;
  std::unique_ptr<kest::backend::IRenderDevice> mOwnDevice;  // recording device when the backend has none
  CAddapterInfo mAdapterInfo;
  int mDesktopW = 0, mDesktopH = 0;
  float mDesignW = 1280, mDesignH = 960;
  float m2DW = 1280, m2DH = 960;
  float mOrthoW = 1280, mOrthoH = 960;
  float mWideX = 1, mWideY = 1;

  float mWorld[16], mView[16], mProj[16], mTex[2][16];
  // States by their D3D numbers; numbers outside these ranges are ignored.
  static constexpr int kRenderStates = 256, kStageStates = 33, kSamplerStates = 14;
  uint32_t mRS[kRenderStates] = {};
  uint32_t mTSS[2][kStageStates] = {};
  uint32_t mSS[2][kSamplerStates] = {};
  SMaterial mMaterial;
  SLight mLight;
  bool mLightOn = false;
  unsigned mStageTex[2] = {0, 0};
  uint32_t mFvf = 0;
  const CVertexBuffer* mStream = nullptr;
  int mStreamOffset = 0;
  int mStreamStride = 0;
  int mFrameDraws = 0;
  std::vector<uint8_t> mScratch;  // converted vertices
  std::vector<uint32_t> mScratchIdx;

  CRenderSetingsManager mSetings;
  CVertexBufferManager mBuffers;
  std::unique_ptr<CFontManager> mFonts;
  std::map<unsigned, STextureRec> mTextures;
  std::map<std::string, unsigned> mTextureByName;
  unsigned mNextTexture = 1;
  std::wstring mTextureSaveDirectory;
  std::vector<std::string> mPendingShots;
  std::map<std::wstring, CTexture> mMeshTextures;  // textures meshes name, by lower-case name
  std::vector<SMeshVertex> mMeshScratch;
  bool mHookInstalled = false;
  struct SSaved;
  std::unique_ptr<SSaved> mSaved;
};

}  // namespace qvxcore

#pragma GCC visibility pop
