#pragma once
// A text: given directly or by a text key, in a font, an ARGB colour, cut
// into lines at a maximum width when wrapping is on. Takes no input. Without
// a Width and Height in the layout its box is the measured size of the text.
#include <string>
#include <vector>

#include "qvxgame/GUIBaseObject.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CGUILabel : public CGUIBaseObject {
 public:
  explicit CGUILabel(CGameCore* core, CGUIBaseObject* parent = nullptr);

  long LoadProperty(const TiXmlElement* element, int flags) override;
  bool IsInteractive() const override { return false; }
  long RenderAlways() override;
  void SetText(const std::wstring& text) override;
  void ReInit() override;

  void SetWrap(int wrap, float maxWidth);
  int GetWrap() const { return mWrap; }
  float GetMaxWidth() const { return mMaxWidth; }
  void SetFontSize(float size);
  // The size the text takes (widest line, number of lines x line height).
  void GetTextSize(float& width, float& height) const;
  const std::vector<std::wstring>& GetLines() const { return mLines; }

 protected:
  void GetBox(float& x, float& z, float& w, float& h) const override;
  void Measure();

  int mWrap = 0;
  float mMaxWidth = 0.0f;
  std::vector<std::wstring> mLines;
  float mTextW = 0.0f, mTextH = 0.0f;
};

}  // namespace qvxgame

#pragma GCC visibility pop
