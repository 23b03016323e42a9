#include "ProgressTracker.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "Platform/AtomicWrite.h"
#include "Platform/IniFile.h"
#include "Platform/Text.h"
#include "qvxcore/Log.h"

namespace {

float FromLittleEndian(const unsigned char b[4]) {
  uint32_t bits = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

void ToLittleEndian(float v, std::string& out) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

}  // namespace

bool CProgressTracker::ReadFile(const std::wstring& file) {
  std::ifstream in(platform::ToUtf8(file), std::ios::binary);
  if (!in) return false;
  unsigned char b[4];
  bool reported = false;
  while (in.read(reinterpret_cast<char*>(b), 4)) {
    float v = FromLittleEndian(b);
    // A damaged file must not stretch or break the bar: a time that is not
    // a finite, non-negative number of seconds counts as the start.
    if (!std::isfinite(v) || v < 0.0f) {
      if (!reported) KEST_LOG_WARNING(L"Load timing %s holds a value that is not a time; 0 is used", file.c_str());
      reported = true;
      v = 0.0f;
    }
    mStored.push_back(v);
  }
  return true;
}

float CProgressTracker::GetTime() { return static_cast<float>(qvxcore::CTimer::GetTime()); }

void CProgressTracker::Start() {
  mStored.clear();
  mFileFound = true;
  if (!ReadFile(mUserFile) && !ReadFile(mGameFile)) mFileFound = false;
  // A file without points, or whose last point is not after the start, can
  // not scale the bar: it counts as no file.
  if (mFileFound && (mStored.empty() || !(mStored.back() > 0.0f))) {
    mFileFound = false;
    mStored.clear();
  }
  Reset();
  mStartTime = GetTime();
  mLastShown = -0.01f;
  if (mFileFound) mTotal = mStored.back();
  mPointIndex = 0;
}

float CProgressTracker::AddPoint() {
  mRecordedAny = true;
  const float t = GetTime() - mStartTime;
  mRecorded.push_back(t);
  float p;
  if (mFileFound) {
    const size_t index = static_cast<size_t>(mPointIndex);
    if (index == mStored.size()) {
      KEST_LOG_INFO(L"more load progress points detected!");
      p = 0.99f;
    } else if (index < mStored.size()) {
      p = mStored[index] / mTotal;
    } else {
      p = 0.99f;
    }
  } else {
    p = 1.0f - 1.0f / (t / 5.0f + 1.0f);
  }
  if (t - mLastShown >= 0.01f) {
    mLastShown = t;
  } else {
    p = -1.0f;
  }
  ++mPointIndex;
  return p * 100.0f;
}

void CProgressTracker::Save() {
  if (!mRecordedAny) return;
  std::string bytes;
  bytes.reserve(mRecorded.size() * 4);
  for (float v : mRecorded) ToLittleEndian(v, bytes);
  // Written whole through a temporary file, so a failed save keeps the old timings.
  if (mUserFile.empty() || !platform::WriteFileAtomically(platform::ToUtf8(mUserFile), bytes))
    KEST_LOG_WARNING(L"can't open file %s for save load progress", mUserFile.c_str());
}
