#pragma once
// Named render settings read from XML ("BaseSetings.xml" and the files the
// configuration adds): each is a short list of render states and texture-stage
// states that a draw binds by id. The file format is in docs/formats.md.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

namespace qvxcore {

struct SRenderSeting {
  std::wstring name;
  std::vector<std::pair<int, uint32_t>> renderStates;                 // (state, value)
  std::vector<std::pair<int, std::pair<int, uint32_t>>> stageStates;  // (stage, (state, value))
  std::vector<std::pair<int, std::pair<int, uint32_t>>> samplerStates;
};

class CRenderSetingsManager {
 public:
  // Reads a settings file through the engine's file system. A setting whose
  // name exists already replaces it. Returns the number of settings read, or
  // negative when the file is missing or not a settings file.
  long LoadSetingsFromXml(const std::wstring& file, int flags = 1);
  // Reads settings from XML text (the same format); for the loader and tests.
  long LoadSetingsFromText(const std::string& xml, const std::wstring& sourceName);

  // -1 when there is no setting of that name (names compare without case).
  int GetRenderSetingID(const std::wstring& name) const;
  const SRenderSeting* Get(int id) const;
  int Count() const { return int(mSetings.size()); }
  void Clear() { mSetings.clear(); }

  // The value of a state name from a file ("SRCALPHA", "CCW", "MODULATE", a number).
  static bool ParseValue(const std::string& text, uint32_t& out);
  // The D3D number of a render-state, stage-state or sampler-state name; -1 unknown.
  static int RenderStateNumber(const std::string& name);
  static int StageStateNumber(const std::string& name);
  static int SamplerStateNumber(const std::string& name);

 private:
  std::vector<SRenderSeting> mSetings;
};

}  // namespace qvxcore

#pragma GCC visibility pop
