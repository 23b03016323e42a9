/*
 * Simulates a flame as a grid of heat values, turns the heat into colours through a palette and
 * draws the result as one textured quad. Load takes the quad from a model's bounds and the
 * settings from XML, then Init creates the texture, palette and cell buffers. Update advances the
 * grid in fixed time steps and uploads the colours once afterwards; Render draws that texture. The
 * heat and colour arrays have the same size and change together in SetCell, with grid row 0 at the
 * quad's lower z edge.
 */
#include "Objects/Fire.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"
#include "qvxcore/Random.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxmath/Mat4.h"

namespace {

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}

float RandUnit() { return static_cast<float>(qvxcore::Rand()) / 32767.0f; }

// Render state 60: the texture factor, which carries the material's alpha
// to the quad's texels (its vertices have no colour of their own).
constexpr int kTextureFactorState = 60;

}  // namespace

CFire::CFire(qvxgame::CGameCore* core) : CBaseEffect(core) {
  mMaterial = qvxcore::SMaterial{};
  mMaterial.Diffuse = qvxcore::SColorValue{1, 1, 1, 1};
  mMaterial.Ambient = qvxcore::SColorValue{1, 1, 1, 1};
}

CFire::~CFire() { CFire::Release(0); }

qvxcore::CRenderSystem* CFire::RenderSystem() const {
  if (GetGameCore() && GetGameCore()->GetRender()) return GetGameCore()->GetRender();
  return qvxcore::CRenderSystem::Active();
}

void CFire::Release(int flags) {
  mHeat.clear();
  mHeat.shrink_to_fit();
  mColors.clear();
  mColors.shrink_to_fit();
  mPalette.clear();
  mPalette.shrink_to_fit();
  if (!mTexture.IsEmpty()) mTexture.Release();
  mModelFile.clear();
  mModelName.clear();
  mWidth = mHeight = 0;
  mAccumulator = 0.0f;
  CBaseEffect::Release(flags);
}

long CFire::Load(const TiXmlElement* properties, const std::wstring& sceneFile, int) {
  qvxcore::CRenderSystem* render = RenderSystem();
  if (!render) {
    KEST_LOG_ERROR(L"Null render system");
    return kEffectFail;
  }
  if (!properties) {
    KEST_LOG_ERROR(L"Null xml element.");
    return kEffectFail;
  }
  SFireDesc desc;
  std::wstring file = sceneFile;
  if (const TiXmlAttribute* a = Attr(properties, L"NameFile")) file = a->ValueUtf8();
  const TiXmlAttribute* nameAttr = Attr(properties, L"NameModel");
  if (!nameAttr) {
    KEST_LOG_ERROR(L"No_find attribute NameModel");
    return kEffectFail;
  }
  const std::wstring name = nameAttr->ValueUtf8();
  {
    qvxcore::CMesh mesh;
    if (render->LoadMesh(file, mesh, name, 3, 0) < 0) {
      KEST_LOG_ERROR(L"Load mesh for fire");
      return kEffectFail;
    }
    float mn[3], mx[3];
    mesh.GetBounds(mn, mx);
    const qvxcore::SMatrix& t = mesh.GetTransform();
    for (int i = 0; i < 3; ++i) desc.Position[i] = t[12 + i];
    // The quad spans the diagonal of the bounds in x and y. Corner0 and Corner1 form the edge at
    // the greatest z, Corner2 and Corner3 the one at the least, in the order a triangle strip
    // needs.
    const float c0[3] = {mn[0], mn[1], mx[2]}, c1[3] = {mx[0], mx[1], mx[2]};
    const float c2[3] = {mn[0], mn[1], mn[2]}, c3[3] = {mx[0], mx[1], mn[2]};
    std::memcpy(desc.Corner0, c0, sizeof c0);
    std::memcpy(desc.Corner1, c1, sizeof c1);
    std::memcpy(desc.Corner2, c2, sizeof c2);
    std::memcpy(desc.Corner3, c3, sizeof c3);
    desc.UseBuiltInPalette = 1;
  }
  mModelFile = file;
  mModelName = name;

  if (const TiXmlAttribute* a = Attr(properties, L"DeltaTime")) desc.DeltaTime = a->FloatValue();
  // The negated test also replaces NaN, which a <= 0 test would let through.
  if (!(desc.DeltaTime > 0.0f)) desc.DeltaTime = 0.1f;
  if (const TiXmlAttribute* a = Attr(properties, L"TSizeX")) desc.TSizeX = a->IntValue();
  if (desc.TSizeX <= 16) desc.TSizeX = 16;
  if (const TiXmlAttribute* a = Attr(properties, L"TSizeY")) desc.TSizeY = a->IntValue();
  if (desc.TSizeY <= 16) desc.TSizeY = 16;
  if (const TiXmlAttribute* a = Attr(properties, L"KoefRand")) desc.KoefRand = a->FloatValue();
  if (!(desc.KoefRand > 0.0f)) desc.KoefRand = 0.1f;
  if (const TiXmlAttribute* a = Attr(properties, L"KoefUgasanie")) desc.KoefUgasanie = a->IntValue();
  if (desc.KoefUgasanie <= 0) desc.KoefUgasanie = 1;
  if (const TiXmlAttribute* a = Attr(properties, L"Alpha")) desc.Alpha = a->FloatValue();
  // std::clamp returns NaN unchanged, so NaN is dealt with first.
  desc.Alpha = std::isnan(desc.Alpha) ? 1.0f : std::clamp(desc.Alpha, 0.0f, 1.0f);
  if (const TiXmlAttribute* a = Attr(properties, L"NameRender")) desc.NameRender = a->ValueUtf8();
  if (const TiXmlAttribute* a = Attr(properties, L"TexturePalitra")) desc.TexturePalitra = a->ValueUtf8();

  if (!Init(desc)) {
    KEST_LOG_ERROR(L"Init fire from xml.");
    return kEffectFail;
  }
  return 0;
}

std::vector<uint32_t> CFire::BuiltInPalette() {
  // Entries 0 to 9 stay transparent black. Entry 65 has ramp A at 90 + 1.58 * 66, cut to 194, and
  // no green yet; entry 98 reaches 246 for alpha and red, 240 for green and 80 for blue. The size
  // must be at least 100, since entry 99 is written too.
  std::vector<uint32_t> p(kBuiltInPaletteSize, 0u);
  for (int i = 10; i <= 98; ++i) {
    const float a = std::min(254.0f, 90.0f + 1.58f * static_cast<float>(i + 1));
    const float b = i <= 65 ? 0.0f : std::min(254.0f, 7.28f * static_cast<float>(i - 65));
    const uint32_t ra = static_cast<uint32_t>(a), rb = static_cast<uint32_t>(b);
    // Ramp A alone gives a deep red that turns opaque; ramp B adds green
    // and a little blue towards the hot end, through orange to pale yellow.
    p[static_cast<size_t>(i)] = (ra << 24) | (ra << 16) | (rb << 8) | (rb / 3);
  }
  p[99] = p[98];
  return p;
}

bool CFire::Init(const SFireDesc& descIn) {
  qvxcore::CRenderSystem* render = RenderSystem();
  if (!render) {
    KEST_LOG_ERROR(L"Null render system.");
    return false;
  }
  // Ignition in Step covers columns w / 2 - 8 to w / 2 + 7, which at width 16 is exactly 0 to 15;
  // anything narrower would write outside the row.
  if (descIn.TSizeX < 16 || descIn.TSizeY < 16) return false;
  SFireDesc desc = descIn;
  // A step interval that is not positive would never let the step loop end.
  if (!(desc.DeltaTime > 0.0f)) desc.DeltaTime = 0.1f;
  if (desc.KoefUgasanie <= 0) desc.KoefUgasanie = 1;
  mWidth = desc.TSizeX;
  mHeight = desc.TSizeY;
  mKoefRand = desc.KoefRand;
  if (!mTexture.IsEmpty()) mTexture.Release();
  if (render->CreateTexture(mWidth, mHeight, 1, 0, qvxcore::FMT_A8R8G8B8, 1, mTexture) < 0) {
    KEST_LOG_ERROR(L"Create texture fire");
    mWidth = mHeight = 0;
    return false;
  }
  const float* corners[4] = {desc.Corner0, desc.Corner1, desc.Corner2, desc.Corner3};
  const float uv[4][2] = {{0.0f, 0.99f}, {1.0f, 0.99f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
  for (int i = 0; i < 4; ++i) mQuad[i] = SQuadVertex{corners[i][0], corners[i][1], corners[i][2], uv[i][0], uv[i][1]};

  mPalette.clear();
  if (!desc.TexturePalitra.empty()) {
    qvxcore::CTexture palette;
    // The texels are copied as raw 4-byte values, so another format is refused. A failure here
    // leaves the palette empty, and the built-in one is used.
    if (render->LoadTexture(desc.TexturePalitra, palette, 1, 0) >= 0 && palette.GetFormat() == qvxcore::FMT_A8R8G8B8) {
      const int pw = palette.GetWidth(), ph = palette.GetHeight();
      qvxcore::SLockedRect rect;
      if (pw > 0 && ph > 0 && palette.LockRect(0, rect, 0)) {
        mPalette.resize(static_cast<size_t>(pw) * static_cast<size_t>(ph));
        for (int y = 0; y < ph; ++y)
          std::memcpy(
              mPalette.data() + static_cast<size_t>(y) * static_cast<size_t>(pw),
              static_cast<const uint8_t*>(rect.pBits) + static_cast<size_t>(y) * static_cast<size_t>(rect.Pitch),
              static_cast<size_t>(pw) * 4);
        palette.UnlockRect(0);
        // Load sets this flag to 1 beforehand; left set, it would replace the palette just read.
        desc.UseBuiltInPalette = 0;
      }
    }
    if (!palette.IsEmpty()) palette.Release();
  }
  if (desc.UseBuiltInPalette || mPalette.empty()) mPalette = BuiltInPalette();

  const size_t n = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
  mHeat.assign(n, 0);
  mColors.assign(n, 0u);
  Upload();
  mStepInterval = desc.DeltaTime;
  mAccumulator = 0.0f;
  mKoefUgasanie = desc.KoefUgasanie;

  mRenderSeting = render->GetRenderSetingID(desc.NameRender);
  if (mRenderSeting < 0) {
    KEST_LOG_ERROR(L"No find render seting %s", desc.NameRender.c_str());
    return false;
  }
  mDeclaration = render->GetDeclarationID(L"XYZTex1");
  if (mDeclaration < 0) {
    KEST_LOG_ERROR(L"No find declaration XYZTex1");
    return false;
  }
  mMaterial = qvxcore::SMaterial{};
  mMaterial.Diffuse = qvxcore::SColorValue{1, 1, 1, desc.Alpha};
  mMaterial.Ambient = qvxcore::SColorValue{1, 1, 1, desc.Alpha};
  mMaterial.Specular = qvxcore::SColorValue{0, 0, 0, 0};
  mMaterial.Emissive = qvxcore::SColorValue{0, 0, 0, 0};

  mDirection = qvxmath::Vec3(1, 0, 0);
  mUp = qvxmath::Vec3(0, 1, 0);
  mScale = qvxmath::Vec3(1, 1, 1);
  mPosition = qvxmath::Vec3(desc.Position[0], desc.Position[1], desc.Position[2]);
  qvxmath::Mat4Identity(mLocation);
  UpdateTempMatrix();
  // Stored last, so GetFirePoint keeps describing the latest Init that succeeded.
  mDesc = desc;
  return true;
}

void CFire::SetKoefUgasanie(int value) {
  if (value >= 1 && value <= 49) mKoefUgasanie = value;
}

// Middle of the quad in x, at its lowest z: corner x values of -2 and 4 with Position x 10 give -2
// + 3 + 10 = 11. It reads the stored description, so later movement of the effect is not included.
qvxmath::Vec3 CFire::GetFirePoint() const {
  return qvxmath::Vec3(mDesc.Corner0[0] + (mDesc.Corner1[0] - mDesc.Corner0[0]) / 2.0f + mDesc.Position[0],
                       mDesc.Position[1], mDesc.Corner2[2] + mDesc.Position[2]);
}

// Heat is stored as given and only the palette lookup is clamped. The index is not checked, so
// callers must stay within the grid.
void CFire::SetCell(int index, int heat) {
  const int top = static_cast<int>(mPalette.size()) - 1;
  mHeat[static_cast<size_t>(index)] = heat;
  mColors[static_cast<size_t>(index)] = mPalette[static_cast<size_t>(std::clamp(heat, 0, top))];
}

// The grid is updated in place in ascending order, so a cell written ahead of j can be picked
// again within the same step, while one written behind it has to wait for the next.
void CFire::Step() {
  const int w = mWidth;
  const int n = mWidth * mHeight;
  const int top = static_cast<int>(mPalette.size()) - 1;
  // Ignition along the third row, sixteen cells about the middle.
  for (int c = w / 2 - 8; c <= w / 2 + 7; ++c)
    if (mKoefRand > RandUnit()) SetCell(2 * w + c, top);
  for (int j = 0; j < n; ++j) {
    // 0x311 has four bits set, so with evenly spread random bits about one cell in sixteen is
    // handled.
    if ((qvxcore::Rand() & 0x311) != 0) continue;
    const int heat = mHeat[static_cast<size_t>(j)];
    if (heat < 1) continue;
    const int h = std::max(0, heat - mKoefUgasanie);
    // Spreading overwrites instead of adding, so a cool cell can also chill a hotter neighbour.
    // Example: away from the borders, heat 99 with mKoefUgasanie 1 puts 98 here, one row below and
    // one and two rows above, and 95 on both sides.
    SetCell(j, h);
    if (j >= w) SetCell(j - w, h);
    // These two limits stop heat from being written into the last row, which stays transparent.
    if (j < n - 2 * w) SetCell(j + w, h);
    if (j < n - 3 * w) SetCell(j + 2 * w, h);
    const int column = j % w;
    // The column tests stop heat from wrapping into the neighbouring row; the last column is also
    // left out as a target.
    if (column != 0) SetCell(j - 1, std::max(0, h - 3));
    if (column != w - 1 && column + 1 != w - 1) SetCell(j + 1, std::max(0, h - 3));
  }
}

void CFire::Upload() {
  if (mTexture.IsEmpty() || mColors.empty()) return;
  qvxcore::SLockedRect rect;
  if (!mTexture.LockRect(0, rect, 0)) return;
  // Row by row at the texture's own pitch: a level may hold more than the
  // packed width x 4 bytes a row.
  const size_t row = static_cast<size_t>(mWidth) * 4;
  for (int y = 0; y < mHeight; ++y)
    std::memcpy(static_cast<uint8_t*>(rect.pBits) + static_cast<size_t>(y) * static_cast<size_t>(rect.Pitch),
                mColors.data() + static_cast<size_t>(y) * static_cast<size_t>(mWidth), row);
  mTexture.UnlockRect(0);
}

long CFire::Update(float dt, qvxgame::CMouseCursor*) {
  mLastSteps = 0;
  if (mHeat.empty() || mPalette.empty()) return 0;
  mAccumulator += dt;
  if (mAccumulator < mStepInterval) return 0;
  // With an interval of 0.1, a dt of 0.25 gives two steps and carries 0.05 over, if the cap
  // allows. At the cap the leftover time is dropped, so after a long pause the fire falls behind
  // instead of trying to catch up.
  while (mAccumulator >= mStepInterval) {
    mAccumulator -= mStepInterval;
    Step();
    if (++mLastSteps == kMaxStepsPerUpdate) {
      mAccumulator = 0.0f;
      break;
    }
  }
  Upload();
  return 0;
}

long CFire::Render() {
  qvxcore::CRenderSystem* render = RenderSystem();
  if (!render || mHeat.empty()) return 0;
  render->SetTransform(qvxcore::TS_WORLD, GetTempMatrix().m);
  render->SetMaterial(mMaterial);
  render->SetDeclaration(mDeclaration);
  render->BindRenderSeting(mRenderSeting, 1, 0, 1);
  const float a = std::clamp(mMaterial.Diffuse.a, 0.0f, 1.0f);
  // Adding 0.5 rounds to the nearest step: alpha 0.5 becomes 128, giving 0x80FFFFFF.
  render->SetRenderState(kTextureFactorState, (static_cast<uint32_t>(a * 255.0f + 0.5f) << 24) | 0x00FFFFFFu);
  render->SetTexture(0, mTexture);
  render->DrawPrimitiveUP(qvxcore::PT_TRIANGLESTRIP, 2, mQuad, static_cast<int>(sizeof(SQuadVertex)));
  // Back to opaque white, so that later draws reading the texture factor do not pick up this
  // alpha.
  render->SetRenderState(kTextureFactorState, 0xFFFFFFFFu);
  return 0;
}

// Out-of-range values and NaN leave the alpha as it was. Init rebuilds the material, so an alpha
// set earlier does not survive a reload.
void CFire::SetAlpha(float alpha) {
  if (alpha >= 0.0f && alpha <= 1.0f) {
    mMaterial.Diffuse.a = alpha;
    mMaterial.Ambient.a = alpha;
  }
}

void CFire::LoadTransformForMesh() {
  CBaseEffect::LoadTransformForMesh();
  qvxcore::CRenderSystem* render = RenderSystem();
  if (!render || mModelFile.empty() || mModelName.empty()) return;
  qvxcore::CMesh mesh;
  // A failed load returns before mPosition is cleared, so the position taken by Init is not lost.
  if (render->LoadMesh(mModelFile, mesh, mModelName, 3, 0) < 0) {
    KEST_LOG_ERROR(L"Load mesh for fire");
    return;
  }
  // The model's transform now places the quad; the position Init took from
  // the same transform is cleared so that the quad is not moved twice.
  qvxmath::Mat4 location;
  std::memcpy(location.m, mesh.GetTransform().data(), sizeof(location.m));
  mPosition = qvxmath::Vec3(0, 0, 0);
  SetLocationMatrix(location);
}
