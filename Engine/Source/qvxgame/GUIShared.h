#pragma once
// Helpers the GUI controls share: the frame's pointer and keyboard state,
// attribute reading, text measuring and wrapping, and 2D draw submission.
#include <cstdint>
#include <string>
#include <vector>

#include "qvxcore/Mesh.h"
#include "qvxgame/GUIBaseObject.h"

class TiXmlElement;

namespace qvxcore {
class CFont;
}

namespace qvxgame::gui {

// The input of one frame as the controls read it.
SGUIInput GatherInput(CGameCore* core, CMouseCursor* cursor, bool render2D);

// Attribute readers: the named attribute (case-blind) or the default.
bool HasAttr(const TiXmlElement* e, const wchar_t* name);
std::wstring AttrText(const TiXmlElement* e, const wchar_t* name, const std::wstring& def = L"");
int AttrInt(const TiXmlElement* e, const wchar_t* name, int def);
float AttrFloat(const TiXmlElement* e, const wchar_t* name, float def);
// AttrFloat for a value with a meaningful range: a value that is not a
// finite number in [lo, hi] is logged and def is used instead.
float AttrFloatIn(const TiXmlElement* e, const wchar_t* name, float def, float lo, float hi);
// The ranges of layout values: coordinates and sizes in design units, far
// beyond any screen but short of what breaks the arithmetic.
inline constexpr float kLayoutReach = 100000.0f;
// An ARGB colour written as hex ("FFFFFFFF", "0xFF00FF00", "#80FFFFFF");
// a malformed value gives the default and a warning.
uint32_t AttrColor(const TiXmlElement* e, const wchar_t* name, uint32_t def);

qvxcore::SColorValue ToColor(uint32_t argb, float alpha);

// Text metrics of a font size: the advance of a character and the height of
// a line, in layout units.
float CharAdvance(float size, wchar_t c);
float LineHeight(float size);
float TextWidth(const std::wstring& line, float size);
// Splits text into lines at its line breaks and, when maxWidth > 0, at the
// spaces before a line grows wider than maxWidth (a single word wider than
// that is cut between characters).
std::vector<std::wstring> WrapText(const std::wstring& text, float size, float maxWidth);

// How a control measures text: with the render system's font of that name
// (its real glyph advances and line height, scaled to the control's size)
// when a render system has one to draw with, else with the approximate
// metric above.
class CTextMetric {
 public:
  CTextMetric(const std::wstring& font, float size);
  bool IsReal() const { return mFont != nullptr; }
  float Width(const std::wstring& line) const;
  float Advance(wchar_t c) const;
  float LineHeight() const;
  std::vector<std::wstring> Wrap(const std::wstring& text, float maxWidth) const;

 private:
  qvxcore::CFont* mFont = nullptr;
  float mSize = 24.0f;
  float mScale = 1.0f;
};

// Draws a textured quad centred at (x, z) of the 2D layout.
void DrawSprite(const void* owner, const std::wstring& texture, float x, float z, float w, float h, float alpha,
                uint32_t argb, bool render2D);
// Draws lines of text inside a box centred at (x, z); "align" 0 left, 1 centre,
// 2 right; "size" the font height wanted (0: the font's own).
void DrawText(const void* owner, const std::wstring& text, const std::wstring& font, float x, float z, float w, float h,
              float alpha, uint32_t argb, int align, bool render2D, float size = 0.0f);

}  // namespace qvxgame::gui
