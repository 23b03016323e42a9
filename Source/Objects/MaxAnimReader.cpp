/*
 * Builds per-frame animation data (placement, scale, alpha, texture offsets and optional vertex
 * positions) from a compact binary cache or from an XML export. The cache path checks byte counts,
 * then copies the fields straight into SMaxAnimData. The XML path depends on its order: scene
 * rates come first, then the sampled transforms, which fix the number of frames, then the keyed
 * tracks of the node and of its parent, which are spread over those frames. CXmlSampler works on
 * the caller's output by reference, so a later track overwrites what an earlier one left in the
 * same field.
 */
#include "Objects/MaxAnimReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "Platform/Text.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"

namespace {

// ---- the cache ---------------------------------------------------------------

constexpr size_t kHeaderBytes = 20;
// One cached frame holds thirteen floats at bytes 0 to 51, a slot number at 52 that the reader
// skips, U at 56 and V at 60.
constexpr size_t kFrameBytes = 64;

// Puts the value together byte by byte, lowest first, so p needs no alignment and the host's byte
// order does not matter. The casts come before the shifts to keep a high top byte out of a signed
// shift. Bytes 1E 00 00 00 give 30.
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }
float ReadF32(const uint8_t* p) {
  const uint32_t bits = ReadU32(p);
  float f;
  // Copying the bits avoids reading an integer through a float pointer, which the aliasing rules
  // forbid.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void Warn(const wchar_t* text) {
  qvxcore::InitError(L"%s", text);
  qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
  qvxcore::AddDebugWarning();
}

// ---- the XML export ------------------------------------------------------------

const TiXmlAttribute* Attr(const TiXmlElement* e, const wchar_t* name) {
  return e->GetAttributeSet().FindUpper(std::wstring_view(name));
}

// The numbers of a space-separated list, at most "max" of them.
int ParseNumbers(const std::string& text, float* out, int max) {
  const char* p = text.c_str();
  int n = 0;
  while (n < max) {
    char* end = nullptr;
    // strtof skips leading blanks and leaves end at p when it finds no number, which ends the
    // list. "1 2 x 4" with max 4 returns 2, and the rest of out keeps what the caller put there.
    const float v = std::strtof(p, &end);
    if (end == p) break;
    out[n++] = v;
    p = end;
  }
  return n;
}

// Runs of blanks and blanks at either end produce no empty words; TrackOf relies on this when it
// tests the last word.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// None means the frames outside the keys are left as they are, which differs from Constant, where
// they take the value of the nearest end key.
enum class ERange { None, Constant, Oscillate, Loop, Linear, RelativeRepeat };

// A missing attribute and an unknown word both give None. Case is ignored, and "cycle" is another
// spelling of "loop".
ERange RangeOf(const TiXmlElement* controller, const wchar_t* key) {
  const TiXmlAttribute* a = Attr(controller, key);
  if (!a) return ERange::None;
  const std::wstring v = a->ValueUtf8();
  if (platform::EqualsNoCase(v, L"constant")) return ERange::Constant;
  if (platform::EqualsNoCase(v, L"oscillate")) return ERange::Oscillate;
  if (platform::EqualsNoCase(v, L"loop") || platform::EqualsNoCase(v, L"cycle")) return ERange::Loop;
  if (platform::EqualsNoCase(v, L"linear")) return ERange::Linear;
  if (platform::EqualsNoCase(v, L"relativeRepeat")) return ERange::RelativeRepeat;
  return ERange::None;
}

// frame is an index into the frames, already limited to their range by Keys(). Tracks with a
// single channel use v[0] and leave the other two at zero.
struct SKey {
  int frame;
  float v[3];
};

enum class ETrack { None, Alpha, Scale, U, V, Vertex };

// Sorts a controller by the last one or two words of its name, with case significant:
// "Visibility", "Scale", "U Offset", "V Offset" or "Vertex 12". Whatever comes before those words
// is ignored, and an unmatched name gives None, which makes Controllers() skip it.
ETrack TrackOf(const std::string& controllerName) {
  const std::vector<std::string> w = Words(controllerName);
  if (w.empty()) return ETrack::None;
  const std::string& last = w.back();
  const std::string before = w.size() >= 2 ? w[w.size() - 2] : std::string();
  if (last == "Visibility") return ETrack::Alpha;
  // "X Scale", "Y Scale" and "Z Scale" are turned away because a Scale track is read as three
  // numbers per key.
  if (last == "Scale") return (before == "X" || before == "Y" || before == "Z") ? ETrack::None : ETrack::Scale;
  if (last == "Offset" && before == "U") return ETrack::U;
  if (last == "Offset" && before == "V") return ETrack::V;
  // The last word just has to be digits. The number itself is not kept: VertexTrack finds its
  // vertices by position.
  if (before == "Vertex" && std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return ETrack::Vertex;
  return ETrack::None;
}

const wchar_t* OutOfRangeText(ETrack t) {
  switch (t) {
    case ETrack::Alpha:
      return L"AnimKeyAlpha out of range";
    case ETrack::Scale:
      return L"AnimKeyScale out of range";
    case ETrack::U:
      return L"AnimKeyU out of range";
    case ETrack::V:
      return L"AnimKeyV out of range";
    default:
      return L"AnimKeyVertex out of range";
  }
}

// Fills one channel of every frame from its keys (in document order) and
// the out-of-range modes; frames outside the keys keep their values when the
// track names no mode.
void FillChannel(std::vector<float>& v, const std::vector<SKey>& keys, int c, ERange before, ERange after) {
  const int count = static_cast<int>(v.size());
  // With fewer than two keys nothing is written, even when a mode is named. Key frames index v
  // without a check here, so they must lie below v.size(), as Keys() ensures.
  if (keys.size() < 2 || count == 0) return;
  for (size_t k = 0; k + 1 < keys.size(); ++k) {
    const int fa = keys[k].frame, fb = keys[k + 1].frame;
    const float a = keys[k].v[c], b = keys[k + 1].v[c];
    if (fa >= fb) {  // two keys on one frame (or out of order): the later wins
      v[fb] = b;
      continue;
    }
    for (int f = fa; f <= fb; ++f) {
      // Both ends are included, so neighbouring spans write the shared key frame twice with the
      // same value. With keys of 0 at frame 10 and 8 at frame 14, frame 11 has s = 0.25 and gets
      // 2.
      const float s = float(f - fa) / float(fb - fa);
      v[f] = (1.0f - s) * a + s * b;
    }
  }
  const int first = keys.front().frame, last = keys.back().frame;
  const int span = last - first;  // frames the keys cover
  // What the channel gains from the first key to the last; RelativeRepeat shifts its copies by
  // this amount.
  const float rise = keys.back().v[c] - keys.front().v[c];
  // Every mode but "constant" repeats or extends the range between the
  // first and the last key; with no range there is nothing to repeat.
  if (span <= 0) {
    if (before != ERange::None && before != ERange::Constant) before = ERange::Constant;
    if (after != ERange::None && after != ERange::Constant) after = ERange::Constant;
  }
  // Before the first key, from the nearest frame outward.
  int j = before == ERange::RelativeRepeat ? last - 1 : last;
  for (int f = first - 1; f >= 0 && before != ERange::None; --f) {
    const int k = first - f;
    switch (before) {
      case ERange::Constant:
        v[f] = keys.front().v[c];
        break;
      case ERange::Oscillate: {
        // Walks the key range there and back with a period of 2 * span. For keys from 10 to 14,
        // frame 9 has m = 1 and copies frame 11, frame 6 has m = 4 and copies 14, and frame 5 has
        // m = 5 and turns round to 13.
        const int m = k % (2 * span);
        v[f] = v[m <= span ? first + m : last - (m - span)];
        break;
      }
      case ERange::Loop:
        v[f] = v[j];
        // Stepping back by span instead of span + 1 leaves the last key out of the later rounds.
        // With keys from 10 to 14 the sources run 14, 13, 12, 11, 10, then 13, 12, 11, 10.
        if (--j < first) j += span;
        break;
      case ERange::Linear:
        // Extends the slope of the first step inside the keys. It reads the frame written just
        // before, which is why the loop has to run outward: values 0 at frame 10 and 2 at frame 11
        // give -2 at 9 and -4 at 8.
        v[f] = v[f + 1] - (v[first + 1] - v[first]);
        break;
      case ERange::RelativeRepeat:
        v[f] = v[j] - rise;
        if (--j < first) j = std::max(first, last - 2);
        break;
      case ERange::None:
        break;
    }
  }
  // After the last key.
  j = first;
  for (int f = last + 1; f < count && after != ERange::None; ++f) {
    const int k = f - last;
    switch (after) {
      case ERange::Constant:
        v[f] = keys.back().v[c];
        break;
      case ERange::Oscillate: {
        const int m = k % (2 * span);
        // The mirror image of the case before the keys: for keys from 10 to 14, frame 15 copies
        // 13, frame 18 copies 10 and frame 19 copies 11.
        v[f] = v[m <= span ? last - m : first + (m - span)];
        break;
      }
      case ERange::Loop:
        v[f] = v[j];
        // Jumps to first + 1 after the last key has been copied, so for keys from 10 to 14 the
        // sources run 10, 11, 12, 13, 14, then 11 again.
        if (++j > last) j -= span;
        break;
      case ERange::Linear:
        v[f] = v[f - 1] + (v[last] - v[last - 1]);
        break;
      case ERange::RelativeRepeat:
        v[f] = v[j] + rise;
        if (++j > last) j -= span;
        break;
      case ERange::None:
        break;
    }
  }
}

// Fills one SMaxAnimData from a node. Samples() must run before Controllers(), because the tracks
// are fitted to the frames it creates. Both members are references, so the output and the rest
// vertices have to outlive the sampler.
class CXmlSampler {
 public:
  CXmlSampler(SMaxAnimData& out, const std::vector<SMaxAnimVertex>& rest) : mOut(out), mRest(rest) {}

  void Samples(const TiXmlElement* node) {
    const TiXmlElement* samples = node->FirstChildElementUpper("Samples");
    int count = 0;
    if (samples)
      if (const TiXmlAttribute* a = Attr(samples, L"count")) count = std::max(0, a->IntValue());
    // The "S" elements are counted first so that the announced count can be cut down to what is
    // there. Without a "Samples" element or its count attribute there are no frames, and surplus
    // samples are ignored.
    int present = 0;
    if (samples)
      for (const TiXmlElement* s = samples->IterateChildrenElementUpper("S", nullptr); s;
           s = samples->IterateChildrenElementUpper("S", s))
        ++present;
    if (count > present) {
      // Frames without a sample would have no transform at all.
      qvxcore::InitError(L"MaxAnimation: %i samples announced, %i present", count, present);
      qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
      qvxcore::AddDebugWarning();
      count = present;
    }
    mOut.Frames.assign(size_t(count), SMaxAnimFrame());
    mOut.Vertices.assign(size_t(count), {});
    // Counts the gaps between frames, not the frames: 31 samples at 30 per second last 1 second,
    // and one sample or none lasts 0. FrameRate must already be set and not be zero.
    mOut.Duration = float(std::max(0, count - 1)) / float(mOut.FrameRate);
    int i = 0;
    for (const TiXmlElement* s = samples ? samples->IterateChildrenElementUpper("S", nullptr) : nullptr; s && i < count;
         s = samples->IterateChildrenElementUpper("S", s), ++i) {
      SMaxAnimFrame& f = mOut.Frames[size_t(i)];
      float n[12] = {};
      const TiXmlAttribute* a = Attr(s, L"v");
      const int got = a ? ParseNumbers(a->Value(), n, 12) : 0;
      if (got < 12) {
        // A short line keeps the frame before it.
        qvxcore::InitError(L"MaxAnimation: sample %i has %i numbers of 12", i, got);
        qvxcore::ErrorAddFileAndLine(__FILE__, __LINE__);
        qvxcore::AddDebugWarning();
        if (i > 0) f = mOut.Frames[size_t(i) - 1];
        continue;
      }
      // The twelve numbers are four groups of three. The first group is not used, and the others
      // become direction, up and position. The second and third number of a group change places:
      // "1 2 3" is stored as 1, 3, 2. Keys() does the same for vector keys.
      f.Position[0] = n[9], f.Position[1] = n[11], f.Position[2] = n[10];
      f.Direction[0] = n[3], f.Direction[1] = n[5], f.Direction[2] = n[4];
      f.Up[0] = n[6], f.Up[1] = n[8], f.Up[2] = n[7];
    }
  }

  // Can run more than once on the same frames: ReadXml calls it for the node and then for its
  // parent. A track starts from the current field values, so where two tracks cover the same field
  // and frame the later one wins.
  void Controllers(const TiXmlElement* node) {
    for (const TiXmlElement* c = node->IterateChildrenElementUpper("Controller", nullptr); c;
         c = node->IterateChildrenElementUpper("Controller", c)) {
      const TiXmlAttribute* name = Attr(c, L"name");
      const ETrack track = name ? TrackOf(name->Value()) : ETrack::None;
      if (track == ETrack::None) continue;
      // Set as soon as such a track exists, even if it has too few keys to change a frame.
      if (track == ETrack::U || track == ETrack::V) mOut.HasUV = 1;
      const std::vector<SKey> keys = Keys(c, track);
      if (track == ETrack::Vertex) {
        VertexTrack(keys);
        continue;
      }
      const ERange before = RangeOf(c, L"outOfRangeBefore"), after = RangeOf(c, L"outOfRangeAfter");
      const int channels = track == ETrack::Scale ? 3 : 1;
      std::vector<float> v(mOut.Frames.size());
      for (int ch = 0; ch < channels; ++ch) {
        // The channel is loaded from the frames first so that frames FillChannel leaves alone are
        // written back unchanged.
        for (size_t f = 0; f < v.size(); ++f) v[f] = *Field(mOut.Frames[f], track, ch);
        FillChannel(v, keys, ch, before, after);
        for (size_t f = 0; f < v.size(); ++f) *Field(mOut.Frames[f], track, ch) = v[f];
      }
    }
  }

 private:
  // The default branch stands for V. Vertex tracks must not come here; Controllers() handles them
  // before it uses this. ch matters for Scale alone.
  static float* Field(SMaxAnimFrame& f, ETrack t, int ch) {
    switch (t) {
      case ETrack::Alpha:
        return &f.Alpha;
      case ETrack::Scale:
        return &f.Scale[ch];
      case ETrack::U:
        return &f.U;
      default:
        return &f.V;
    }
  }

  // Reads the keys in document order without sorting them. Keys lacking a time, a value or enough
  // numbers are dropped, and FillChannel and VertexTrack cope with repeated or backward frames.
  std::vector<SKey> Keys(const TiXmlElement* controller, ETrack track) const {
    std::vector<SKey> keys;
    const TiXmlElement* list = controller->FirstChildElementUpper("Keys");
    const int frames = mOut.FrameCount();
    if (!list || frames == 0) return keys;
    int count = -1;
    if (const TiXmlAttribute* a = Attr(list, L"count")) count = std::max(0, a->IntValue());
    const bool vector = track == ETrack::Scale || track == ETrack::Vertex;
    const char* element = vector ? "K" : "Key";
    const int ticks = std::max(1, mOut.TicksPerFrame);
    for (const TiXmlElement* k = list->IterateChildrenElementUpper(element, nullptr); k;
         k = list->IterateChildrenElementUpper(element, k)) {
      // The limit counts accepted keys, so a dropped one does not use up a place. Without a count
      // attribute, count stays at -1 and there is no limit.
      if (count >= 0 && int(keys.size()) >= count) break;
      SKey key{0, {0, 0, 0}};
      const TiXmlAttribute* t = Attr(k, L"t");
      const TiXmlAttribute* v = Attr(k, L"v");
      if (!t || !v) continue;
      float n[3] = {};
      if (ParseNumbers(v->Value(), n, vector ? 3 : 1) < (vector ? 3 : 1)) continue;
      if (vector) {
        key.v[0] = n[0], key.v[1] = n[2], key.v[2] = n[1];
      } else {
        key.v[0] = n[0];
      }
      // Whole division turns ticks into a frame: at 160 ticks per frame, 800 is frame 5 and 950 is
      // still frame 5. A time outside the animation is reported and moved to the nearest end
      // frame, so two keys may land on one frame.
      const long long frame = static_cast<long long>(t->IntValue()) / ticks;
      if (frame < 0 || frame >= frames) {
        Warn(OutOfRangeText(track));
        key.frame = frame < 0 ? 0 : frames - 1;
      } else {
        key.frame = static_cast<int>(frame);
      }
      keys.push_back(key);
    }
    return keys;
  }

  // Moves the rest vertices that lie near the track's first key. Out-of-range modes are not used
  // here: frames outside the keys keep the rest position or what an earlier track wrote.
  void VertexTrack(const std::vector<SKey>& keys) {
    if (mRest.empty() || mOut.Frames.empty()) return;
    // The rest shape is copied into the frames once, for the first vertex track. Repeating it
    // would wipe out the vertices moved by earlier tracks.
    if (!mOut.HasVertices) {
      mOut.HasVertices = 1;
      for (size_t f = 0; f < mOut.Frames.size(); ++f) {
        mOut.Vertices[f] = mRest;
        mOut.Frames[f].VertexSlot = 1;
      }
    }
    if (keys.size() < 2) return;
    const float* p0 = keys.front().v;
    for (size_t vi = 0; vi < mRest.size(); ++vi) {
      const SMaxAnimVertex& r = mRest[vi];
      const float dx = r[0] - p0[0], dy = r[1] - p0[1], dz = r[2] - p0[2];
      // Compares the squared distance, so vertices less than 1 unit from the first key follow the
      // track, including several that share one place. The negated test also skips a distance that
      // is not a number.
      if (!(dx * dx + dy * dy + dz * dz < 1.0f)) continue;
      for (size_t k = 0; k + 1 < keys.size(); ++k) {
        const int fa = keys[k].frame, fb = keys[k + 1].frame;
        // For two keys on one frame or in backward order this visits just fb, with s = 1, so the
        // later key's value is stored and nothing is divided by zero.
        for (int f = std::min(fa, fb); f <= fb; ++f) {
          const float s = fb > fa ? float(f - fa) / float(fb - fa) : 1.0f;
          for (int c = 0; c < 3; ++c)
            mOut.Vertices[size_t(f)][vi][size_t(c)] = (1.0f - s) * keys[k].v[c] + s * keys[k + 1].v[c];
        }
      }
    }
  }

  SMaxAnimData& mOut;
  const std::vector<SMaxAnimVertex>& mRest;
};

// Looks among the root's children for an exact match of the name; the first one wins and null
// means there is none.
const TiXmlElement* FindNode(const TiXmlElement* root, const std::string& name) {
  for (const TiXmlElement* n = root->IterateChildrenElementUpper("Node", nullptr); n;
       n = root->IterateChildrenElementUpper("Node", n)) {
    const TiXmlAttribute* a = Attr(n, L"name");
    if (a && a->Value() == name) return n;
  }
  return nullptr;
}

}  // namespace

// Drops leading dots, cuts at the next dot and appends the animation's name: "Door.v2.xml" with
// "Open" gives "Door.Open.anim", and "../Door.xml" gives "/Door.Open.anim". Skipping the leading
// dots keeps a relative path from being cut down to nothing.
std::wstring CMaxAnimReader::CacheName(const std::wstring& fileAnim, const std::wstring& nameAnim) {
  size_t start = 0;
  while (start < fileAnim.size() && fileAnim[start] == L'.') ++start;
  const size_t dot = fileAnim.find(L'.', start);
  std::wstring base = fileAnim.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start);
  return base + L"." + nameAnim + L".anim";
}

// Layout: five 4-byte header values, the frames, a vertex flag and, if that is not zero, a vertex
// count and three floats per vertex for one frame after another. On failure out is left cleared.
bool CMaxAnimReader::ReadCache(const uint8_t* data, size_t size, SMaxAnimData& out) {
  out.Clear();
  // The header and the hasVertices flag at least.
  if (!data || size < kHeaderBytes + 4) return false;
  const int32_t frameCount = ReadI32(data);
  // Dividing the bytes that remain, rather than multiplying the count, avoids an overflow and
  // bounds the count before memory is reserved. With 152 bytes, (152 - 24) / 64 allows 2 frames.
  if (frameCount < 0 || size_t(frameCount) > (size - kHeaderBytes - 4) / kFrameBytes) return false;
  out.FrameRate = ReadI32(data + 4);
  out.TicksPerFrame = ReadI32(data + 8);
  out.HasUV = ReadI32(data + 12);
  out.Duration = ReadF32(data + 16);
  out.Frames.resize(size_t(frameCount));
  out.Vertices.assign(size_t(frameCount), {});
  const uint8_t* p = data + kHeaderBytes;
  for (SMaxAnimFrame& f : out.Frames) {
    float* fields[] = {&f.Position[0],  &f.Position[1], &f.Position[2], &f.Direction[0], &f.Direction[1],
                       &f.Direction[2], &f.Up[0],       &f.Up[1],       &f.Up[2],        &f.Scale[0],
                       &f.Scale[1],     &f.Scale[2],    &f.Alpha};
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = ReadF32(p + 4 * i);
    f.VertexSlot = 0;  // the file's value means nothing here
    f.U = ReadF32(p + 56);
    f.V = ReadF32(p + 60);
    p += kFrameBytes;
  }
  const size_t used = kHeaderBytes + kFrameBytes * size_t(frameCount);
  out.HasVertices = ReadI32(data + used);
  if (out.HasVertices == 0) return true;
  if (size < used + 8) {
    out.Clear();
    return false;
  }
  const int32_t vertexCount = ReadI32(data + used + 4);
  // Worked out in 64 bits before the vertices are allocated: 2 frames of 100 vertices need 2400
  // bytes after the flag and the count.
  const uint64_t need = uint64_t(frameCount) * uint64_t(vertexCount < 0 ? 0 : vertexCount) * 12u;
  if (vertexCount < 0 || need > size - used - 8) {
    out.Clear();
    return false;
  }
  p = data + used + 8;
  for (int32_t f = 0; f < frameCount; ++f) {
    std::vector<SMaxAnimVertex>& v = out.Vertices[size_t(f)];
    v.resize(size_t(vertexCount));
    for (SMaxAnimVertex& x : v) {
      x = {ReadF32(p), ReadF32(p + 4), ReadF32(p + 8)};
      p += 12;
    }
    out.Frames[size_t(f)].VertexSlot = 1;
  }
  return true;
}

// False means there was no root element. An animation name that is not found still returns true,
// with no frames in out, so callers must look at the frame count as well.
bool CMaxAnimReader::ReadXml(const TiXmlElement* root, const std::wstring& nameAnim,
                             const std::vector<SMaxAnimVertex>& restVertices, SMaxAnimData& out) {
  out.Clear();
  out.Duration = 0.0f;
  if (!root) return false;
  if (const TiXmlElement* info = root->FirstChildElementUpper("SceneInfo")) {
    // Both divide: a rate or a tick count that is not positive keeps the default.
    if (const TiXmlAttribute* a = Attr(info, L"frameRate")) {
      if (a->IntValue() > 0)
        out.FrameRate = a->IntValue();
      else
        Warn(L"MaxAnimation: frameRate is not positive, 30 is used");
    }
    if (const TiXmlAttribute* a = Attr(info, L"ticksPerFrame")) {
      if (a->IntValue() > 0)
        out.TicksPerFrame = a->IntValue();
      else
        Warn(L"MaxAnimation: ticksPerFrame is not positive, 160 is used");
    }
  }
  const TiXmlElement* node = FindNode(root, platform::ToUtf8(nameAnim));
  if (!node) return true;
  CXmlSampler sampler(out, restVertices);
  sampler.Samples(node);
  sampler.Controllers(node);
  std::string parent;
  if (const TiXmlAttribute* a = Attr(node, L"parentNode")) parent = a->Value();
  // The parent's tracks are applied on top of the node's own; its samples are not read. Names
  // shorter than two characters and "Scene Root" count as having no parent.
  if (parent.size() >= 2 && parent != "Scene Root")
    if (const TiXmlElement* p = FindNode(root, parent)) sampler.Controllers(p);
  return true;
}

bool CMaxAnimReader::ReadXmlText(const std::string& text, const std::wstring& nameAnim,
                                 const std::vector<SMaxAnimVertex>& restVertices, SMaxAnimData& out) {
  TiXmlDocument doc;
  if (!doc.Parse(text, L"MaxAnimation") || doc.Error()) {
    out.Clear();
    return false;
  }
  return ReadXml(doc.RootElement(), nameAnim, restVertices, out);
}
