// Feeds arbitrary bytes to the form-layout reader: the layout is read as a
// form and as a message box, then run through a few frames of input and drawn.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TiXml/TiXml.h"
#include "qvxcore/Mesh.h"
#include "qvxgame/GUIForm.h"
#include "qvxgame/GUIMessageBox.h"
#include "qvxgame/GameCore.h"

namespace {
// Plays one click at each of four points, then draws and reinitialises the form.
void Drive(qvxgame::CGUIForm& form) {
  // Each pair supplies x and z, with y fixed at 0; negative values are included.
  const float points[][2] = {{0, 0}, {100, 50}, {-300, 200}, {5, -5}};
  for (const auto& p : points) {
    qvxgame::SGUIInput in;
    in.hasPoint = true;
    in.point = qvxmath::Vec3(p[0], 0, p[1]);
    in.pressed = in.held = true;
    in.typed = L"ab\b";
    form.UpdateInput(0.016f, in, true);
    // The same input object is reused, so the point and the typed text arrive again on the release
    // frame.
    in.pressed = in.held = false;
    in.released = true;
    form.UpdateInput(0.016f, in, true);
  }
  form.Render();
  form.RenderAlways();
  form.ReInit();
  form.ReLoadTexts();
  for (auto* c = form.IterateChild(nullptr); c; c = form.IterateChild(c)) (void)c->GetFirstNameModel();
  qvxcore::ClearRecordedDraws();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once per process; both forms take its address, so it has to outlive them.
  static qvxgame::CGameCore core;
  std::string text(reinterpret_cast<const char*>(data), size);
  TiXmlDocument doc;
  // Past this check a root element exists, so neither Load below is handed a null pointer.
  if (!doc.Parse(text, L"fuzz_form.xml") || !doc.RootElement()) return 0;
  qvxgame::CGUIForm form(&core);
  if (form.Load(doc.RootElement(), 0) >= 0) Drive(form);
  qvxgame::CGUIMessageBox box(&core);
  if (box.Load(doc.RootElement(), 3) >= 0) {
    // Text, buttons and check box are set before Drive, so its frames run on a filled box.
    box.SetText3D(L"Some text to wrap across lines", 1, L"", 40);
    box.SetButtonProperty(L"OK", L"Cancel", L"");
    box.SetCheckProperty(1, L"check");
    box.VisibleBox(2, 8);
    Drive(box);
    qvxmath::Rect2 r;
    box.GetRectRender2D(r);
  }
  return 0;
}
