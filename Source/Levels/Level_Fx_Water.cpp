/*
 * Toggles the stream when the valve is clicked: a hidden stream starts growing, a visible one is
 * sent into its ending state.
 */
#include "Levels/Level_Fx_Water.h"

#include "Logic/ActionKeywords.h"
#include "Objects/Struya.h"

int CLevel_Fx_Water::OnAction(const std::wstring& name, int mode) {
  if (mode == 1) return 1;
  if (!EqualsNoCase(name, L"mc_click_valve")) return 1;
  if (auto* stream = GetPointObject<CStruya>(L"S_Struya")) {
    if (stream->IsHidden())
      stream->SetStreamState(0, CStruya::kGrowing, 1);
    else
      stream->SetStreamState(0, CStruya::kEnding, 0);
  }
  return 1;
}
