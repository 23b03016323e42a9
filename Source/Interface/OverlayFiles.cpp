/*
 * Tells whether an overlay's effect or model file exists, accepting effects with or without an
 * added .xml, and logs each missing name just once per run.
 */
#include "Interface/OverlayFiles.h"

#include <set>

#include "qvxcore/Log.h"
#include "qvxfile/FileSystem.h"

bool OverlayPieceFileThere(const std::wstring& file, bool effect) {
  static std::set<std::wstring> warned;
  const bool there = effect ? qvxfile::DataFileExists(file) || qvxfile::DataFileExists(file + L".xml")
                            : qvxfile::DataFileExists(file, qvxfile::FT_MODEL);
  if (!there && warned.insert(file).second)
    KEST_LOG_WARNING(L"Overlay file %s is missing; its pieces are skipped", file.c_str());
  return there;
}
