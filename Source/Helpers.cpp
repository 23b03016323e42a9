/*
 * Small helpers for random picks, rounding and cutting up text. RandomIndex scales the fraction
 * from RandomUnit to a list size. SplitPath finds the borders of the parts in one pass and hands
 * each range to StorePart, which skips outputs the caller left null.
 */
#include "Helpers.h"

#include <cmath>

#include "qvxcore/Random.h"

float RandomUnit() { return static_cast<float>(qvxcore::Rand()) / static_cast<float>(qvxcore::kRandMax); }

// Returns -1 for an empty range. RandomUnit gives exactly 1.0 when Rand returns kRandMax; with n =
// 4 that makes index 4, which is pulled back to 3.
int RandomIndex(int n) {
  if (n <= 0) return -1;
  const int index = static_cast<int>(RandomUnit() * static_cast<float>(n));
  return index >= n ? n - 1 : index;
}

// Exact halves go towards zero: 2.5 gives 2 and -2.5 gives -2, while 2.6 gives 3.
float RoundToNearest(float x) {
  // std::trunc rather than a cast to int keeps values outside the int range
  // (and NaN) defined; inside it the two agree.
  const double v = x;
  const double b = std::trunc(v);
  if (v >= 0.0) return static_cast<float>(v + 0.5 - b > 1.0 ? b + 1.0 : b);
  return static_cast<float>(v - 0.5 - b < -1.0 ? b - 1.0 : b);
}

// Runs of delimiters count as one and leading ones are skipped, but a trailing one adds an empty
// last item: "a,,b," split at "," gives "a", "b" and "".
void SplitString(const std::wstring& text, const std::wstring& delimiters, std::vector<std::wstring>& out) {
  out.clear();
  if (text.empty()) return;
  std::size_t pos = 0;
  for (;;) {
    pos = text.find_first_not_of(delimiters, pos);
    if (pos == std::wstring::npos) pos = text.size();
    std::size_t end = text.find_first_of(delimiters, pos);
    if (end == std::wstring::npos) end = text.size();
    out.push_back(text.substr(pos, end - pos));
    if (end >= text.size()) return;
    pos = end;
  }
}

namespace {

constexpr std::size_t kMaxPathPart = 259;

void StorePart(std::wstring* out, const std::wstring& path, std::size_t from, std::size_t to) {
  if (out == nullptr) return;
  std::size_t len = to - from;
  // Longer parts are cut without any notice to the caller.
  if (len > kMaxPathPart) len = kMaxPathPart;
  out->assign(path, from, len);
}

}  // namespace

void SplitPath(const std::wstring& path, std::wstring* drive, std::wstring* folder, std::wstring* name,
               std::wstring* extension) {
  std::size_t pos = 0;
  if (path.size() >= 2 && path[1] == L':') {
    StorePart(drive, path, 0, 2);
    pos = 2;
  } else {
    StorePart(drive, path, 0, 0);
  }

  // The folder runs to the last separator; the extension starts at the last
  // dot after it.
  std::size_t nameStart = pos;
  std::size_t dot = std::wstring::npos;
  for (std::size_t i = pos; i < path.size(); ++i) {
    if (path[i] == L'\\' || path[i] == L'/') {
      nameStart = i + 1;
      // A dot in a folder name must not count: "C:/dir.x/a.tar.gz" gives "C:", "/dir.x/", "a.tar"
      // and ".gz".
      dot = std::wstring::npos;
    } else if (path[i] == L'.') {
      dot = i;
    }
  }
  StorePart(folder, path, pos, nameStart);
  if (dot != std::wstring::npos) {
    StorePart(name, path, nameStart, dot);
    StorePart(extension, path, dot, path.size());
  } else {
    StorePart(name, path, nameStart, path.size());
    StorePart(extension, path, path.size(), path.size());
  }
}
