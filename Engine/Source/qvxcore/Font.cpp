/*
 * Draws text as textured triangles from a glyph atlas that each font builds for itself, and keeps
 * the fonts by language code and name. A font description starts from the manager's defaults, is
 * overlaid by the face, effect and metric files, and goes to CFont::Create, which opens the face
 * and fills the atlas with a starting set of characters. DrawText adds characters not seen before,
 * uploads the atlas again and draws shadow, outline and fill. The manager owns the fonts; callers
 * get plain pointers.
 */
#include "qvxcore/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Backend/Render.h"
#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/GlyphFace.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxfile/FileSystem.h"

namespace qvxcore {

namespace {

// Set in a glyph key to mark the outlined picture of a character, so both pictures share one map:
// 'A' is 0x41, its outline 0x80000041.
constexpr uint32_t kOutlineBit = 0x80000000u;
constexpr int kMaxAtlas = 4096;
// A face file larger than this is no font the game ships.
constexpr std::uintmax_t kMaxFaceBytes = 64u << 20;

bool ReadDisk(const std::string& path, std::vector<uint8_t>& out) {
  // In one read: a face is hundreds of kilobytes and every font reads its own.
  // Only a plain file: a folder opens as a stream too, with a bogus size.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  // The file can vanish between the two calls, so the error code is tested as well as the size.
  if (ec || size == 0 || size > kMaxFaceBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // A read that came up short keeps only the bytes that arrived.
  out.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return !out.empty();
}

using platform::EndsWithNoCase;

std::wstring Lower(const std::wstring& s) { return platform::FoldCase(s); }

// Takes hex digits with an optional 0x or # in front. Up to six digits mean an opaque colour, so
// "#FF8000" gives 0xFFFF8000; eight carry their own alpha. A missing attribute, no digits or
// trailing characters give the fallback.
uint32_t ParseColor(const TiXmlAttribute* a, uint32_t fallback) {
  if (!a) return fallback;
  std::string v = a->Value();
  if (v.rfind("0x", 0) == 0 || v.rfind("0X", 0) == 0) v = v.substr(2);
  if (!v.empty() && v[0] == '#') v = v.substr(1);
  char* end = nullptr;
  unsigned long c = std::strtoul(v.c_str(), &end, 16);
  if (v.empty() || !end || *end) return fallback;
  return v.size() <= 6 ? uint32_t(0xFF000000u | c) : uint32_t(c);
}

// Paths that start with / are read straight from disk, others through the data file system. Null
// covers a refused or unreadable path, and Create answers it with the fallback face.
std::unique_ptr<CGlyphFace> OpenFace(const std::string& path, int size, bool bold, bool italic, int outline) {
  std::vector<uint8_t> data;
  bool ok = false;
  if (!path.empty() && path[0] == '/') {
    // Outside the data tree only the system's installed faces are read.
    if (path.rfind("/usr/share/fonts/", 0) != 0 || path.find("/../") != std::string::npos) {
      KEST_LOG_WARNING(L"Font face %hs is outside the data and the system fonts; not read", path.c_str());
      return nullptr;
    }
    ok = ReadDisk(path, data);
  } else {
    ok = qvxfile::ReadDataFile(std::wstring(path.begin(), path.end()), data);
  }
  if (!ok || data.size() > size_t(INT32_MAX)) return nullptr;
  return CGlyphFace::Open(std::move(data), size, bold, italic, outline);
}

// Puts one '?' for each character beyond ASCII.
std::string Utf8Path(const std::wstring& w) {
  std::string out;
  for (wchar_t c : w) out += c < 0x80 ? char(c) : '?';
  return out;
}

}  // namespace

// --- CFont ---------------------------------------------------------------------

CFont::CFont() = default;
CFont::~CFont() { Release(); }

// Drops what the font held before, then opens the face and builds the atlas. On false the font has
// no face and DrawText returns at once. With a null render the text can still be measured, but no
// texture is made.
bool CFont::Create(const std::wstring& name, const SFontDesc& desc, CRenderSystem* render) {
  Release();
  mName = name;
  mDesc = desc;
  mDesc.size = std::clamp(mDesc.size, 4, 256);
  mRender = render;
  std::unique_ptr<CGlyphFace> face = OpenFace(mDesc.faceFile, mDesc.size, mDesc.bold, mDesc.italic, 0);
  if (!face) {
    if (!mDesc.faceFile.empty())
      KEST_LOG_WARNING(L"Font %s: face %hs not readable, using the fallback face", name.c_str(),
                       mDesc.faceFile.c_str());
    // Stored in the description so that the outline below is opened from the same file as the
    // fill.
    mDesc.faceFile = CFontManager::FallbackFace();
    face = OpenFace(mDesc.faceFile, mDesc.size, mDesc.bold, mDesc.italic, 0);
  }
  if (!face) {
    KEST_LOG_ERROR(L"Font %s: no face could be opened", name.c_str());
    return false;
  }
  mFace = std::move(face);
  // If the outline face cannot be opened, mOutline stays null and the text is drawn without one.
  if (mDesc.outline > 0)
    mOutline = OpenFace(mDesc.faceFile, mDesc.size, mDesc.bold, mDesc.italic, std::min(mDesc.outline, 16));
  mAscent = mFace->Ascent();
  mHeight = mFace->Height();
  mAtlasSize = 512;
  mAtlasPixels.assign(size_t(mAtlasSize) * mAtlasSize * 4, 0);
  // White with alpha 0: AddGlyphs writes coverage into the alpha byte only, so the vertex colour
  // alone tints the text.
  for (size_t i = 0; i < mAtlasPixels.size(); i += 4) mAtlasPixels[i] = mAtlasPixels[i + 1] = mAtlasPixels[i + 2] = 255;
  // A free texel at the border and between glyphs keeps filtering from picking up a neighbour.
  mPenX = mPenY = 1;
  mRowHeight = 0;
  // The characters of the game's languages, ready before the first frame.
  std::vector<uint32_t> codes;
  for (uint32_t c = 32; c < 127; ++c) codes.push_back(c);
  for (uint32_t c = 160; c < 0x180; ++c) codes.push_back(c);
  for (uint32_t c = 0x400; c < 0x460; ++c) codes.push_back(c);
  for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x201Eu, 0x2026u, 0x20ACu})
    codes.push_back(c);
  // This may enlarge mAtlasSize, so the texture is created only afterwards.
  AddGlyphs(codes);
  if (mRender) mRender->CreateTextureRGBA(mAtlasSize, mAtlasSize, mAtlasPixels.data(), mAtlas);
  return true;
}

void CFont::Release() {
  // mRender is used only if it is still the active render system; otherwise the pointer is
  // compared and left alone.
  if (mRender && !mAtlas.IsEmpty() && CRenderSystem::Active() == mRender) mRender->ReleaseTexture(mAtlas);
  mAtlas = CTexture();
  mOutline.reset();
  mFace.reset();
  mGlyphs.clear();
  mAtlasPixels.clear();
}

// Renders each code plain in pass 0 and outlined in pass 1, and packs the pictures left to right
// in rows. Codes already present are skipped, so duplicates in the list do no harm. True means
// that at least one glyph was added; uploading the pixels is left to the caller.
bool CFont::AddGlyphs(const std::vector<uint32_t>& codes) {
  bool added = false;
  for (uint32_t code : codes) {
    for (int pass = 0; pass < 2; ++pass) {
      const CGlyphFace* f = pass == 0 ? mFace.get() : mOutline.get();
      if (!f) continue;
      uint32_t key = pass == 0 ? code : (code | kOutlineBit);
      if (mGlyphs.count(key)) continue;
      // A code the face lacks gets no entry, which makes FindGlyph answer with '?'.
      if (!f->HasGlyph(code)) continue;
      int advance = 0;
      if (!f->Advance(code, advance)) continue;
      SGlyph g{};
      g.advance = float(advance);
      CGlyphFace::SPicture pic;
      // Spaces, and glyphs whose picture fails, still get an entry of width 0: they move the pen
      // but draw no quad.
      bool ink = code != ' ' && code != 0xA0 && f->Render(code, pic);
      if (ink && pic.width > 0 && pic.height > 0) {
        // A picture too wide for the rest of the row starts a new one below the tallest glyph so
        // far: at pen 500 in an atlas of 512, a width of 20 needs 521.
        if (mPenX + pic.width + 1 > mAtlasSize) {
          mPenX = 1;
          mPenY += mRowHeight + 1;
          mRowHeight = 0;
        }
        while (mPenY + pic.height + 1 > mAtlasSize && mAtlasSize < kMaxAtlas) {
          // Grow downwards and to the right; what is placed keeps its texels.
          int old = mAtlasSize;
          mAtlasSize *= 2;
          std::vector<uint8_t> grown(size_t(mAtlasSize) * mAtlasSize * 4, 0);
          for (size_t i = 0; i < grown.size(); i += 4) grown[i] = grown[i + 1] = grown[i + 2] = 255;
          // Copied row by row because the length of a row doubles; each texel keeps its x and y.
          for (int y = 0; y < old; ++y)
            std::memcpy(&grown[size_t(y) * mAtlasSize * 4], &mAtlasPixels[size_t(y) * old * 4], size_t(old) * 4);
          mAtlasPixels.swap(grown);
          // Texture coordinates are fractions of the atlas, so unmoved texels need new ones: x 128
          // is 0.25 of 512 but 0.125 of 1024. The glyph in hand is not in the map yet and gets its
          // own from the new size below.
          for (auto& [k, gl] : mGlyphs) {
            gl.u0 *= float(old) / mAtlasSize;
            gl.u1 *= float(old) / mAtlasSize;
            gl.v0 *= float(old) / mAtlasSize;
            gl.v1 *= float(old) / mAtlasSize;
          }
        }
        // A picture that still finds no room is left out; its glyph keeps width 0 and only moves
        // the pen.
        if (mPenY + pic.height + 1 <= mAtlasSize && pic.width + 2 <= mAtlasSize) {
          for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x)
              mAtlasPixels[(size_t(mPenY + y) * mAtlasSize + size_t(mPenX + x)) * 4 + 3] =
                  pic.coverage[size_t(y) * pic.width + x];
          g.width = pic.width;
          g.height = pic.height;
          g.u0 = float(mPenX) / mAtlasSize;
          g.v0 = float(mPenY) / mAtlasSize;
          g.u1 = float(mPenX + pic.width) / mAtlasSize;
          g.v1 = float(mPenY + pic.height) / mAtlasSize;
          // The outlined picture starts up and to the left by the outline's width, so that its
          // border surrounds the plain one.
          g.offsetX = pass == 0 ? 0 : -mDesc.outline;
          g.offsetY = pass == 0 ? 0 : -mDesc.outline;
          mPenX += pic.width + 1;
          mRowHeight = std::max(mRowHeight, pic.height);
        }
      }
      mGlyphs[key] = g;
      added = true;
    }
  }
  return added;
}

// Finds plain pictures only. Null comes back only if '?' is missing too, and callers then skip the
// character.
const CFont::SGlyph* CFont::FindGlyph(uint32_t code) const {
  auto it = mGlyphs.find(code);
  if (it != mGlyphs.end()) return &it->second;
  it = mGlyphs.find('?');
  return it == mGlyphs.end() ? nullptr : &it->second;
}

// Uploads the whole atlas once for all new characters of the text. Codes below 32, such as the
// line break, are left out. If the face has none of the missing characters, AddGlyphs returns
// false and nothing is uploaded.
void CFont::EnsureGlyphs(const std::wstring& text) {
  if (!mFace) return;
  std::vector<uint32_t> missing;
  for (wchar_t c : text)
    if (c >= 32 && !mGlyphs.count(uint32_t(c))) missing.push_back(uint32_t(c));
  if (missing.empty()) return;
  size_t before = mAtlasSize;
  if (AddGlyphs(missing) && mRender && !mAtlas.IsEmpty()) {
    (void)before;
    mRender->UpdateTextureRGBA(mAtlas, mAtlasSize, mAtlasSize, mAtlasPixels.data());
  }
}

float CFont::GetLineHeight() const { return float(mHeight) * mDesc.lineSpacing; }

// Gives the unscaled width of the widest line. Each character adds kerning with its left
// neighbour, its advance and the tracking, the last one included. DrawRun moves its pen by the
// same sum; if the two differ, centred and right-aligned lines shift.
float CFont::GetTextWidth(const std::wstring& text) const {
  float best = 0, w = 0;
  wchar_t prev = 0;
  for (wchar_t c : text) {
    if (c == L'\n') {
      best = std::max(best, w);
      w = 0;
      prev = 0;
      continue;
    }
    if (const SGlyph* g = FindGlyph(uint32_t(c))) {
      if (prev && mFace) w += float(mFace->Kerning(uint32_t(prev), uint32_t(c)));
      w += g->advance + mDesc.tracking;
    }
    prev = c;
  }
  return std::max(best, w);
}

void CFont::MeasureText(const std::wstring& text, float& width, float& height) const {
  width = GetTextWidth(text);
  int lines = 1;
  for (wchar_t c : text)
    if (c == L'\n') ++lines;
  // The last line counts without line spacing: three lines of height 20 at spacing 1.5 give 20 + 2
  // * 30 = 80.
  height = text.empty() ? 0.0f : float(mHeight) + float(lines - 1) * GetLineHeight();
}

// Collects the whole text in one vertex list and draws it in one call. x is the left edge, centre
// or right edge of each line by align; z is the top of the first line and falls with each further
// one. dx and dy shift the run before scaling. An outline run still advances by the plain glyph,
// so that it lines up with the fill.
void CFont::DrawRun(const std::wstring& text, float x, float z, uint32_t color, int align, float scale, int dx, int dy,
                    bool outline) {
  std::vector<kest::backend::Vertex> verts;
  verts.reserve(text.size() * 6);
  size_t start = 0;
  float lineZ = z;
  // The <= lets the empty line after a trailing break through; start then becomes size + 1 and
  // ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    float w = GetTextWidth(line) * scale;
    float pen = x;
    if (align == FONT_ALIGN_CENTER)
      pen -= w * 0.5f;
    else if (align == FONT_ALIGN_RIGHT)
      pen -= w;
    wchar_t prev = 0;
    for (wchar_t c : line) {
      const SGlyph* base = FindGlyph(uint32_t(c));
      if (!base) continue;
      if (prev && mFace) pen += scale * float(mFace->Kerning(uint32_t(prev), uint32_t(c)));
      const SGlyph* g = base;
      if (outline) {
        auto it = mGlyphs.find(uint32_t(c) | kOutlineBit);
        g = it == mGlyphs.end() ? nullptr : &it->second;
      }
      if (g && g->width > 0) {
        float x0 = pen + scale * float(g->offsetX + dx), x1 = x0 + scale * float(g->width);
        float z0 = lineZ - scale * float(g->offsetY + dy), z1 = z0 - scale * float(g->height);
        kest::backend::Vertex a, b, cc, d;
        a.pos[0] = x0;
        a.pos[2] = z0;
        a.uv[0] = g->u0;
        a.uv[1] = g->v0;
        b.pos[0] = x1;
        b.pos[2] = z0;
        b.uv[0] = g->u1;
        b.uv[1] = g->v0;
        cc.pos[0] = x0;
        cc.pos[2] = z1;
        cc.uv[0] = g->u0;
        cc.uv[1] = g->v1;
        d.pos[0] = x1;
        d.pos[2] = z1;
        d.uv[0] = g->u1;
        d.uv[1] = g->v1;
        a.color = b.color = cc.color = d.color = color;
        // Two triangles that share the diagonal from top right to bottom left.
        verts.insert(verts.end(), {a, b, cc, b, d, cc});
      }
      pen += scale * (base->advance + mDesc.tracking);
      prev = c;
    }
    lineZ -= GetLineHeight() * scale;
    start = end + 1;
  }
  if (!verts.empty()) mRender->DrawVertices(PT_TRIANGLELIST, verts.data(), int(verts.size()), true);
}

void CFont::DrawText(const std::wstring& text, float x, float z, uint32_t color, int align, float scale) {
  if (!mRender || !mFace || text.empty()) return;
  // Must come before the runs, which only look glyphs up, and before the atlas is bound, since it
  // may grow here.
  EnsureGlyphs(text);
  CRenderSystem& r = *mRender;
  // Text draws with its own states; the game's are put back afterwards.
  float world[16], view[16], proj[16];
  r.GetTransform(TS_WORLD, world);
  r.GetTransform(TS_VIEW, view);
  r.GetTransform(TS_PROJECTION, proj);
  // The states set below are those in this list and in the stage values saved after it. A state
  // added to the setup must be saved here too, or it leaks into the game's drawing.
  const int states[] = {7, 14, 15, 19, 20, 22, 27, 137};
  uint32_t saved[std::size(states)];
  for (size_t i = 0; i < std::size(states); ++i) saved[i] = r.GetRenderState(states[i]);
  uint32_t stage[7];
  for (int i = 1; i <= 6; ++i) stage[i] = r.GetTextureStageState(0, i);
  uint32_t stage1 = r.GetTextureStageState(1, 1);
  uint32_t flags0 = r.GetTextureStageState(0, 24);

  r.SetTransformIdentityWorld2D();
  r.SetRenderState(7, 0);
  r.SetRenderState(14, 0);
  r.SetRenderState(15, 0);
  r.SetRenderState(19, 5);
  r.SetRenderState(20, 6);
  r.SetRenderState(22, 1);
  r.SetRenderState(27, 1);
  r.SetRenderState(137, 0);
  r.SetTextureStageState(0, 1, 4);
  r.SetTextureStageState(0, 2, 2);
  r.SetTextureStageState(0, 3, 0);
  r.SetTextureStageState(0, 4, 4);
  r.SetTextureStageState(0, 5, 2);
  r.SetTextureStageState(0, 6, 0);
  r.SetTextureStageState(1, 1, 1);
  r.SetTextureStageState(0, 24, 0);
  r.SetTexture(0, &mAtlas);

  // Later runs cover earlier ones, so the shadow goes first and the fill last.
  if (mDesc.shadowX || mDesc.shadowY)
    DrawRun(text, x, z, mDesc.shadowColor, align, scale, mDesc.shadowX, mDesc.shadowY, false);
  if (mOutline) {
    // The outline fades with the text, as the two alphas are multiplied: 128 and 128 give 128 *
    // 128 / 255 = 64.
    uint32_t oc =
        (mDesc.outlineColor & 0x00FFFFFF) | (uint32_t(((mDesc.outlineColor >> 24) * (color >> 24)) / 255) << 24);
    DrawRun(text, x, z, oc, align, scale, 0, 0, true);
  }
  DrawRun(text, x, z, color, align, scale, 0, 0, false);

  r.SetTexture(0, nullptr);
  r.SetTransform(TS_WORLD, world);
  r.SetTransform(TS_VIEW, view);
  r.SetTransform(TS_PROJECTION, proj);
  for (size_t i = 0; i < std::size(states); ++i) r.SetRenderState(states[i], saved[i]);
  for (int i = 1; i <= 6; ++i) r.SetTextureStageState(0, i, stage[i]);
  r.SetTextureStageState(1, 1, stage1);
  r.SetTextureStageState(0, 24, flags0);
}

// --- CFontManager --------------------------------------------------------------

CFontManager::~CFontManager() { Release(); }

std::string CFontManager::FallbackFace() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// Destroys the fonts, so pointers from GetFont are dead afterwards.
void CFontManager::Release() {
  mFonts.clear();
  mDefaultFont.reset();
}

long CFontManager::AddResourceFont(const std::wstring& fontName, const std::wstring& file,
                                   const std::wstring& metricFile, const std::wstring& code) {
  return Add(fontName, file, L"", metricFile, code);
}
long CFontManager::AddResourceFont(const std::wstring& file, const std::wstring& metricFile, const std::wstring& code) {
  return Add(L"", file, L"", metricFile, code);
}
long CFontManager::AddResourceFontEffect(const std::wstring& fontName, const std::wstring& file,
                                         const std::wstring& effectFile, const std::wstring& metricFile,
                                         const std::wstring& code) {
  return Add(fontName, file, effectFile, metricFile, code);
}
long CFontManager::AddResourceFontEffect(const std::wstring& file, const std::wstring& effectFile,
                                         const std::wstring& metricFile, const std::wstring& code) {
  return Add(L"", file, effectFile, metricFile, code);
}

namespace {

// Null covers an empty name, an unreadable file, bad XML and a missing root, so callers can use
// RootElement at once.
std::unique_ptr<TiXmlDocument> ReadXml(const std::wstring& file) {
  std::vector<uint8_t> bytes;
  if (file.empty() || !qvxfile::ReadDataFile(file, bytes, qvxfile::FT_XML)) return nullptr;
  auto doc = std::make_unique<TiXmlDocument>();
  if (!doc->Parse(std::string(bytes.begin(), bytes.end()), file) || !doc->RootElement()) return nullptr;
  return doc;
}

// Overwrites only what is given; an empty Face or a Size of 0 or less keeps the earlier value.
void ReadFaceAttributes(const TiXmlElement* e, SFontDesc& d) {
  const TiXmlAttributeSet& a = e->GetAttributeSet();
  if (const TiXmlAttribute* v = a.FindUpper("Face"); v && !v->Value().empty()) d.faceFile = v->Value();
  if (const TiXmlAttribute* v = a.FindUpper("Size"); v && v->IntValue() > 0) d.size = v->IntValue();
  if (const TiXmlAttribute* v = a.FindUpper("Bold")) d.bold = v->IntValue() != 0;
  if (const TiXmlAttribute* v = a.FindUpper("Italic")) d.italic = v->IntValue() != 0;
}

}  // namespace

// A font file is used directly; another file is read as an XML description. Without a readable
// description, a name or an openable face the result is -1, while a missing effect or metric file
// only warns. 0 means the font is registered.
long CFontManager::Add(const std::wstring& fontName, const std::wstring& file, const std::wstring& effectFile,
                       const std::wstring& metricFile, const std::wstring& code) {
  SFontDesc desc = mDefaults;
  std::wstring name = fontName;
  if (EndsWithNoCase(file, L".ttf") || EndsWithNoCase(file, L".otf")) {
    desc.faceFile = Utf8Path(file);
    if (name.empty()) {
      size_t slash = file.find_last_of(L"\\/");
      name = file.substr(slash == std::wstring::npos ? 0 : slash + 1);
      // Both accepted extensions have four characters: "Fonts/Title.ttf" becomes "Title".
      name = name.substr(0, name.size() - 4);
    }
  } else {
    auto doc = ReadXml(file);
    if (!doc) {
      KEST_LOG_ERROR(L"Font description %s not found or not XML", file.c_str());
      return -1;
    }
    const TiXmlElement* root = doc->RootElement();
    ReadFaceAttributes(root, desc);
    if (name.empty())
      if (const TiXmlAttribute* n = root->GetAttributeSet().FindUpper("Name")) name = n->ValueUtf8();
  }
  if (name.empty()) {
    KEST_LOG_ERROR(L"Font %s has no name", file.c_str());
    return -1;
  }
  if (!effectFile.empty()) {
    if (auto doc = ReadXml(effectFile)) {
      const TiXmlAttributeSet& a = doc->RootElement()->GetAttributeSet();
      if (const TiXmlAttribute* v = a.FindUpper("Outline")) desc.outline = std::clamp(v->IntValue(), 0, 16);
      desc.outlineColor = ParseColor(a.FindUpper("OutlineColor"), desc.outlineColor);
      if (const TiXmlAttribute* v = a.FindUpper("ShadowX")) desc.shadowX = std::clamp(v->IntValue(), -32, 32);
      if (const TiXmlAttribute* v = a.FindUpper("ShadowY")) desc.shadowY = std::clamp(v->IntValue(), -32, 32);
      desc.shadowColor = ParseColor(a.FindUpper("ShadowColor"), desc.shadowColor);
    } else {
      KEST_LOG_WARNING(L"Font effect %s not found; the font is drawn plain", effectFile.c_str());
    }
  }
  if (!metricFile.empty()) {
    if (auto doc = ReadXml(metricFile)) {
      const TiXmlAttributeSet& a = doc->RootElement()->GetAttributeSet();
      if (const TiXmlAttribute* v = a.FindUpper("Tracking")) desc.tracking = std::clamp(v->FloatValue(), -32.0f, 32.0f);
      if (const TiXmlAttribute* v = a.FindUpper("LineSpacing"))
        desc.lineSpacing = std::clamp(v->FloatValue(), 0.25f, 4.0f);
    } else {
      KEST_LOG_WARNING(L"Font metrics %s not found; the face's own are used", metricFile.c_str());
    }
  }
  auto font = std::make_unique<CFont>();
  if (!font->Create(name, desc, mRender)) return -1;
  // Code "de" and name "Title" give the key "de|title", an empty code "|title". A second font
  // under one key replaces and destroys the first, so earlier pointers to it go dead.
  mFonts[Lower(code) + L"|" + Lower(name)] = std::move(font);
  return 0;
}

// Fonts added later start from these values; those already added keep theirs. Dropping the default
// font makes GetFont build it anew.
long CFontManager::LoadDefaultInitFont(const void* element) {
  const auto* e = static_cast<const TiXmlElement*>(element);
  if (!e) return -1;
  ReadFaceAttributes(e, mDefaults);
  mDefaultFont.reset();
  return 0;
}

// Tries the current language, then the font without a language, then the name under another
// language, and last the default font. Null means that even the default could not be created; the
// next call tries again.
CFont* CFontManager::GetFont(const std::wstring& name) {
  std::wstring key = Lower(name);
  auto it = mFonts.find(Lower(mLanguage) + L"|" + key);
  if (it == mFonts.end()) it = mFonts.find(L"|" + key);
  // Comparing from the bar on keeps "title" from matching "de|subtitle".
  if (it == mFonts.end())
    for (auto f = mFonts.begin(); f != mFonts.end(); ++f)
      if (f->first.size() > key.size() &&
          f->first.compare(f->first.size() - key.size() - 1, std::wstring::npos, L"|" + key) == 0) {
        it = f;
        break;
      }
  if (it != mFonts.end()) return it->second.get();
  if (!mDefaultFont) {
    mDefaultFont = std::make_unique<CFont>();
    if (!mDefaultFont->Create(L"default", mDefaults, mRender)) {
      mDefaultFont.reset();
      return nullptr;
    }
  }
  return mDefaultFont.get();
}

}  // namespace qvxcore
