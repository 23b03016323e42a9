#pragma once
// The map, journal and library overlays are built from model and effect
// files the data may not have; a missing one skips its pieces.
#include <string>

// True when the file is there (an effect also as "<file>.xml"); a missing
// one is logged once, as a warning.
bool OverlayPieceFileThere(const std::wstring& file, bool effect);
