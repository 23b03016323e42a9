#pragma once
// A list of text lines from the top of its box down. A click on a line
// selects it and fires the command with the line's index; the selection is
// -1 when no line is selected.
#include <string>
#include <vector>

#include "qvxgame/GUIBaseObject.h"

#pragma GCC visibility push(default)

namespace qvxgame {

class CGUIListBox : public CGUIBaseObject {
 public:
  explicit CGUIListBox(CGameCore* core, CGUIBaseObject* parent = nullptr);

  long LoadProperty(const TiXmlElement* element, int flags) override;
  long RenderAlways() override;

  int GetCount() const { return int(mLines.size()); }
  // The text of line i, empty when there is no such line.
  std::wstring GetLine(int index) const;
  void AddLine(const std::wstring& text);
  void DeleteLine(int index);
  void Clear();
  // Selects a line; an index outside the list selects none (-1).
  void SetSelect(int index);
  int GetSelect() const { return mSelect; }
  float GetLineHeight() const { return mLineHeight; }
  // The line under a point, -1 when none.
  int LineAt(const qvxmath::Vec3& point) const;

 protected:
  void OnClick(const SGUIInput& input) override;

  std::vector<std::wstring> mLines;
  int mSelect = -1;
  float mLineHeight = 0.0f;
  uint32_t mSelectColor = 0xFFFFFF00;
  std::wstring mSelectSprite;
};

}  // namespace qvxgame

#pragma GCC visibility pop
