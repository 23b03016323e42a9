#pragma once
// The mirror puzzle's own file ("Data\Animation\a_b26_mg2_mirrors_info.xml",
// described in docs/formats.md): the incoming ray and the mirrors with
// their state models, reflection angles and start and win states. It is
// outside data: a missing key keeps its default, a value that is not a
// number, a name longer than a state model name may be, and mirrors beyond
// the most a board holds are logged and refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TiXmlNode;

struct SMirrorsInfo {
  // The longest model or click-area name.
  static constexpr size_t kMaxName = 259;
  // The most mirrors a board holds.
  static constexpr size_t kMaxMirrors = 16;
  static constexpr int kStates = 4;

  struct SMirror {
    std::wstring ModelNames[kStates];  // empty: no model in that state
    float Angles[kStates] = {0, 0, 0, 0};
    std::optional<std::wstring> HitModelName;
    std::optional<int> State;
    std::optional<int> WinState;
  };

  // The root's values; each is set only when the file holds a usable one.
  std::optional<float> IncomingRayAng;
  std::optional<float> RaySpeed;  // "facRaySpeed"
  std::optional<float> MountX;
  std::optional<float> MountZ;
  bool HasRoot = false;
  std::vector<SMirror> Mirrors;

  // Reads the element "MirrorsInfo" (any letter case) under the node.
  void Read(const TiXmlNode& document, const std::wstring& fileName);
  // Parses the text; false (and an empty record) when it is not XML.
  bool ReadText(std::string_view text, const std::wstring& fileName);
  // Loads the file from the data folders; false, with "Some error occurred
  // when trying to read %s XML file." logged, when it cannot be read.
  bool ReadFile(const std::wstring& path);
};
