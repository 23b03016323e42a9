#pragma once
// The map, journal and library overlays are built from model and effect
// files the data may not have; a missing one skips its pieces. The journal
// and the library answer the chapter through the same link (COverlayForm).
#include <string>

#include "Logic/EpisodeServices.h"

// The chapter's view of an overlay form: each call goes to the form.
template <class TForm>
class COverlayLink final : public IEpisodeOverlay {
 public:
  explicit COverlayLink(TForm& form) : mForm(form) {}
  void Open(CBaseEpisod* episode) override { mForm.Open(episode); }
  void Close() override { mForm.Close(); }
  int Update(float dt, qvxgame::CMouseCursor* cursor) override { return static_cast<int>(mForm.Update(dt, cursor)); }
  int UpdateFade(float dt) override { return mForm.UpdateFade(dt); }
  void Render() override { mForm.Render(); }

 private:
  TForm& mForm;
};

// True when the file is there (an effect also as "<file>.xml"); a missing
// one is logged once, as a warning.
bool OverlayPieceFileThere(const std::wstring& file, bool effect);
