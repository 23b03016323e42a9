/*
 * Carries out fixed-function Direct3D 9 style drawing on a backend render device. The setters only
 * store state numbers, matrices and texture ids; a draw brings its vertices into the device layout
 * where needed, and Submit translates the stored state into a DrawState and sends both on.
 * Textures are reference-counted records found by id, whose device handles can go and come back
 * with the device. Scene objects reach the same path through the draw hook, where DrawCall works
 * between SaveState and RestoreState. Init must succeed before Clear, Begin and End do anything.
 */
#include "qvxcore/RenderSystem.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <set>

#include "Backend/Backend.h"
#include "Backend/Render.h"
#include "Platform/Text.h"
#include "qvxcore/GltfReader.h"
#include "qvxcore/Log.h"
#include "qvxcore/MeshPoint.h"
#include "qvxfile/FileSystem.h"

namespace qvxcore {

using kest::backend::BlendFactor;
using kest::backend::CompareFunc;
using kest::backend::CullMode;
using kest::backend::DrawState;
using kest::backend::PrimitiveType;
using kest::backend::StageArg;
using kest::backend::StageOp;
using kest::backend::Vertex;

namespace {

// The system that the CTexture methods talk to: the one constructed last, until it is destroyed.
CRenderSystem* gActive = nullptr;

// D3D9 render-state and stage-state numbers used below.
enum {
  RS_ZENABLE = 7,
  RS_ZWRITEENABLE = 14,
  RS_ALPHATESTENABLE = 15,
  RS_SRCBLEND = 19,
  RS_DESTBLEND = 20,
  RS_CULLMODE = 22,
  RS_ZFUNC = 23,
  RS_ALPHAREF = 24,
  RS_ALPHAFUNC = 25,
  RS_ALPHABLENDENABLE = 27,
  RS_SPECULARENABLE = 29,
  RS_TEXTUREFACTOR = 60,
  RS_LIGHTING = 137,
  RS_AMBIENT = 139,
  RS_COLORVERTEX = 141,
  RS_COLORWRITEENABLE = 168,
};
enum {
  TSS_COLOROP = 1,
  TSS_COLORARG1 = 2,
  TSS_COLORARG2 = 3,
  TSS_ALPHAOP = 4,
  TSS_ALPHAARG1 = 5,
  TSS_ALPHAARG2 = 6,
  TSS_TEXCOORDINDEX = 11,
  TSS_TEXTURETRANSFORMFLAGS = 24,
};
enum { SS_ADDRESSU = 1, SS_ADDRESSV = 2, SS_MAGFILTER = 5, SS_MINFILTER = 6 };
// Sits in the high half of a texture-coordinate index, while the low half still names the
// coordinate set.
constexpr uint32_t kTciCameraSpacePosition = 0x20000;
constexpr float kCameraDistance = 1010.0f;  // the 2D plane y = 0 seen from the camera height

void Identity(float* m) {
  std::memset(m, 0, 16 * sizeof(float));
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// The device's numeric render-state values, indexed by value; a value past
// a table's end, or one the table does not name, takes its fallback.
template <typename T, size_t N>
T FromTable(const T (&table)[N], uint32_t v, T fallback) {
  return v < N ? table[v] : fallback;
}

BlendFactor Blend(uint32_t v) {
  using B = BlendFactor;
  // Value 0 reads as One, like the fallback. The pair 5 and 6 used for ordinary transparency gives
  // SrcAlpha and InvSrcAlpha.
  static constexpr B kTable[] = {B::One,          B::Zero,      B::One,          B::SrcColor,
                                 B::InvSrcColor,  B::SrcAlpha,  B::InvSrcAlpha,  B::DestAlpha,
                                 B::InvDestAlpha, B::DestColor, B::InvDestColor, B::SrcAlphaSat};
  return FromTable(kTable, v, B::One);
}

CompareFunc Compare(uint32_t v) {
  using C = CompareFunc;
  // The table ends at 7. Value 8, the device's "always", and whatever lies above it come from the
  // fallback.
  static constexpr C kTable[] = {C::Always,    C::Never,   C::Less,     C::Equal,
                                 C::LessEqual, C::Greater, C::NotEqual, C::GreaterEqual};
  return FromTable(kTable, v, C::Always);
}

StageOp Op(uint32_t v) {
  using O = StageOp;
  // Value 9 shares AddSigned with 8, while 0 and 11 read as Modulate, just like values past the
  // end.
  static constexpr O kTable[] = {O::Modulate,          O::Disable,           O::SelectArg1,      O::SelectArg2,
                                 O::Modulate,          O::Modulate2x,        O::Modulate4x,      O::Add,
                                 O::AddSigned,         O::AddSigned,         O::Subtract,        O::Modulate,
                                 O::BlendDiffuseAlpha, O::BlendTextureAlpha, O::BlendFactorAlpha};
  return FromTable(kTable, v, O::Modulate);
}

StageArg Arg(uint32_t v) {
  // Only the low four bits choose the source; modifier bits above them are dropped.
  switch (v & 0xF) {
    case 0:
      return StageArg::Diffuse;
    case 2:
      return StageArg::Texture;
    case 3:
      return StageArg::TFactor;
    default:
      return StageArg::Current;
  }
}

// Splits 0xAARRGGBB into red, green, blue, alpha order: 0x80FF0000 gives 1, 0, 0, 0.502.
void ColorOf(uint32_t argb, float* out) {
  out[0] = float((argb >> 16) & 0xFF) / 255.0f;
  out[1] = float((argb >> 8) & 0xFF) / 255.0f;
  out[2] = float(argb & 0xFF) / 255.0f;
  out[3] = float(argb >> 24) / 255.0f;
}

void CopyColor(const SColorValue& c, float* out) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

PrimitiveType Primitive(int type) {
  switch (type) {
    case PT_POINTLIST:
      return PrimitiveType::PointList;
    case PT_LINELIST:
      return PrimitiveType::LineList;
    case PT_LINESTRIP:
      return PrimitiveType::LineStrip;
    case PT_TRIANGLESTRIP:
      return PrimitiveType::TriangleStrip;
    case PT_TRIANGLEFAN:
      return PrimitiveType::TriangleFan;
    default:
      return PrimitiveType::TriangleList;
  }
}

// Vertices a primitive count needs; 0 for an unknown type.
int VertexCountFor(int type, int primitives) {
  if (primitives <= 0) return 0;
  switch (type) {
    case PT_POINTLIST:
      return primitives;
    case PT_LINELIST:
      return primitives * 2;
    case PT_LINESTRIP:
      return primitives + 1;
    case PT_TRIANGLELIST:
      return primitives * 3;
    case PT_TRIANGLESTRIP:
    case PT_TRIANGLEFAN:
      // Each triangle after the first adds one vertex, so 4 triangles take 6 vertices here but 12
      // as a list.
      return primitives + 2;
    default:
      return 0;
  }
}

// A named vertex layout. Its row in the table below is the declaration id, so reordering the rows
// changes the ids.
struct SDeclaration {
  const wchar_t* name;
  uint32_t fvf;
};
const SDeclaration kDeclarations[] = {
    {L"XYZDiffuseTex1", FVF_XYZ | FVF_DIFFUSE | FVF_TEX1},
    {L"XYZTex1", FVF_XYZ | FVF_TEX1},
    {L"XYZNormalTex1", FVF_XYZ | FVF_NORMAL | FVF_TEX1},
    {L"XYZNormal", FVF_XYZ | FVF_NORMAL},
    {L"XYZDiffuse", FVF_XYZ | FVF_DIFFUSE},
    {L"XYZ", FVF_XYZ},
    {L"XYZNormalDiffuseTex1", FVF_XYZ | FVF_NORMAL | FVF_DIFFUSE | FVF_TEX1},
};

bool SameNoCase(const std::wstring& a, const wchar_t* b) { return platform::EqualsNoCase(a, b); }

// Key under which a file texture is shared. Backslashes become slashes and case is folded, so two
// spellings of one path find the same record; a folded character from 0x80 up is written as # and
// its decimal code.
std::string KeyOf(const std::wstring& name) {
  std::string key;
  for (wchar_t c : name) {
    wchar_t l = platform::FoldCase(c == L'\\' ? L'/' : c);
    if (l < 0x80) {
      key += char(l);
    } else {
      // Enough to keep different names apart.
      key += '#';
      key += std::to_string(unsigned(l));
    }
  }
  return key;
}

// Converts "count" vertices of a flexible vertex format into device vertices.
void Convert(uint32_t fvf, const uint8_t* src, int stride, int count, Vertex* out) {
  // The fields follow one another in this order and absent ones take no bytes: position, colour
  // and one texture pair make 12 + 4 + 8 = 24 bytes, and a normal would sit between position and
  // colour.
  const bool pos = fvf & FVF_XYZ, normal = fvf & FVF_NORMAL, diffuse = fvf & FVF_DIFFUSE, tex = fvf & FVF_TEX1;
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = src + size_t(i) * size_t(stride);
    Vertex& v = out[i];
    if (pos) {
      // Copied with memcpy because a row in the caller's buffer need not be aligned for float
      // access.
      std::memcpy(v.pos, p, 12);
      p += 12;
    }
    if (normal) {
      std::memcpy(v.normal, p, 12);
      p += 12;
    }
    if (diffuse) {
      std::memcpy(&v.color, p, 4);
      p += 4;
    } else {
      // Opaque white, so that modulating with it changes nothing.
      v.color = 0xFFFFFFFF;
    }
    if (tex) std::memcpy(v.uv, p, 8);
  }
}

// ARGB from a colour's 0..1 channels, its alpha scaled by "alpha".
uint32_t PackArgb(const SColorValue& c, float alpha = 1.0f) {
  // Clamping keeps a channel from spilling into its neighbour, and adding 0.5 rounds to nearest:
  // 0.5 gives 127.5 + 0.5 = 128.
  auto byte = [](float f) { return uint32_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return (byte(c.a * alpha) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

// The four corners of a sprite or quad call (a strip), centred on rect[0..1]
// with the size rect[2..3], its picture's corners from uv, in the call's colour.
void QuadOf(const SDrawCall& call, Vertex q[4]) {
  // A rect of 10, 20, 4, 2 spans x from 8 to 12 and z from 19 to 21.
  const float x0 = call.rect[0] - call.rect[2] * 0.5f, x1 = call.rect[0] + call.rect[2] * 0.5f;
  const float z0 = call.rect[1] - call.rect[3] * 0.5f, z1 = call.rect[1] + call.rect[3] * 0.5f;
  const float xs[4] = {x0, x1, x0, x1}, zs[4] = {z0, z0, z1, z1};
  const float us[4] = {call.uv[0], call.uv[2], call.uv[0], call.uv[2]};
  // v runs against z: the lower edge takes uv[3] and the upper edge uv[1], since z points up on
  // the screen while picture rows count downwards.
  const float vs[4] = {call.uv[3], call.uv[3], call.uv[1], call.uv[1]};
  const uint32_t c = PackArgb(call.color, call.alpha);
  for (int i = 0; i < 4; ++i) {
    q[i].pos[0] = xs[i];
    q[i].pos[2] = zs[i];
    q[i].uv[0] = us[i];
    q[i].uv[1] = vs[i];
    q[i].color = c;
  }
}

}  // namespace

// --- CTexture ------------------------------------------------------------------

bool CTexture::Load() {
  // A CTexture holds an id, and the record behind it lives in the active system. Without a system,
  // or with id 0, the calls that need the record report false or 0.
  CRenderSystem* r = CRenderSystem::Active();
  return r && mId && r->TextureLoad(mId);
}
void CTexture::UnLoad() {
  if (CRenderSystem* r = CRenderSystem::Active(); r && mId) r->TextureUnLoad(mId);
}
void CTexture::Release() {
  if (CRenderSystem* r = CRenderSystem::Active(); r && mId) r->ReleaseTexture(*this);
  // Cleared even when no system is left that could drop the reference.
  mId = 0;
}
bool CTexture::IsLoaded() const {
  CRenderSystem* r = CRenderSystem::Active();
  return r && mId && r->TextureIsLoaded(mId);
}
int CTexture::GetWidth() const {
  CRenderSystem* r = CRenderSystem::Active();
  return r && mId ? r->TextureWidth(mId) : 0;
}
int CTexture::GetHeight() const {
  CRenderSystem* r = CRenderSystem::Active();
  return r && mId ? r->TextureHeight(mId) : 0;
}
// Locked pixels have four bytes in this layout for file textures as well as created ones, so one
// format answers for both.
int CTexture::GetFormat() const { return mId ? FMT_A8R8G8B8 : 0; }
bool CTexture::LockRect(int level, SLockedRect& out, int) {
  CRenderSystem* r = CRenderSystem::Active();
  // Reset first, so that a failed lock does not leave the caller with an old pointer.
  out = SLockedRect{};
  return r && mId && level == 0 && r->TextureLock(mId, out);
}
bool CTexture::UnlockRect(int level) {
  CRenderSystem* r = CRenderSystem::Active();
  return r && mId && level == 0 && r->TextureUnlock(mId);
}

// --- CAddapterInfo -----------------------------------------------------------------

void CAddapterInfo::ReleaseMode(SDisplayModeI*& modes) {
  // The list comes from FindMode, which allocates it with new. Clearing the caller's pointer turns
  // a second release into a no-op.
  delete modes;
  modes = nullptr;
}

// --- device --------------------------------------------------------------------

CRenderSystem::CRenderSystem() {
  Identity(mWorld);
  Identity(mView);
  Identity(mProj);
  Identity(mTex[0]);
  Identity(mTex[1]);
  ResetStates();
  mFonts = std::make_unique<CFontManager>(this);
  gActive = this;
}

CRenderSystem::~CRenderSystem() {
  Release();
  if (gActive == this) gActive = nullptr;
}

CRenderSystem* CRenderSystem::Active() { return gActive; }

void CRenderSystem::EnsureDevice() {
  // Runs before device calls, because the window can close between two of them. A window's device
  // is checked here each time, while the own recording device stays in use until Init switches to
  // a window.
  if (mDevice && mDevice != mOwnDevice.get()) {
    // The backend's device goes with its window: when the window closed
    // first, its textures are gone and drawing falls back to recording.
    kest::backend::IBackend& b = kest::backend::GetBackend();
    if (!b.HasWindow() || b.Render() != mDevice) {
      // These handles died with the device. Zero makes TextureLoad upload again and makes draws go
      // without the texture instead of using a dead handle.
      for (auto& [id, rec] : mTextures) rec.device = 0;
      mDevice = nullptr;
    }
  }
  if (mDevice) return;
  kest::backend::IBackend& backend = kest::backend::GetBackend();
  kest::backend::IRenderDevice* dev = backend.HasWindow() ? backend.Render() : nullptr;
  if (!dev) {
    // Created once and kept, so that later fallbacks use the same recording device.
    if (!mOwnDevice) mOwnDevice = kest::backend::CreateRecordingRenderDevice();
    dev = mOwnDevice.get();
  }
  mDevice = dev;
  // Only a device that is not ready is initialised, with at least 1 x 1 because the parameters may
  // not be set yet.
  if (!mDevice->IsReady()) mDevice->Init(std::max(1, mParams.width), std::max(1, mParams.height));
}

// Picks the device and the size, moves existing textures over and resets sizes and states. The
// real window size wins over the requested one. Returns RS_FAIL when the device cannot be
// initialised.
long CRenderSystem::Init(void*, const SDevInitParams& params) {
  mParams = params;
  kest::backend::IBackend& backend = kest::backend::GetBackend();
  kest::backend::IRenderDevice* want = backend.HasWindow() ? backend.Render() : nullptr;
  int w = params.width, h = params.height;
  if (backend.HasWindow()) backend.GetWindowSize(w, h);
  // A window that reports no size falls back to the requested one, raised to at least 1 x 1.
  if (w <= 0 || h <= 0) {
    w = std::max(1, params.width);
    h = std::max(1, params.height);
  }
  // Remembered because a texture has to be deleted on the device that created it.
  kest::backend::IRenderDevice* old = mDevice;
  if (want && want != mDevice) {
    mDevice = want;
  } else if (!mDevice) {
    EnsureDevice();
  }
  if (!mDevice->Init(w, h)) {
    KEST_LOG_ERROR(L"Render device %i x %i", w, h);
    return RS_FAIL;
  }
  if (old && old != mDevice) {
    // Textures made before the window existed live on the old device: move them.
    for (auto& [id, rec] : mTextures) {
      // A record without a handle was never uploaded or has been unloaded, and it stays that way.
      if (!rec.device) continue;
      old->DeleteTexture(rec.device);
      rec.device = 0;
      TextureLoad(id);
    }
  }
  mDevice->SetViewport(0, 0, w, h);
  mParams.width = w;
  mParams.height = h;
  // Has to come before UpdateWideKoef, which compares the mode with the desktop size read here.
  UpdateSizeDesktop(0);
  UpdateWideKoef();
  ResetStates();
  mInit = true;
  mDeviceLost = false;
  // Scene objects draw through the hook once a real device draws; headless,
  // their calls stay recorded for the tests that read them.
  if (mDevice != mOwnDevice.get()) {
    // The lambda captures this, so Release has to remove the hook before the object goes away.
    SetDrawHook([this](const SDrawCall& call) { DrawCall(call); });
    mHookInstalled = true;
  }
  return RS_OK;
}

long CRenderSystem::ReInit(void* window, const SDevInitParams& params, int) {
  kest::backend::IBackend& backend = kest::backend::GetBackend();
  int w = params.width, h = params.height;
  if (backend.HasWindow()) backend.GetWindowSize(w, h);
  // A device that is ready is only resized, which keeps textures and states. Otherwise the full
  // Init below runs.
  if (mDevice && mDevice->IsReady() && w > 0 && h > 0) {
    mDevice->Resize(w, h);
    mDevice->SetViewport(0, 0, w, h);
    mParams = params;
    mParams.width = w;
    mParams.height = h;
    UpdateWideKoef();
    mInit = true;
    return RS_OK;
  }
  return Init(window, params);
}

void CRenderSystem::Release() {
  // The hook goes first, so that no scene call arrives during the teardown. Textures and fonts
  // follow while a device is still there to delete from, and the device itself comes last.
  if (mHookInstalled) {
    SetDrawHook(nullptr);
    mHookInstalled = false;
  }
  for (auto& [name, tex] : mMeshTextures) ReleaseTexture(tex);
  mMeshTextures.clear();
  mFonts->Release();
  // Finds out whether the window's device still exists. If it is gone, the handles are zeroed and
  // the loop below has nothing to delete.
  if (mDevice) EnsureDevice();
  if (mDevice)
    for (auto& [id, rec] : mTextures)
      if (rec.device) mDevice->DeleteTexture(rec.device);
  mTextures.clear();
  mTextureByName.clear();
  if (mOwnDevice) mOwnDevice->Release();
  // Not owned through this pointer: it refers to the backend's device or to the one in mOwnDevice.
  mDevice = nullptr;
  mInit = false;
}

long CRenderSystem::TestCooperativeLevel() {
  if (mDeviceLost) return RS_DEVICE_LOST;
  return mInit ? RS_OK : RS_FAIL;
}

long CRenderSystem::Clear() { return Clear(0xFF000000); }

long CRenderSystem::Clear(uint32_t argb) {
  if (!mInit) return RS_FAIL;
  EnsureDevice();
  mDevice->Clear(true, true, argb, 1.0f);
  return RS_OK;
}

long CRenderSystem::Begin() {
  if (!mInit || mDeviceLost) return RS_FAIL;
  EnsureDevice();
  mDevice->BeginFrame();
  mInFrame = true;
  // Counts the draws sent since Begin; Submit raises it.
  mFrameDraws = 0;
  return RS_OK;
}

long CRenderSystem::End() {
  if (!mInit) return RS_FAIL;
  EnsureDevice();
  mDevice->EndFrame();
  mInFrame = false;
  std::vector<std::string> shots;
  // Swapped out of the member, so that each request is served once.
  shots.swap(mPendingShots);
  // Taken after EndFrame, when the picture is complete, and before Present hands it to the window.
  for (const std::string& shot : shots) SaveScreenshot(shot);
  kest::backend::GetBackend().Present();
  return RS_OK;
}

bool CRenderSystem::SaveScreenshot(const std::string& pngFile) {
  EnsureDevice();
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!mDevice->ReadPixels(w, h, rgba) || w <= 0 || h <= 0) {
    KEST_LOG_ERROR(L"Screenshot %hs: no picture", pngFile.c_str());
    return false;
  }
  if (!WritePngFile(pngFile, w, h, rgba.data())) {
    KEST_LOG_ERROR(L"Screenshot %hs: cannot write", pngFile.c_str());
    return false;
  }
  return true;
}

bool WritePngFile(const std::string& file, int width, int height, const uint8_t* rgba) {
  if (!rgba || width <= 0 || height <= 0) return false;
  // Four channels with tightly packed rows, so the row step is width * 4 bytes.
  return stbi_write_png(file.c_str(), width, height, 4, rgba, width * 4) != 0;
}

// --- modes and sizes ---------------------------------------------------------------

SDisplayModeI* CRenderSystem::FindMode(const SFindModeParams& params) {
  // The caller owns the list and frees it with CAddapterInfo::ReleaseMode. When no mode fits, it
  // is empty and not null.
  auto* list = new SDisplayModeI;
  for (const kest::backend::DisplayMode& m : kest::backend::GetBackend().GetDisplayModes()) {
    if (m.bitsPerPixel != params.bitsPerPixel || m.width < params.minWidth || m.height < params.minHeight) continue;
    // One entry per size gathers its refresh rates: 800 x 600 at 60 and at 75 Hz becomes one entry
    // with two rates, and a rate reported twice is stored once.
    auto it = std::find_if(list->modes.begin(), list->modes.end(),
                           [&](const SDisplayModeEntry& e) { return e.width == m.width && e.height == m.height; });
    if (it == list->modes.end()) {
      list->modes.push_back(SDisplayModeEntry{m.width, m.height, {}});
      it = list->modes.end() - 1;
    }
    if (std::find(it->refreshRates.begin(), it->refreshRates.end(), m.refreshRate) == it->refreshRates.end())
      it->refreshRates.push_back(m.refreshRate);
  }
  for (SDisplayModeEntry& e : list->modes) std::sort(e.refreshRates.begin(), e.refreshRates.end());
  std::sort(list->modes.begin(), list->modes.end(), [](const SDisplayModeEntry& a, const SDisplayModeEntry& b) {
    // Sorted by width and then by height, so 1280 x 720 comes before 1280 x 1024.
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  return list;
}

void CRenderSystem::UpdateSizeDesktop(int rotated) {
  // A rotation swaps the known size instead of asking the backend again, so each such call turns
  // it once more.
  if (rotated) {
    std::swap(mDesktopW, mDesktopH);
    return;
  }
  kest::backend::DisplayMode d = kest::backend::GetBackend().GetDesktopMode();
  mDesktopW = d.width;
  mDesktopH = d.height;
}

void CRenderSystem::GetDesktopSize(int& width, int& height) const {
  width = mDesktopW;
  height = mDesktopH;
}

void CRenderSystem::SetSizeGraphicsInfo(float width, float height) {
  if (width > 0 && height > 0) {
    mDesignW = width;
    mDesignH = height;
  }
}

void CRenderSystem::Set2DSizeInfo(float width, float height) {
  if (width > 0 && height > 0) {
    m2DW = width;
    m2DH = height;
  }
}

void CRenderSystem::Set2DOrthoInfo(float width, float height) {
  // Get2DProjection divides by these values, so sizes of zero or less are ignored and the old ones
  // stay.
  if (width > 0 && height > 0) {
    mOrthoW = width;
    mOrthoH = height;
  }
}

void CRenderSystem::UpdateWideKoef() {
  // In full screen the monitor stretches a mode whose shape differs from the
  // desktop's; the factors undo that stretch so circles stay round.
  mWideX = mWideY = 1.0f;
  // In a window, or while a size is unknown, both factors stay at 1.
  if (!mParams.fullScreen || mDesktopW <= 0 || mDesktopH <= 0 || mParams.width <= 0 || mParams.height <= 0) return;
  float mode = float(mParams.width) / float(mParams.height);
  float desk = float(mDesktopW) / float(mDesktopH);
  // At most one factor differs from 1. A 1024 x 768 mode on a 1920 x 1080 desktop gives 1.333 /
  // 1.778 = 0.75 for mWideX.
  if (mode < desk)
    mWideX = mode / desk;
  else if (mode > desk)
    mWideY = desk / mode;
}

// The angle in radians that the 2D width fills when seen from the camera height: a width of 2020
// gives 2 * atan(1010 / 1010), which is 90 degrees.
float CRenderSystem::GetFovX() const { return 2.0f * std::atan((m2DW * 0.5f) / kCameraDistance); }
float CRenderSystem::GetFovY() const { return 2.0f * std::atan((m2DH * 0.5f) / kCameraDistance); }

// --- transforms ------------------------------------------------------------------

void CRenderSystem::SetTransform(int state, const float* m) {
  if (!m) return;
  float* dst = nullptr;
  switch (state) {
    case TS_WORLD:
      dst = mWorld;
      break;
    case TS_VIEW:
      dst = mView;
      break;
    case TS_PROJECTION:
      dst = mProj;
      break;
    case TS_TEXTURE0:
      dst = mTex[0];
      break;
    case TS_TEXTURE1:
      dst = mTex[1];
      break;
    // States other than the five above are ignored, while GetTransform answers them with the
    // identity.
    default:
      return;
  }
  std::memcpy(dst, m, 16 * sizeof(float));
}

void CRenderSystem::GetTransform(int state, float* m) const {
  const float* src = nullptr;
  switch (state) {
    case TS_WORLD:
      src = mWorld;
      break;
    case TS_VIEW:
      src = mView;
      break;
    case TS_PROJECTION:
      src = mProj;
      break;
    case TS_TEXTURE0:
      src = mTex[0];
      break;
    case TS_TEXTURE1:
      src = mTex[1];
      break;
    default:
      Identity(m);
      return;
  }
  std::memcpy(m, src, 16 * sizeof(float));
}

void CRenderSystem::SetTransformIdentity() { Identity(mWorld); }

void CRenderSystem::Get2DView(float* m) const {
  // From (0, 1010, 0) looking down -y with z up: x stays x, z becomes the
  // screen's up, depth grows downwards.
  std::memset(m, 0, 16 * sizeof(float));
  // A point (x, y, z) becomes (x, z, 1010 - y), so the plane y = 0 lies at depth 1010 and a
  // greater y is nearer to the camera.
  m[0] = 1.0f;
  m[6] = -1.0f;
  m[9] = 1.0f;
  m[14] = kCameraDistance;
  m[15] = 1.0f;
}

void CRenderSystem::Get2DProjection(float* m) const {
  const float zn = 0.1f, zf = 1110.0f;
  std::memset(m, 0, 16 * sizeof(float));
  // An orthographic projection: x from -mOrthoW / 2 to mOrthoW / 2 fills -1 to 1, and depth 0.1 to
  // 1110 fills 0 to 1. The plane y = 0 ends up at 1009.9 / 1109.9, about 0.91.
  m[0] = 2.0f / mOrthoW;
  m[5] = 2.0f / mOrthoH;
  m[10] = 1.0f / (zf - zn);
  m[14] = -zn / (zf - zn);
  m[15] = 1.0f;
}

void CRenderSystem::SetTransformIdentityWorld2D() {
  Identity(mWorld);
  Get2DView(mView);
  Get2DProjection(mProj);
}

void CRenderSystem::SetTransform3DWorld2D(const float* m, int use2D) {
  // A null matrix keeps the current world transform, and without use2D the view and projection
  // stay as they are.
  if (m) std::memcpy(mWorld, m, 16 * sizeof(float));
  if (use2D) {
    Get2DView(mView);
    Get2DProjection(mProj);
  }
}

// --- states --------------------------------------------------------------------

void CRenderSystem::ResetStates() {
  // Zeroed first, so that states not listed below read as 0. Among the start values, blend factors
  // 2 and 1 mean One and Zero, cull mode 3 is counter-clockwise, depth function 4 is less-or-equal
  // and alpha function 8 passes everything.
  std::memset(mRS, 0, sizeof mRS);
  std::memset(mTSS, 0, sizeof mTSS);
  std::memset(mSS, 0, sizeof mSS);
  mRS[RS_ZENABLE] = 1;
  mRS[RS_ZWRITEENABLE] = 1;
  mRS[RS_ALPHATESTENABLE] = 0;
  mRS[RS_SRCBLEND] = 2;
  mRS[RS_DESTBLEND] = 1;
  mRS[RS_CULLMODE] = 3;
  mRS[RS_ZFUNC] = 4;
  mRS[RS_ALPHAREF] = 0;
  mRS[RS_ALPHAFUNC] = 8;
  mRS[RS_ALPHABLENDENABLE] = 0;
  mRS[RS_SPECULARENABLE] = 0;
  mRS[RS_TEXTUREFACTOR] = 0xFFFFFFFF;
  mRS[RS_LIGHTING] = 1;
  mRS[RS_AMBIENT] = 0;
  mRS[RS_COLORVERTEX] = 1;
  mRS[RS_COLORWRITEENABLE] = 0xF;
  for (int s = 0; s < 2; ++s) {
    // Stage 0 multiplies the texture with the current colour but takes its alpha from the texture
    // alone; stage 1 is off.
    mTSS[s][TSS_COLOROP] = s == 0 ? 4 : 1;
    mTSS[s][TSS_COLORARG1] = 2;
    mTSS[s][TSS_COLORARG2] = 1;
    mTSS[s][TSS_ALPHAOP] = s == 0 ? 2 : 1;
    mTSS[s][TSS_ALPHAARG1] = 2;
    mTSS[s][TSS_ALPHAARG2] = 1;
    mTSS[s][TSS_TEXCOORDINDEX] = uint32_t(s);
    mTSS[s][TSS_TEXTURETRANSFORMFLAGS] = 0;
    // Address mode 1 repeats the picture and filter 2 is linear. BuildDrawState looks for address
    // mode 3 to clamp and filter 1 to sample points.
    mSS[s][SS_ADDRESSU] = 1;
    mSS[s][SS_ADDRESSV] = 1;
    mSS[s][SS_MAGFILTER] = 2;
    mSS[s][SS_MINFILTER] = 2;
    mStageTex[s] = 0;
  }
  mMaterial = SMaterial{};
  mMaterial.Diffuse = SColorValue{1, 1, 1, 1};
  mLightOn = false;
}

void CRenderSystem::SetRenderState(int state, uint32_t value) {
  // The range check matters because the XML settings accept plain numbers, which arrive here
  // unchecked and would otherwise write past the array.
  if (state >= 0 && state < kRenderStates) mRS[state] = value;
}

uint32_t CRenderSystem::GetRenderState(int state) const { return state >= 0 && state < kRenderStates ? mRS[state] : 0; }

void CRenderSystem::SetTextureStageState(int stage, int state, uint32_t value) {
  if (stage >= 0 && stage < 2 && state >= 0 && state < kStageStates) mTSS[stage][state] = value;
}

uint32_t CRenderSystem::GetTextureStageState(int stage, int state) const {
  return stage >= 0 && stage < 2 && state >= 0 && state < kStageStates ? mTSS[stage][state] : 0;
}

void CRenderSystem::SetSamplerState(int stage, int state, uint32_t value) {
  if (stage >= 0 && stage < 2 && state >= 0 && state < kSamplerStates) mSS[stage][state] = value;
}

uint32_t CRenderSystem::GetSamplerState(int stage, int state) const {
  return stage >= 0 && stage < 2 && state >= 0 && state < kSamplerStates ? mSS[stage][state] : 0;
}

void CRenderSystem::SetZEnable(int on) { mRS[RS_ZENABLE] = on ? 1u : 0u; }
int CRenderSystem::GetZEnable() const { return GetRenderState(RS_ZENABLE) ? 1 : 0; }
void CRenderSystem::SetBlendEnable(int on) { mRS[RS_ALPHABLENDENABLE] = on ? 1u : 0u; }
int CRenderSystem::GetBlendEnable() const { return GetRenderState(RS_ALPHABLENDENABLE) ? 1 : 0; }
void CRenderSystem::SetMaterial(const SMaterial& material) { mMaterial = material; }

void CRenderSystem::SetLight(int index, const SLight& light) {
  // A single light is modelled, so other indexes are ignored here and in LightEnable.
  if (index == 0) mLight = light;
}

void CRenderSystem::LightEnable(int index, int on) {
  if (index == 0) mLightOn = on != 0;
}

void CRenderSystem::SetTexture(int stage, const CTexture* texture) {
  if (stage < 0 || stage > 1) return;
  // Stores the id and not the pointer, so the caller's CTexture may be a temporary as long as the
  // record behind it stays.
  mStageTex[stage] = texture ? texture->Id() : 0;
}

// Translates the stored numbers into the backend's terms at the moment of a draw. vertexHasColor
// tells whether the vertices bring a colour of their own.
void CRenderSystem::BuildDrawState(DrawState& s, bool vertexHasColor) const {
  std::memcpy(s.world, mWorld, sizeof mWorld);
  std::memcpy(s.view, mView, sizeof mView);
  std::memcpy(s.proj, mProj, sizeof mProj);
  s.blend = GetRenderState(RS_ALPHABLENDENABLE) != 0;
  s.srcBlend = Blend(GetRenderState(RS_SRCBLEND));
  s.destBlend = Blend(GetRenderState(RS_DESTBLEND));
  s.alphaTest = GetRenderState(RS_ALPHATESTENABLE) != 0;
  s.alphaFunc = Compare(GetRenderState(RS_ALPHAFUNC));
  // Only the low byte counts: 128 becomes 0.502.
  s.alphaRef = float(GetRenderState(RS_ALPHAREF) & 0xFF) / 255.0f;
  s.depthTest = GetRenderState(RS_ZENABLE) != 0;
  s.depthWrite = GetRenderState(RS_ZWRITEENABLE) != 0;
  s.depthFunc = Compare(GetRenderState(RS_ZFUNC));
  uint32_t cull = GetRenderState(RS_CULLMODE);
  s.cull = cull == 1 ? CullMode::None : (cull == 2 ? CullMode::Clockwise : CullMode::CounterClockwise);
  // The four channel bits are reduced to on or off, so one set bit is enough to switch colour
  // output on.
  s.colorWrite = (GetRenderState(RS_COLORWRITEENABLE) & 0xF) != 0;
  s.lighting = GetRenderState(RS_LIGHTING) != 0;
  CopyColor(mMaterial.Diffuse, s.materialDiffuse);
  CopyColor(mMaterial.Ambient, s.materialAmbient);
  CopyColor(mMaterial.Emissive, s.materialEmissive);
  ColorOf(GetRenderState(RS_AMBIENT), s.ambient);
  s.lightOn = mLightOn;
  CopyColor(mLight.Diffuse, s.lightDiffuse);
  CopyColor(mLight.Ambient, s.lightAmbient);
  s.lightDir[0] = mLight.Direction.x;
  s.lightDir[1] = mLight.Direction.y;
  s.lightDir[2] = mLight.Direction.z;
  s.vertexHasColor = vertexHasColor && GetRenderState(RS_COLORVERTEX) != 0;
  // COLORVERTEX matters only under lighting; an unlit draw uses the vertex colour whatever that
  // state says.
  if (!s.lighting) s.vertexHasColor = vertexHasColor;
  s.textureFactor = GetRenderState(RS_TEXTUREFACTOR);
  for (int i = 0; i < 2; ++i) {
    kest::backend::StageState& st = s.stage[i];
    st.colorOp = Op(GetTextureStageState(i, TSS_COLOROP));
    st.colorArg1 = Arg(GetTextureStageState(i, TSS_COLORARG1));
    st.colorArg2 = Arg(GetTextureStageState(i, TSS_COLORARG2));
    st.alphaOp = Op(GetTextureStageState(i, TSS_ALPHAOP));
    st.alphaArg1 = Arg(GetTextureStageState(i, TSS_ALPHAARG1));
    st.alphaArg2 = Arg(GetTextureStageState(i, TSS_ALPHAARG2));
    uint32_t tci = GetTextureStageState(i, TSS_TEXCOORDINDEX);
    // An index of 0x20001 splits into coordinate set 1 here and the camera-space source on the
    // next line.
    st.texCoordIndex = int(tci & 0xFFFF);
    st.texCoordCameraPos = (tci & 0xFFFF0000u) == kTciCameraSpacePosition;
    uint32_t flags = GetTextureStageState(i, TSS_TEXTURETRANSFORMFLAGS) & 0xFF;
    // Counts 2 to 4 switch the texture matrix on; other values give 0.
    st.transformCount = flags >= 2 && flags <= 4 ? int(flags) : 0;
    std::memcpy(st.texMatrix, mTex[i], sizeof mTex[i]);
    st.clampU = GetSamplerState(i, SS_ADDRESSU) == 3;
    st.clampV = GetSamplerState(i, SS_ADDRESSV) == 3;
    st.linear = GetSamplerState(i, SS_MAGFILTER) != 1;
    // A texture without a device handle yields 0, because drawing does not load it on demand.
    st.texture = DeviceTexture(mStageTex[i]);
  }
  // A disabled first stage ends the cascade.
  if (s.stage[0].colorOp == StageOp::Disable) s.stage[1].colorOp = StageOp::Disable;
}

long CRenderSystem::BindRenderSeting(int id, int states, int, int stages) {
  const SRenderSeting* seting = mSetings.Get(id);
  if (!seting) return RS_FAIL;
  // The two flags select the render states and the stage and sampler states separately. Nothing is
  // put back here, so a caller that needs the old values brackets the draw with SaveState and
  // RestoreState.
  if (states)
    for (const auto& [state, value] : seting->renderStates) SetRenderState(state, value);
  if (stages) {
    for (const auto& [stage, sv] : seting->stageStates) SetTextureStageState(stage, sv.first, sv.second);
    for (const auto& [stage, sv] : seting->samplerStates) SetSamplerState(stage, sv.first, sv.second);
  }
  return RS_OK;
}

// --- textures --------------------------------------------------------------------

bool CRenderSystem::DecodeFile(const std::wstring& name, std::vector<uint8_t>& rgba, int& w, int& h) const {
  std::vector<uint8_t> bytes;
  if (!qvxfile::ReadDataFile(name, bytes, qvxfile::FT_TEXTURE)) return false;
  int n = 0;
  // The decoder takes the length as an int, so larger files are refused before the cast.
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return false;
  // Asking for four channels gives RGBA whatever the file itself contains.
  stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
  if (!px) {
    KEST_LOG_ERROR(L"Texture %s: %hs", name.c_str(), stbi_failure_reason());
    return false;
  }
  // Copied into the vector so that the decoder's own buffer can be freed at once.
  rgba.assign(px, px + size_t(w) * size_t(h) * 4);
  stbi_image_free(px);
  return true;
}

unsigned CRenderSystem::Upload(STextureRec& rec, const uint8_t* rgba) {
  // Has to run before rec.device is looked at, since it may zero the handles of a window that has
  // closed. The record's width and height must already describe the pixels passed in.
  EnsureDevice();
  if (rec.device) mDevice->DeleteTexture(rec.device);
  rec.device = mDevice->CreateTexture(rec.width, rec.height, rgba);
  return rec.device;
}

long CRenderSystem::LoadTextureImpl(const std::wstring& name, CTexture& texture, int createNow, bool real) {
  // Loads under one shared record per file: a second load of the same name raises refs and returns
  // the same id, so each successful load needs its own release. The texture is empty after a
  // failure.
  texture.SetId(0);
  if (name.empty()) {
    KEST_LOG_ERROR(L"Load texture: no name");
    return RS_FAIL;
  }
  std::string key = KeyOf(name);
  auto shared = mTextureByName.find(key);
  if (shared != mTextureByName.end()) {
    STextureRec& rec = mTextures[shared->second];
    ++rec.refs;
    texture.SetId(shared->second);
    // The shared record may have no handle, after a load without createNow or after an unload.
    if (createNow) TextureLoad(shared->second);
    if (real) {
      texture.mRealWidth = rec.realWidth;
      texture.mRealHeight = rec.realHeight;
    }
    return RS_OK;
  }
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!DecodeFile(name, rgba, w, h)) {
    KEST_LOG_ERROR(L"Load texture %s", name.c_str());
    return RS_FAIL;
  }
  unsigned id = mNextTexture++;
  STextureRec& rec = mTextures[id];
  rec.name = name;
  rec.key = key;
  rec.width = w;
  rec.height = h;
  rec.realWidth = w;
  rec.realHeight = h;
  rec.refs = 1;
  // Without createNow the file is still decoded, which proves it readable and gives the size, but
  // its pixels are dropped until TextureLoad reads them again.
  if (createNow) Upload(rec, rgba.data());
  mTextureByName[key] = id;
  texture.SetId(id);
  if (real) {
    texture.mRealWidth = w;
    texture.mRealHeight = h;
  }
  return RS_OK;
}

long CRenderSystem::LoadTexture(const std::wstring& name, CTexture& texture, int createNow, int) {
  return LoadTextureImpl(name, texture, createNow, false);
}

long CRenderSystem::LoadTextureReal(const std::wstring& name, CTexture& texture, int createNow, int) {
  return LoadTextureImpl(name, texture, createNow, true);
}

bool CRenderSystem::GetTextureRealSize(const CTexture& texture, int& width, int& height) const {
  auto it = mTextures.find(texture.Id());
  if (it == mTextures.end()) {
    width = height = 0;
    return false;
  }
  width = it->second.realWidth;
  height = it->second.realHeight;
  return true;
}

long CRenderSystem::CreateTexture(int width, int height, int, int, int format, int, CTexture& texture) {
  texture.SetId(0);
  // The format check keeps created textures at four bytes per pixel, which the pitch in
  // TextureLock depends on.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
      (format != FMT_A8R8G8B8 && format != FMT_X8R8G8B8)) {
    KEST_LOG_ERROR(L"Create texture %i x %i format %i", width, height, format);
    return RS_FAIL;
  }
  unsigned id = mNextTexture++;
  STextureRec& rec = mTextures[id];
  rec.width = rec.realWidth = width;
  rec.height = rec.realHeight = height;
  rec.refs = 1;
  rec.pixels.assign(size_t(width) * height * 4, 0);
  // The kept pixels are in BGRA order while the device takes RGBA. All zero looks the same in
  // both, so no swap is needed here.
  Upload(rec, rec.pixels.data());
  texture.SetId(id);
  return RS_OK;
}

long CRenderSystem::CreateTextureRGBA(int width, int height, const uint8_t* rgba, CTexture& texture) {
  texture.SetId(0);
  if (width <= 0 || height <= 0 || !rgba) return RS_FAIL;
  unsigned id = mNextTexture++;
  STextureRec& rec = mTextures[id];
  rec.width = rec.realWidth = width;
  rec.height = rec.realHeight = height;
  rec.refs = 1;
  // Neither a name nor a pixel copy is kept, so TextureLoad cannot bring this texture back; the
  // caller supplies the data again through UpdateTextureRGBA.
  Upload(rec, rgba);
  texture.SetId(id);
  return RS_OK;
}

bool CRenderSystem::UpdateTextureRGBA(const CTexture& texture, int width, int height, const uint8_t* rgba) {
  auto it = mTextures.find(texture.Id());
  if (it == mTextures.end() || !rgba) return false;
  it->second.width = it->second.realWidth = width;
  it->second.height = it->second.realHeight = height;
  EnsureDevice();
  // EnsureDevice may just have zeroed the handle, in which case the texture is uploaded anew
  // instead of updated.
  if (!it->second.device) return Upload(it->second, rgba) != 0;
  return mDevice->UpdateTexture(it->second.device, width, height, rgba);
}

void CRenderSystem::ReleaseTexture(CTexture& texture) {
  // The record is looked up before the id is cleared, as the id is the only way to it.
  auto it = mTextures.find(texture.Id());
  texture.SetId(0);
  if (it == mTextures.end()) return;
  // Other holders still use the record, so only the last release goes on to free it.
  if (--it->second.refs > 0) return;
  // Checks an existing device but does not create one just to delete from it.
  if (mDevice) EnsureDevice();
  if (it->second.device && mDevice) mDevice->DeleteTexture(it->second.device);
  if (!it->second.key.empty()) mTextureByName.erase(it->second.key);
  // A stage must not keep the id of a record that is about to go.
  for (unsigned& t : mStageTex)
    if (t == it->first) t = 0;
  // Comes last, because the steps above read the key and the id through this iterator.
  mTextures.erase(it);
}

void CRenderSystem::ReLoadTexturesLanguage() {
  // A language switch changes the search folders: read every file texture again.
  for (auto& [id, rec] : mTextures) {
    // Created textures have no file to read, and a texture without a handle picks up the new file
    // when it is next loaded.
    if (rec.name.empty() || !rec.device) continue;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // A file that cannot be read from the new folders leaves the old picture in place.
    if (!DecodeFile(rec.name, rgba, w, h)) continue;
    rec.width = rec.realWidth = w;
    rec.height = rec.realHeight = h;
    Upload(rec, rgba.data());
  }
}

bool CRenderSystem::TextureLoad(unsigned id) {
  auto it = mTextures.find(id);
  if (it == mTextures.end()) return false;
  STextureRec& rec = it->second;
  // A record with a handle is ready. Otherwise the pixels come from the kept copy of a created
  // texture or from the file.
  if (rec.device) return true;
  if (!rec.pixels.empty() && rec.name.empty()) {
    std::vector<uint8_t> rgba(rec.pixels.size());
    // Swaps bytes 0 and 2 of each pixel, from the BGRA order of a locked surface to the RGBA order
    // the device takes.
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = rec.pixels[i + 2];
      rgba[i + 1] = rec.pixels[i + 1];
      rgba[i + 2] = rec.pixels[i];
      rgba[i + 3] = rec.pixels[i + 3];
    }
    return Upload(rec, rgba.data()) != 0;
  }
  if (rec.name.empty()) return false;
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!DecodeFile(rec.name, rgba, w, h)) {
    KEST_LOG_ERROR(L"Load texture %s", rec.name.c_str());
    return false;
  }
  rec.width = rec.realWidth = w;
  rec.height = rec.realHeight = h;
  return Upload(rec, rgba.data()) != 0;
}

void CRenderSystem::TextureUnLoad(unsigned id) {
  auto it = mTextures.find(id);
  if (it == mTextures.end() || it->second.name.empty()) return;  // created textures have no file to come back from
  if (mDevice) EnsureDevice();
  if (it->second.device && mDevice) mDevice->DeleteTexture(it->second.device);
  it->second.device = 0;
}

bool CRenderSystem::TextureIsLoaded(unsigned id) const {
  auto it = mTextures.find(id);
  return it != mTextures.end() && it->second.device != 0;
}

int CRenderSystem::TextureWidth(unsigned id) const {
  auto it = mTextures.find(id);
  return it == mTextures.end() ? 0 : it->second.width;
}

int CRenderSystem::TextureHeight(unsigned id) const {
  auto it = mTextures.find(id);
  return it == mTextures.end() ? 0 : it->second.height;
}

bool CRenderSystem::TextureLock(unsigned id, SLockedRect& out) {
  auto it = mTextures.find(id);
  // Locks do not nest: a second one fails until TextureUnlock.
  if (it == mTextures.end() || it->second.locked) return false;
  STextureRec& rec = it->second;
  if (rec.pixels.empty()) {
    // A file texture: its texels are read again for the lock.
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // The file must still have the recorded size, or the pitch below and the later update would
    // not fit the buffer.
    if (!DecodeFile(rec.name, rgba, w, h) || w != rec.width || h != rec.height) return false;
    rec.pixels.resize(rgba.size());
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rec.pixels[i] = rgba[i + 2];
      rec.pixels[i + 1] = rgba[i + 1];
      rec.pixels[i + 2] = rgba[i];
      rec.pixels[i + 3] = rgba[i + 3];
    }
  }
  rec.locked = true;
  // Rows are packed, so a width of 256 gives a pitch of 1024 bytes. The pointer is good until the
  // unlock, which may free the buffer.
  out.Pitch = rec.width * 4;
  out.pBits = rec.pixels.data();
  return true;
}

bool CRenderSystem::TextureUnlock(unsigned id) {
  auto it = mTextures.find(id);
  if (it == mTextures.end() || !it->second.locked) return false;
  STextureRec& rec = it->second;
  rec.locked = false;
  // The device gets a converted copy, and rec.pixels keeps the BGRA order for the next lock of a
  // created texture.
  std::vector<uint8_t> rgba(rec.pixels.size());
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = rec.pixels[i + 2];
    rgba[i + 1] = rec.pixels[i + 1];
    rgba[i + 2] = rec.pixels[i];
    rgba[i + 3] = rec.pixels[i + 3];
  }
  EnsureDevice();
  if (rec.device)
    mDevice->UpdateTexture(rec.device, rec.width, rec.height, rgba.data());
  else
    Upload(rec, rgba.data());
  // A file texture gives its copy back, since the next lock decodes the file again. A created
  // texture keeps it as its only source for a reload.
  if (!rec.name.empty()) {
    rec.pixels.clear();
    rec.pixels.shrink_to_fit();
  }
  return true;
}

unsigned CRenderSystem::DeviceTexture(unsigned id) const {
  if (!id) return 0;
  auto it = mTextures.find(id);
  return it == mTextures.end() ? 0 : it->second.device;
}

// --- drawing ---------------------------------------------------------------------

int CRenderSystem::GetDeclarationID(const std::wstring& name) const {
  // Case is ignored. An unknown name gives -1, which SetDeclaration refuses.
  for (size_t i = 0; i < std::size(kDeclarations); ++i)
    if (SameNoCase(name, kDeclarations[i].name)) return int(i);
  return -1;
}

long CRenderSystem::SetDeclaration(int id) {
  if (id < 0 || size_t(id) >= std::size(kDeclarations)) return RS_FAIL;
  // Used by the draws that read the caller's memory; DrawPrimitive takes its layout from the
  // buffer instead.
  mFvf = kDeclarations[id].fvf;
  return RS_OK;
}

long CRenderSystem::SetFVF(uint32_t fvf) {
  if (FvfStride(fvf) == 0) return RS_FAIL;
  mFvf = fvf;
  return RS_OK;
}

long CRenderSystem::SetStreamSource(int stream, const CVertexBuffer* buffer, int offset, int stride) {
  if (stream != 0) return RS_FAIL;
  // Only the pointer is kept, so the buffer must outlive the draws that use it. A stride of zero
  // or less selects the buffer's own stride.
  mStream = buffer;
  mStreamOffset = std::max(0, offset);
  mStreamStride = stride;
  return RS_OK;
}

// The draws of this class meet here. The state is built at this moment, so a setter called before
// a draw counts and one called after it does not. verts must point to backend Vertex records.
void CRenderSystem::Submit(int type, const void* verts, int count, const uint32_t* idx, int idxCount, bool hasColor) {
  EnsureDevice();
  DrawState state;
  BuildDrawState(state, hasColor);
  mDevice->Draw(state, Primitive(type), static_cast<const Vertex*>(verts), count, idx, idxCount);
  ++mFrameDraws;
}

long CRenderSystem::DrawPrimitive(int type, int startVertex, int primitiveCount) {
  if (!mStream || !mStream->IsCreated()) return RS_FAIL;
  int count = VertexCountFor(type, primitiveCount);
  uint32_t fvf = mStream->GetFVF();
  int stride = mStreamStride > 0 ? mStreamStride : mStream->GetStride();
  if (count <= 0 || startVertex < 0 || stride < FvfStride(fvf)) return RS_FAIL;
  // Offset 48, start vertex 10 and stride 24 give byte 48 + 240 = 288. The casts to size_t keep
  // large products out of int arithmetic.
  size_t first = size_t(mStreamOffset) + size_t(startVertex) * size_t(stride);
  // Keeps Convert from reading past the buffer.
  if (first + size_t(count) * size_t(stride) > size_t(mStream->GetSize())) {
    KEST_LOG_ERROR(L"DrawPrimitive: %i vertices from %i pass the buffer's end", count, startVertex);
    return RS_FAIL;
  }
  mScratch.resize(size_t(count) * sizeof(Vertex));
  Vertex* out = reinterpret_cast<Vertex*>(mScratch.data());
  // Convert leaves fields that the format lacks untouched, and the reused scratch still holds the
  // previous draw, so the vertices are reset first.
  std::fill(out, out + count, Vertex{});
  Convert(fvf, mStream->Data() + first, stride, count, out);
  Submit(type, out, count, nullptr, 0, (fvf & FVF_DIFFUSE) != 0);
  return RS_OK;
}

long CRenderSystem::DrawPrimitiveUP(int type, int primitiveCount, const void* vertices, int stride) {
  int count = VertexCountFor(type, primitiveCount);
  // The length of the caller's memory is not known here; it must hold count rows of stride bytes.
  // The stride may exceed the layout's size, and the extra bytes are skipped.
  if (!vertices || count <= 0 || FvfStride(mFvf) == 0 || stride < FvfStride(mFvf)) return RS_FAIL;
  mScratch.resize(size_t(count) * sizeof(Vertex));
  Vertex* out = reinterpret_cast<Vertex*>(mScratch.data());
  std::fill(out, out + count, Vertex{});
  Convert(mFvf, static_cast<const uint8_t*>(vertices), stride, count, out);
  Submit(type, out, count, nullptr, 0, (mFvf & FVF_DIFFUSE) != 0);
  return RS_OK;
}

long CRenderSystem::DrawIndexedPrimitiveUP(int type, int vertexCount, int primitiveCount, const uint16_t* indices,
                                           const void* vertices, int stride) {
  // Here count is the number of indices, because the primitives are formed from those and not from
  // the vertex order.
  int count = VertexCountFor(type, primitiveCount);
  if (!vertices || !indices || count <= 0 || vertexCount <= 0 || stride < FvfStride(mFvf) || FvfStride(mFvf) == 0)
    return RS_FAIL;
  mScratchIdx.resize(size_t(count));
  for (int i = 0; i < count; ++i) {
    // One index past the vertices refuses the whole draw before anything is sent. The others are
    // widened to the 32 bits that Submit takes.
    if (indices[i] >= vertexCount) return RS_FAIL;
    mScratchIdx[size_t(i)] = indices[i];
  }
  mScratch.resize(size_t(vertexCount) * sizeof(Vertex));
  Vertex* out = reinterpret_cast<Vertex*>(mScratch.data());
  std::fill(out, out + vertexCount, Vertex{});
  Convert(mFvf, static_cast<const uint8_t*>(vertices), stride, vertexCount, out);
  Submit(type, out, vertexCount, mScratchIdx.data(), count, (mFvf & FVF_DIFFUSE) != 0);
  return RS_OK;
}

long CRenderSystem::DrawIndexedMesh(const SMeshVertex* vertices, int vertexCount, const uint32_t* indices,
                                    int indexCount, bool hasColor, const CTexture* texture) {
  // Takes triangle lists only, so the indices must come in threes.
  if (!vertices || vertexCount <= 0 || !indices || indexCount < 3 || indexCount % 3 != 0) return RS_FAIL;
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] >= uint32_t(vertexCount)) {
      KEST_LOG_ERROR(L"DrawIndexedMesh: index %u of %i vertices", indices[i], vertexCount);
      return RS_FAIL;
    }
  // A null texture leaves stage 0 as it is instead of clearing it.
  if (texture) SetTexture(0, texture);
  mScratch.resize(size_t(vertexCount) * sizeof(Vertex));
  Vertex* out = reinterpret_cast<Vertex*>(mScratch.data());
  for (int i = 0; i < vertexCount; ++i) {
    const SMeshVertex& s = vertices[i];
    out[i] = Vertex{{s.x, s.y, s.z}, {s.nx, s.ny, s.nz}, hasColor ? s.color : 0xFFFFFFFF, {s.u, s.v}};
  }
  Submit(PT_TRIANGLELIST, out, vertexCount, indices, indexCount, hasColor);
  return RS_OK;
}

// Skips the conversion, so the vertices must already be in the backend's Vertex layout, as QuadOf
// fills them.
void CRenderSystem::DrawVertices(int type, const void* deviceVertices, int vertexCount, bool hasColor) {
  if (!deviceVertices || vertexCount <= 0) return;
  Submit(type, deviceVertices, vertexCount, nullptr, 0, hasColor);
}

void CRenderSystem::DrawText(const std::wstring& font, const std::wstring& text, float x, float z, uint32_t color,
                             int align) {
  if (CFont* f = GetFont(font)) f->DrawText(text, x, z, color, align);
}

void CRenderSystem::MeasureText(const std::wstring& font, const std::wstring& text, float& width, float& height) {
  // Both stay 0 when the font is not found.
  width = height = 0;
  if (CFont* f = GetFont(font)) f->MeasureText(text, width, height);
}

}  // namespace qvxcore

// --- meshes and the scene objects' draw hook ------------------------------------------

namespace qvxcore {

// Holds what DrawCall and DrawPart change, apart from the vertex format, which the Batch case puts
// back itself.
struct CRenderSystem::SSaved {
  float world[16], view[16], proj[16], tex[2][16];
  uint32_t rs[kRenderStates];
  uint32_t tss[2][kStageStates];
  uint32_t ss[2][kSamplerStates];
  SMaterial material;
  unsigned stageTex[2];
};

void CRenderSystem::SaveState() {
  // There is a single slot, so pairs do not nest: an inner SaveState would overwrite the outer
  // one. DrawCall must therefore use DrawPart and not RenderMesh.
  if (!mSaved) mSaved = std::make_unique<SSaved>();
  SSaved& s = *mSaved;
  std::memcpy(s.world, mWorld, sizeof mWorld);
  std::memcpy(s.view, mView, sizeof mView);
  std::memcpy(s.proj, mProj, sizeof mProj);
  std::memcpy(s.tex, mTex, sizeof mTex);
  std::memcpy(s.rs, mRS, sizeof mRS);
  std::memcpy(s.tss, mTSS, sizeof mTSS);
  std::memcpy(s.ss, mSS, sizeof mSS);
  s.material = mMaterial;
  s.stageTex[0] = mStageTex[0];
  s.stageTex[1] = mStageTex[1];
}

void CRenderSystem::RestoreState() {
  if (!mSaved) return;
  const SSaved& s = *mSaved;
  std::memcpy(mWorld, s.world, sizeof mWorld);
  std::memcpy(mView, s.view, sizeof mView);
  std::memcpy(mProj, s.proj, sizeof mProj);
  std::memcpy(mTex, s.tex, sizeof mTex);
  std::memcpy(mRS, s.rs, sizeof mRS);
  std::memcpy(mTSS, s.tss, sizeof mTSS);
  std::memcpy(mSS, s.ss, sizeof mSS);
  mMaterial = s.material;
  mStageTex[0] = s.stageTex[0];
  mStageTex[1] = s.stageTex[1];
}

long CRenderSystem::LoadMesh(const std::wstring& file, CMesh& mesh, const std::wstring& name, int, int) {
  // Emptied here and again after a failed build, so a failure leaves no parts behind.
  mesh.Release();
  auto scene = LoadGltfFile(file, qvxfile::FT_MODEL);
  if (!scene) return RS_FAIL;
  const int node = scene->FindNode(name);
  if (node < 0 || !scene->BuildNodeMesh(node, mesh)) {
    mesh.Release();
    return RS_FAIL;
  }
  return RS_OK;
}

long CRenderSystem::LoadMesh(const std::wstring& file, CMeshPoint& points, const std::wstring& name, int flags, int) {
  // CMeshPoint::Load returns 0 for a set without points; here that counts as a failure too.
  return points.Load(file, name, flags) < 0 || points.IsEmpty() ? RS_FAIL : RS_OK;
}

bool CRenderSystem::GetMatrixTransform(SMatrix& out, const std::wstring& file, const std::wstring& name) {
  // Set before anything can fail, so out is a usable matrix even when the result is false.
  out = IdentityMatrix();
  auto scene = LoadGltfFile(file, qvxfile::FT_MODEL);
  if (!scene) return false;
  const int node = scene->FindNode(name);
  if (node < 0) return false;
  out = scene->nodes[static_cast<size_t>(node)].global;
  return true;
}

bool CRenderSystem::GetAABBox(float minOut[3], float maxOut[3], const std::wstring& file, const std::wstring& name) {
  // Zeroed first, so a mesh that cannot be loaded gives an empty box.
  for (int i = 0; i < 3; ++i) minOut[i] = maxOut[i] = 0.0f;
  CMesh mesh;
  if (LoadMesh(file, mesh, name) < 0) return false;
  return mesh.GetBounds(minOut, maxOut);
}

const CTexture* CRenderSystem::TextureByName(const std::wstring& name) {
  if (name.empty()) return nullptr;
  // The cache is keyed by the folded name and holds its textures until Release, so parts that
  // share a picture load it once.
  std::wstring key = platform::FoldCase(name);
  auto it = mMeshTextures.find(key);
  if (it == mMeshTextures.end()) {
    CTexture t;
    // A missing file is logged once; the entry stays empty.
    LoadTexture(name, t, 1, 0);
    it = mMeshTextures.emplace(key, t).first;
  }
  return it->second.IsEmpty() ? nullptr : &it->second;
}

void CRenderSystem::PreloadMeshTextures(const CMesh& mesh) {
  // Fills the cache ahead of time, so that the first draw does not have to stop and read files.
  for (const SSubMesh& part : mesh.Parts()) {
    TextureByName(part.texture);
    TextureByName(part.texture2);
  }
}

// With ownStates the part's material, setting and filter are applied; without it the caller's
// states stay in force and alpha has no effect. Nothing is restored here, which is left to the
// caller.
long CRenderSystem::DrawPart(const SSubMesh& part, bool ownStates, float alpha) {
  if (part.vertices.empty() || part.indices.size() < 3) return RS_FAIL;
  if (ownStates) {
    SMaterial m = part.material;
    // The two alphas multiply with the material's own: 1.0 * 0.5 * 0.8 gives 0.4.
    m.Diffuse.a *= alpha * part.alpha;
    SetMaterial(m);
    int id = part.renderSetting.empty() ? -1 : GetRenderSetingID(part.renderSetting);
    if (id >= 0) BindRenderSeting(id, 1, 0, 1);
    // Applied after the setting, so the part's smooth flag wins over the stage 0 filters named
    // there.
    uint32_t filter = part.smooth ? 2 : 1;
    SetSamplerState(0, SS_MAGFILTER, filter);
    SetSamplerState(0, SS_MINFILTER, filter);
  }
  const CTexture* t0 = TextureByName(part.texture);
  SetTexture(0, t0);
  // Stage 0 is set even when there is no texture, which clears it, while an empty second name
  // leaves stage 1 as it was bound.
  if (!part.texture2.empty()) SetTexture(1, TextureByName(part.texture2));
  // Unlit draws carry the material's colour and alpha in the vertices.
  const bool unlit = GetRenderState(RS_LIGHTING) == 0;
  uint32_t color = 0xFFFFFFFF;
  if (unlit) {
    // mMaterial is the part's own with ownStates, and otherwise what the caller has set, such as a
    // shadow's colour.
    color = PackArgb(mMaterial.Diffuse);
  }
  // A buffer apart from mScratch, because DrawIndexedMesh fills mScratch while reading from this
  // one.
  mMeshScratch.resize(part.vertices.size());
  for (size_t i = 0; i < part.vertices.size(); ++i) {
    const SVertex& v = part.vertices[i];
    mMeshScratch[i] = SMeshVertex{v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v, color};
  }
  return DrawIndexedMesh(mMeshScratch.data(), int(mMeshScratch.size()), part.indices.data(), int(part.indices.size()),
                         unlit);
}

long CRenderSystem::RenderMesh(const CMesh* mesh, int, int) {
  if (!mesh || mesh->IsEmpty()) return RS_FAIL;
  long result = RS_OK;
  for (const SSubMesh& part : mesh->Parts()) {
    // Saved and restored around each part, so that one part's setting does not leak into the next.
    // A part that fails does not stop the others but makes the result RS_FAIL.
    SaveState();
    if (DrawPart(part, true, 1.0f) < 0) result = RS_FAIL;
    RestoreState();
  }
  return result;
}

long CRenderSystem::RenderMeshEx(const CMesh* mesh, int, int, int, int, int) {
  if (!mesh || mesh->IsEmpty()) return RS_FAIL;
  long result = RS_OK;
  // Draws with the states the caller has set. The textures that DrawPart binds stay bound
  // afterwards.
  for (const SSubMesh& part : mesh->Parts())
    if (DrawPart(part, false, 1.0f) < 0) result = RS_FAIL;
  return result;
}

// Draws one scene call. Its kind first sets the device states, then the geometry comes from a mesh
// part, a quad, a text or a vertex batch. RestoreState undoes the changes at the end, so each case
// has to leave through break and not return.
void CRenderSystem::DrawCall(const SDrawCall& call) {
  SaveState();
  if (call.render2D)
    SetTransform3DWorld2D(call.transform.data(), 1);
  else
    SetTransform(TS_WORLD, call.transform.data());
  // What a kind asks of the device beyond the part's own setting.
  auto blendAlpha = [this] {
    SetRenderState(RS_ALPHABLENDENABLE, 1);
    // 5 and 6 blend by source alpha: the source times its alpha plus the target times the rest.
    SetRenderState(RS_SRCBLEND, 5);
    SetRenderState(RS_DESTBLEND, 6);
  };
  auto flat = [this] {
    SetRenderState(RS_LIGHTING, 0);
    SetRenderState(RS_CULLMODE, 1);
    SetRenderState(RS_ZENABLE, 0);
    SetTextureStageState(0, TSS_COLOROP, 4);
    // The start state takes alpha from the texture alone. Modulating lets the vertex alpha fade
    // the picture as well.
    SetTextureStageState(0, TSS_ALPHAOP, 4);
  };
  // Null when the call has no mesh or its index lies past the parts; the mesh kinds then draw
  // nothing.
  const SSubMesh* part = call.mesh && call.part < call.mesh->Parts().size() ? &call.mesh->Parts()[call.part] : nullptr;
  switch (call.kind) {
    case EDrawKind::Normal:
    case EDrawKind::Ex:
      if (part) {
        // A part that names a setting brings its own blending, so these defaults serve only parts
        // without one.
        if (call.kind == EDrawKind::Normal && part->renderSetting.empty()) {
          blendAlpha();
          if (call.render2D) flat();
        }
        // The Ex kind passes false and so draws with the states in force, without the part's
        // material or setting.
        DrawPart(*part, call.kind == EDrawKind::Normal, call.alpha);
      }
      break;
    case EDrawKind::Overlay:
    case EDrawKind::OverlayZ:
      if (part) {
        flat();
        SetRenderState(RS_ALPHABLENDENABLE, 1);
        SetRenderState(RS_SRCBLEND, 5);
        // A target factor of 2 is One, so the overlay is added to the picture and can only
        // brighten it.
        SetRenderState(RS_DESTBLEND, 2);
        // Has to follow flat(), which switches the depth test off.
        SetRenderState(RS_ZENABLE, call.kind == EDrawKind::OverlayZ ? 1 : 0);
        SMaterial m = part->material;
        // A call alpha of 0.5 and a part alpha of 0.8 give 0.4. Lighting is off, so DrawPart packs
        // this material into the vertex colours.
        m.Diffuse.a = std::clamp(call.alpha, 0.0f, 1.0f) * part->alpha;
        SetMaterial(m);
        DrawPart(*part, false, 1.0f);
      }
      break;
    case EDrawKind::Shadow:
      if (part) {
        flat();
        blendAlpha();
        SMaterial m = part->material;
        // The call's colour replaces the material's, while the part's texture still modulates it
        // and so keeps its outline.
        m.Diffuse = call.color;
        m.Diffuse.a = call.color.a;
        SetMaterial(m);
        DrawPart(*part, false, 1.0f);
      }
      break;
    case EDrawKind::Truncate:
      if (part) {
        flat();
        // Depth is written but no colour, so what is drawn later behind this part is cut away. In
        // Direct3D 9 depth writes need the depth test on, which flat() has just switched off.
        SetRenderState(RS_ZENABLE, 1);
        SetRenderState(RS_ZWRITEENABLE, 1);
        SetRenderState(RS_COLORWRITEENABLE, 0);
        DrawPart(*part, false, 1.0f);
      }
      break;
    case EDrawKind::Sprite: {
      flat();
      blendAlpha();
      // Replaces the transform set at the top: a sprite's rect is already given in the units of
      // the 2D plane.
      SetTransformIdentityWorld2D();
      SetTexture(0, TextureByName(call.texture));
      SetSamplerState(0, SS_MAGFILTER, call.smooth ? 2 : 1);
      SetSamplerState(0, SS_MINFILTER, call.smooth ? 2 : 1);
      Vertex q[4];
      QuadOf(call, q);
      DrawVertices(PT_TRIANGLESTRIP, q, 4, true);
      break;
    }
    case EDrawKind::Text: {
      const uint32_t c = PackArgb(call.color, call.alpha);
      // Text draws name their font in the render-setting field.
      CFont* font = GetFont(call.renderSetting);
      if (!font) break;
      if (!call.textBox) {
        // Outside a box rect[2] carries the alignment and not a width.
        font->DrawText(call.text, call.rect[0], call.rect[1], c, int(call.rect[2]));
        break;
      }
      // Lines in a box: aligned across it, the block centred in its height.
      const float scale = call.textSize > 0 && font->GetSize() > 0 ? call.textSize / float(font->GetSize()) : 1.0f;
      // Measured at the font's own size, so the scale is applied to the height below. A text size
      // of 24 with a font of size 16 scales by 1.5, and without a size the scale is 1.
      float tw = 0, th = 0;
      font->MeasureText(call.text, tw, th);
      // In a box rect[2] is the width, so the alignment travels in uv[0] instead.
      const int align = int(call.uv[0]);
      // Starts at the box's centre, which suits centred text, and moves half a width to the side
      // for the other two.
      float x = call.rect[0];
      if (align == FONT_ALIGN_LEFT)
        x -= call.rect[2] * 0.5f;
      else if (align == FONT_ALIGN_RIGHT)
        x += call.rect[2] * 0.5f;
      // Half the scaled height above the centre: centre 100, height 20 and scale 1.5 give 115.
      const float z = call.rect[1] + th * scale * 0.5f;
      font->DrawText(call.text, x, z, c, align, scale);
      break;
    }
    case EDrawKind::Quad: {
      flat();
      blendAlpha();
      // flat() has switched the depth test off; a quad in the 3D scene needs it back to be hidden
      // by nearer objects.
      SetRenderState(RS_ZENABLE, call.render2D ? 0 : 1);
      // Wraps an id for SetTexture, which copies it, so the object may end with this case. It
      // takes no reference of its own.
      CTexture byId;
      byId.SetId(call.textureId);
      SetTexture(0, call.textureId ? &byId : TextureByName(call.texture));
      SetSamplerState(0, SS_MAGFILTER, call.smooth ? 2 : 1);
      SetSamplerState(0, SS_MINFILTER, call.smooth ? 2 : 1);
      Vertex q[4];
      QuadOf(call, q);
      DrawVertices(PT_TRIANGLESTRIP, q, 4, true);
      break;
    }
    case EDrawKind::Batch: {
      if (call.vertices.size() < 3) break;
      flat();
      blendAlpha();
      SetRenderState(RS_ZENABLE, call.render2D ? 0 : 1);
      // Without depth writes, overlapping translucent triangles do not cut each other out.
      SetRenderState(RS_ZWRITEENABLE, 0);
      // The setting comes after the defaults above, so it can override them.
      const int id = call.renderSetting.empty() ? -1 : GetRenderSetingID(call.renderSetting);
      if (id >= 0) BindRenderSeting(id, 1, 0, 1);
      SetRenderState(RS_LIGHTING, 0);  // the vertices carry the colour
      SetTexture(0, TextureByName(call.texture));
      // The vertex format is not part of the saved state, so it is kept here and put back after
      // the draw.
      const uint32_t fvf = mFvf;
      SetDeclaration(GetDeclarationID(L"XYZDiffuseTex1"));
      // The division drops an unfinished triangle at the end: 7 vertices draw 2 triangles.
      DrawPrimitiveUP(PT_TRIANGLELIST, int(call.vertices.size() / 3), call.vertices.data(), int(sizeof(SBatchVertex)));
      mFvf = fvf;
      break;
    }
  }
  RestoreState();
}

}  // namespace qvxcore
