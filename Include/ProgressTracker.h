#pragma once
// Load timing: how long each loading point took from the start of loading,
// kept in "progressInfo" (raw little-endian floats, one per point) so the
// next start can move the loading bar evenly in time.
#include <string>
#include <vector>

#include "qvxcore/Timer.h"

class CProgressTracker : public qvxcore::CTimer {
 public:
  CProgressTracker() = default;
  virtual ~CProgressTracker() = default;

  // Reads the stored times from the user data folder, else from "Data" in
  // the game folder, and starts the clock.
  void Start();
  // Records a point; returns the percent to show, or a negative value when
  // less than 0.01 s passed since the last shown point.
  float AddPoint();
  // Writes this run's points to the user data folder (only when any were taken).
  void Save();
  // Appends the values of a file to the stored times; false when it cannot be read.
  bool ReadFile(const std::wstring& file);
  // Seconds on the tracker's clock.
  virtual float GetTime();

  // Where the file is looked for and written; set by the shell from its folders.
  std::wstring mUserFile;
  std::wstring mGameFile;

  std::vector<float> mStored;
  std::vector<float> mRecorded;
  int mPointIndex = 0;
  float mTotal = 5.0f;
  float mStartTime = 0.0f;
  float mLastShown = -0.01f;
  bool mFileFound = false;
  bool mRecordedAny = false;
};
