#pragma once
// The two files a sampled model animation comes from: the binary frame cache
// (".anim") and the XML export of one animated node ("MaxAnimation"), which
// is sampled into the same per-frame table. Both are data from outside: every
// count, index and division is bounded, and what does not fit is logged and
// refused or clamped. The layouts are described in docs/formats.md.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// One frame as the cache stores it (64 bytes, little-endian). In memory the
// vertex slot is 1 when the frame has vertex positions of its own (in
// SMaxAnimData::Vertices), 0 when not; in the file its value is ignored.
struct SMaxAnimFrame {
  float Position[3] = {0, 0, 0};
  float Direction[3] = {1, 0, 0};
  float Up[3] = {0, 1, 0};
  float Scale[3] = {1, 1, 1};
  float Alpha = 1.0f;
  uint32_t VertexSlot = 0;
  float U = 0.0f;
  float V = 0.0f;
};
static_assert(sizeof(SMaxAnimFrame) == 64, "the cache's frame record is 64 bytes");

using SMaxAnimVertex = std::array<float, 3>;

// What either reader makes of an animation.
struct SMaxAnimData {
  int FrameRate = 30;
  int TicksPerFrame = 160;
  int HasUV = 0;
  int HasVertices = 0;
  float Duration = 1.0f;  // seconds
  std::vector<SMaxAnimFrame> Frames;
  // Per frame: the positions of the animated sub-mesh's vertices, or empty.
  std::vector<std::vector<SMaxAnimVertex>> Vertices;

  int FrameCount() const { return static_cast<int>(Frames.size()); }
  void Clear() { *this = SMaxAnimData(); }
};

class CMaxAnimReader {
 public:
  // The cache's name for an XML export and a node: the export's name cut
  // before its first "." (leading dots skipped), then ".", the node's name
  // and ".anim". Empty (and logged) when the result would be outside the
  // data root or the node name holds a path separator.
  static std::wstring CacheName(const std::wstring& fileAnim, const std::wstring& nameAnim);

  // Reads a whole cache. False when it is shorter than its counts say, or
  // the counts are negative or cannot fit the file; "out" is then cleared.
  static bool ReadCache(const uint8_t* data, size_t size, SMaxAnimData& out);

  // Samples the node "nameAnim" of a parsed export into "out", with its
  // parent's tracks after its own. "restVertices" are the animated
  // sub-mesh's vertices at rest (vertex tracks need them; none: the tracks
  // are ignored). False when there is no root; a missing node leaves no
  // frames and is no failure.
  static bool ReadXml(const TiXmlElement* root, const std::wstring& nameAnim,
                      const std::vector<SMaxAnimVertex>& restVertices, SMaxAnimData& out);
  // The same from the bytes of an export (false when they do not parse).
  static bool ReadXmlText(const std::string& text, const std::wstring& nameAnim,
                          const std::vector<SMaxAnimVertex>& restVertices, SMaxAnimData& out);
};
