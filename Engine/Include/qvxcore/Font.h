#pragma once
// A font of the render system: a TrueType face at one pixel size, its glyphs
// drawn into one atlas texture when the font is loaded (more are added when a
// text needs a character the atlas lacks). Text is drawn in the 2D world
// (x right, z up), measured in the same units.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qvxcore/Texture.h"

#pragma GCC visibility push(default)

namespace qvxcore {

class CRenderSystem;
class CGlyphFace;

// Text alignment bits for DrawText.
enum : int {
  FONT_ALIGN_LEFT = 0,
  FONT_ALIGN_CENTER = 1,
  FONT_ALIGN_RIGHT = 2,
};

struct SFontDesc {
  std::string faceFile;  // resolved path of the TrueType file
  int size = 24;         // pixel height
  bool bold = false;
  bool italic = false;
  int outline = 0;  // outline width in pixels (effect files)
  uint32_t outlineColor = 0xFF000000;
  int shadowX = 0;
  int shadowY = 0;
  uint32_t shadowColor = 0x80000000;
  float tracking = 0.0f;     // extra advance per character
  float lineSpacing = 1.0f;  // line height factor
};

class CFont {
 public:
  CFont();
  ~CFont();
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  // Opens the face; false (and a log entry) when it cannot be opened.
  bool Create(const std::wstring& name, const SFontDesc& desc, CRenderSystem* render);
  void Release();

  const std::wstring& GetName() const { return mName; }
  int GetSize() const { return mDesc.size; }
  float GetLineHeight() const;
  // Width of one line (the widest line of a text with line breaks).
  float GetTextWidth(const std::wstring& text) const;
  // Width and height of the whole text.
  void MeasureText(const std::wstring& text, float& width, float& height) const;

  // Draws the text with its top-left corner (or top-centre / top-right by
  // "align") at (x, z) of the 2D world, scaled by "scale", in ARGB "color".
  void DrawText(const std::wstring& text, float x, float z, uint32_t color, int align = FONT_ALIGN_LEFT,
                float scale = 1.0f);

  const CTexture& GetAtlas() const { return mAtlas; }
  int GlyphCount() const { return int(mGlyphs.size()); }

 private:
  struct SGlyph {
    float u0, v0, u1, v1;  // in the atlas
    int width, height;     // bitmap size
    int offsetX, offsetY;  // from the pen position and the line's top
    float advance;
  };
  bool AddGlyphs(const std::vector<uint32_t>& codes);
  const SGlyph* FindGlyph(uint32_t code) const;
  void EnsureGlyphs(const std::wstring& text);
  void DrawRun(const std::wstring& text, float x, float z, uint32_t color, int align, float scale, int dx, int dy,
               bool shadow);

  std::wstring mName;
  SFontDesc mDesc;
  CRenderSystem* mRender = nullptr;
  std::unique_ptr<CGlyphFace> mFace;     // the TrueType face
  std::unique_ptr<CGlyphFace> mOutline;  // the same face with an outline, for effects
  CTexture mAtlas;
  int mAtlasSize = 512;
  std::vector<uint8_t> mAtlasPixels;  // RGBA, white with coverage in alpha
  int mPenX = 1;
  int mPenY = 1;
  int mRowHeight = 0;
  int mAscent = 0;
  int mHeight = 0;
  std::map<uint32_t, SGlyph> mGlyphs;
};

// The fonts by name. Resource fonts come from font description files
// (docs/formats.md, "Fonts"); the default-init element sets what a font
// inherits when its description leaves something out.
class CFontManager {
 public:
  explicit CFontManager(CRenderSystem* render) : mRender(render) {}
  ~CFontManager();

  // The font description "file" under the name "fontName" (or under the
  // description's own name). "metricFile" may adjust spacing (may be empty),
  // "code" is the language the font serves (empty: every language).
  long AddResourceFont(const std::wstring& fontName, const std::wstring& file, const std::wstring& metricFile,
                       const std::wstring& code);
  long AddResourceFont(const std::wstring& file, const std::wstring& metricFile, const std::wstring& code);
  long AddResourceFontEffect(const std::wstring& fontName, const std::wstring& file, const std::wstring& effectFile,
                             const std::wstring& metricFile, const std::wstring& code);
  long AddResourceFontEffect(const std::wstring& file, const std::wstring& effectFile, const std::wstring& metricFile,
                             const std::wstring& code);
  // Reads the defaults from a "DefaultInit" element's attributes (Face, Size, ...).
  long LoadDefaultInitFont(const void* tiXmlElement);
  void SetDefaults(const SFontDesc& desc) { mDefaults = desc; }
  const SFontDesc& GetDefaults() const { return mDefaults; }

  // The font of a name for the current language, then for every language;
  // then the default font (the fallback face at the default size), never null
  // once a render system exists.
  CFont* GetFont(const std::wstring& name);
  void SetLanguage(const std::wstring& code) { mLanguage = code; }
  int Count() const { return int(mFonts.size()); }
  void Release();

  // The fallback face shipped with the system.
  static std::string FallbackFace();

 private:
  long Add(const std::wstring& fontName, const std::wstring& file, const std::wstring& effectFile,
           const std::wstring& metricFile, const std::wstring& code);
  CRenderSystem* mRender;
  SFontDesc mDefaults;
  std::wstring mLanguage;
  std::map<std::wstring, std::unique_ptr<CFont>> mFonts;  // key: lower-case code + '|' + name
  std::unique_ptr<CFont> mDefaultFont;
};

}  // namespace qvxcore

#pragma GCC visibility pop
