/*
 * Gives the controls their common helpers in three groups: gathering a frame's input, reading
 * layout attributes with defaults, and measuring and drawing text and sprites. Attribute readers
 * accept a null element and return the default. Text measuring uses the real font when the render
 * system has one and fixed character proportions otherwise, with a single wrapping routine behind
 * both. The draw helpers don't draw themselves but fill an SDrawCall and submit it.
 */
#include "GUIShared.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "TiXml/TiXml.h"
#include "qvxcore/InputSystem.h"
#include "qvxcore/Log.h"
#include "qvxcore/RenderSystem.h"
#include "qvxgame/GameCore.h"
#include "qvxgame/MouseCursor.h"

namespace qvxgame::gui {

namespace {
// The input system grows its per-frame queries with the window layer; until
// it has them the controls see no buttons and no typing.
template <class T>
bool ButtonState(const T* input, int query) {
  // The check has to depend on the template parameter: for a fixed type, a missing method would be
  // a compile error instead of false.
  if constexpr (requires { input->IsButton(0, query); })
    return input->IsButton(0, query);
  else
    return false;
}
template <class T>
std::wstring TypedText(const T* input) {
  if constexpr (requires { input->GetTypedText(); })
    return input->GetTypedText();
  else
    return std::wstring();
}
}  // namespace

// Without a cursor hasPoint stays false, so forms pick nothing. Without a core or input system the
// button flags and typed text keep their initial values.
SGUIInput GatherInput(CGameCore* core, CMouseCursor* cursor, bool render2D) {
  SGUIInput in;
  if (cursor) {
    in.hasPoint = true;
    if (render2D) {
      qvxmath::Vec3 p;
      cursor->GetPosition2D(p, 1);
      // Controls lie in the x-z plane, so the cursor's 2D y becomes z and hit tests work alike in
      // both modes.
      in.point = qvxmath::Vec3(p.x, 0.0f, p.y);
    } else {
      in.point = cursor->GetPosition3D(1);
    }
  }
  if (const qvxcore::CInputSystem* input = core ? core->GetInput() : nullptr) {
    in.pressed = ButtonState(input, 1);
    in.held = ButtonState(input, 2);
    in.released = ButtonState(input, 4);
    in.typed = TypedText(input);
  }
  return in;
}

bool HasAttr(const TiXmlElement* e, const wchar_t* name) {
  return e && e->GetAttributeSet().FindUpper(std::wstring_view(name)) != nullptr;
}

// An attribute that is present but empty gives an empty string; the default is just for a missing
// one.
std::wstring AttrText(const TiXmlElement* e, const wchar_t* name, const std::wstring& def) {
  const TiXmlAttribute* a = e ? e->GetAttributeSet().FindUpper(std::wstring_view(name)) : nullptr;
  return a ? a->ValueUtf8() : def;
}

int AttrInt(const TiXmlElement* e, const wchar_t* name, int def) {
  const TiXmlAttribute* a = e ? e->GetAttributeSet().FindUpper(std::wstring_view(name)) : nullptr;
  return a ? a->IntValue() : def;
}

float AttrFloat(const TiXmlElement* e, const wchar_t* name, float def) {
  const TiXmlAttribute* a = e ? e->GetAttributeSet().FindUpper(std::wstring_view(name)) : nullptr;
  if (!a) return def;
  const float v = a->FloatValue();
  // Infinity and NaN would spread through later layout arithmetic, so the default replaces them
  // without a warning.
  return std::isfinite(v) ? v : def;
}

float AttrFloatIn(const TiXmlElement* e, const wchar_t* name, float def, float lo, float hi) {
  const TiXmlAttribute* a = e ? e->GetAttributeSet().FindUpper(std::wstring_view(name)) : nullptr;
  if (!a) return def;
  const float v = a->FloatValue();
  // Both ends are allowed. A value outside is not clamped but replaced by the default, which isn't
  // checked against the range itself.
  if (std::isfinite(v) && v >= lo && v <= hi) return v;
  const TiXmlAttribute* n = e->GetAttributeSet().FindUpper(std::wstring_view(L"Name"));
  KEST_LOG_WARNING(L"Form layout: %s %s=\"%s\" is out of range (%g to %g); %g is used",
                   n ? n->ValueUtf8().c_str() : L"(unnamed)", name, a->ValueUtf8().c_str(), static_cast<double>(lo),
                   static_cast<double>(hi), static_cast<double>(def));
  return def;
}

uint32_t AttrColor(const TiXmlElement* e, const wchar_t* name, uint32_t def) {
  const TiXmlAttribute* a = e ? e->GetAttributeSet().FindUpper(std::wstring_view(name)) : nullptr;
  if (!a) return def;
  std::wstring s = a->ValueUtf8();
  size_t start = 0;
  if (!s.empty() && s[0] == L'#')
    start = 1;
  else if (s.size() > 1 && s[0] == L'0' && (s[1] == L'x' || s[1] == L'X'))
    start = 2;
  const std::wstring hex = s.substr(start);
  // One to eight digits are accepted, so the 4-bit shifts below can't push a valid value out of 32
  // bits.
  bool ok = !hex.empty() && hex.size() <= 8;
  uint32_t v = 0;
  for (wchar_t c : hex) {
    int d = (c >= L'0' && c <= L'9')   ? c - L'0'
            : (c >= L'a' && c <= L'f') ? c - L'a' + 10
            : (c >= L'A' && c <= L'F') ? c - L'A' + 10
                                       : -1;
    if (d < 0) {
      ok = false;
      break;
    }
    v = (v << 4) | uint32_t(d);
  }
  if (!ok) {
    KEST_LOG_WARNING(L"Form layout: colour %s=\"%s\" is not ARGB hex", name, s.c_str());
    return def;
  }
  // Six digits give an opaque colour.
  if (hex.size() <= 6) v |= 0xFF000000u;
  return v;
}

// The factor scales just the alpha channel: 0x80FF0000 with 0.5 gives an alpha of about 0.25 and
// leaves red at 1.
qvxcore::SColorValue ToColor(uint32_t argb, float alpha) {
  qvxcore::SColorValue c;
  c.a = float((argb >> 24) & 0xFF) / 255.0f * alpha;
  c.r = float((argb >> 16) & 0xFF) / 255.0f;
  c.g = float((argb >> 8) & 0xFF) / 255.0f;
  c.b = float(argb & 0xFF) / 255.0f;
  return c;
}

// Rough proportions for when no font is available. At size 20, "Will" is 16 + 6 + 6 + 6 = 34 wide.
float CharAdvance(float size, wchar_t c) {
  if (c == L' ') return size * 0.3f;
  if (c == L'i' || c == L'l' || c == L'.' || c == L',' || c == L'!' || c == L'\'') return size * 0.3f;
  if (c == L'm' || c == L'w' || c == L'M' || c == L'W') return size * 0.8f;
  return size * 0.55f;
}

float LineHeight(float size) { return size * 1.25f; }

float TextWidth(const std::wstring& line, float size) {
  float w = 0.0f;
  for (wchar_t c : line) w += CharAdvance(size, c);
  return w;
}

namespace {
// Newlines always break and a carriage return before them is removed. Within a paragraph, words
// fill a line greedily until the next would pass maxWidth. Empty text gives one empty line, and a
// trailing newline adds another. The width function is passed in so that font and fallback
// measuring break by the same rules.
template <class AdvanceFn>
std::vector<std::wstring> WrapWith(const std::wstring& text, float maxWidth, AdvanceFn advance) {
  auto width = [&](const std::wstring& s) {
    float w = 0.0f;
    for (wchar_t c : s) w += advance(c);
    return w;
  };

  std::vector<std::wstring> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find(L'\n', start);
    std::wstring para = text.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start);
    if (!para.empty() && para.back() == L'\r') para.pop_back();
    // Without a limit the paragraph is kept as it is, including leading spaces, which the wrapping
    // branch drops.
    if (maxWidth <= 0.0f) {
      lines.push_back(para);
    } else {
      std::wstring cur;
      float curW = 0.0f;
      size_t i = 0;
      // The test includes the end position so that an empty paragraph still makes one pass; a
      // trailing space likewise yields a final empty word.
      while (i <= para.size()) {
        size_t sp = para.find(L' ', i);
        std::wstring word = para.substr(i, sp == std::wstring::npos ? std::wstring::npos : sp - i);
        const float wordW = width(word);
        const float spaceW = cur.empty() ? 0.0f : advance(L' ');
        // With words 11 wide, a space of 3 and a limit of 20, "aa bb" needs 25, so "aa" is
        // finished and "bb" starts the next line without the space.
        if (!cur.empty() && curW + spaceW + wordW > maxWidth) {
          lines.push_back(cur);
          cur.clear();
          curW = 0.0f;
        }
        if (cur.empty() && wordW > maxWidth) {
          // A word wider than the line: cut it between characters.
          std::wstring piece;
          float pw = 0.0f;
          for (wchar_t c : word) {
            const float cw = advance(c);
            // The first character of a piece is taken even if it is wider than the line, since
            // otherwise empty lines would be added.
            if (!piece.empty() && pw + cw > maxWidth) {
              lines.push_back(piece);
              piece.clear();
              pw = 0.0f;
            }
            piece += c;
            pw += cw;
          }
          // The last piece stays open so that following words can share its line.
          cur = piece;
          curW = pw;
        } else {
          if (!cur.empty()) {
            cur += L' ';
            curW += spaceW;
          }
          cur += word;
          curW += wordW;
        }
        if (sp == std::wstring::npos) break;
        i = sp + 1;
      }
      lines.push_back(cur);
    }
    if (nl == std::wstring::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace

std::vector<std::wstring> WrapText(const std::wstring& text, float size, float maxWidth) {
  return WrapWith(text, maxWidth, [size](wchar_t c) { return CharAdvance(size, c); });
}

// A size that isn't positive becomes 24. The font is used only if it reports a positive size and
// line height, which also keeps the division valid. A 48-size font measured for size 24 gets scale
// 0.5, so a width of 100 counts as 50.
CTextMetric::CTextMetric(const std::wstring& font, float size) : mSize(size > 0.0f ? size : 24.0f) {
  qvxcore::CRenderSystem* render = qvxcore::CRenderSystem::Active();
  qvxcore::CFont* f = render ? render->GetFont(font) : nullptr;
  if (f && f->GetSize() > 0 && f->GetLineHeight() > 0.0f) {
    mFont = f;
    mScale = mSize / float(f->GetSize());
  }
}

float CTextMetric::Advance(wchar_t c) const {
  if (!mFont) return CharAdvance(mSize, c);
  return mFont->GetTextWidth(std::wstring(1, c)) * mScale;
}

float CTextMetric::Width(const std::wstring& line) const {
  // The font's own width counts kerning between the characters.
  return mFont ? mFont->GetTextWidth(line) * mScale : TextWidth(line, mSize);
}

float CTextMetric::LineHeight() const { return mFont ? mFont->GetLineHeight() * mScale : gui::LineHeight(mSize); }

// Lines are filled by summing single characters, so with a kerned font the result of Width for a
// finished line can differ slightly from that sum.
std::vector<std::wstring> CTextMetric::Wrap(const std::wstring& text, float maxWidth) const {
  return WrapWith(text, maxWidth, [this](wchar_t c) { return Advance(c); });
}

void DrawSprite(const void* owner, const std::wstring& texture, float x, float z, float w, float h, float alpha,
                uint32_t argb, bool render2D) {
  if (alpha <= 0.0f || texture.empty()) return;
  qvxcore::SDrawCall call;
  call.object = owner;
  call.kind = qvxcore::EDrawKind::Sprite;
  call.texture = texture;
  call.alpha = alpha;
  // The fade travels in call.alpha, so the colour is converted with a factor of 1; passing alpha
  // here too would put it in the call twice.
  call.color = ToColor(argb, 1.0f);
  call.render2D = render2D;
  // The list box passes the centre of a line as x and z, with its full width and height.
  call.rect[0] = x;
  call.rect[1] = z;
  call.rect[2] = w;
  call.rect[3] = h;
  qvxcore::SubmitDraw(call);
}

void DrawText(const void* owner, const std::wstring& text, const std::wstring& font, float x, float z, float w, float h,
              float alpha, uint32_t argb, int align, bool render2D, float size) {
  if (alpha <= 0.0f || text.empty()) return;
  qvxcore::SDrawCall call;
  call.object = owner;
  call.kind = qvxcore::EDrawKind::Text;
  call.text = text;
  call.renderSetting = font;  // text draws name their font here
  call.alpha = alpha;
  call.color = ToColor(argb, 1.0f);
  call.render2D = render2D;
  call.rect[0] = x;
  call.rect[1] = z;
  call.rect[2] = w;
  call.rect[3] = h;
  // The alignment travels as a float in the first uv slot of a text draw.
  call.uv[0] = float(align);
  call.textBox = true;
  call.textSize = size;
  qvxcore::SubmitDraw(call);
}

}  // namespace qvxgame::gui
