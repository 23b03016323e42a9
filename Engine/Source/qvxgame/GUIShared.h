#pragma once
// Helpers the GUI controls share: the frame's pointer and keyboard state,
// attribute reading, text measuring and wrapping, and 2D draw submission.
#include <cstdint>
#include <string>
#include <vector>

#include "qvxcore/Mesh.h"
#include "qvxgame/GUIBaseObject.h"

class TiXmlElement;

namespace qvxgame::gui {

// The input of one frame as the controls read it.
SGUIInput GatherInput(CGameCore* core, CMouseCursor* cursor, bool render2D);

// Attribute readers: the named attribute (case-blind) or the default.
bool HasAttr(const TiXmlElement* e, const wchar_t* name);
std::wstring AttrText(const TiXmlElement* e, const wchar_t* name, const std::wstring& def = L"");
int AttrInt(const TiXmlElement* e, const wchar_t* name, int def);
float AttrFloat(const TiXmlElement* e, const wchar_t* name, float def);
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

// Draws a textured quad centred at (x, z) of the 2D layout.
void DrawSprite(const void* owner, const std::wstring& texture, float x, float z, float w, float h, float alpha,
                uint32_t argb, bool render2D);
// Draws lines of text inside a box centred at (x, z); "align" 0 left, 1 centre, 2 right.
void DrawText(const void* owner, const std::wstring& text, const std::wstring& font, float x, float z, float w,
              float h, float alpha, uint32_t argb, int align, bool render2D);

}  // namespace qvxgame::gui
