#pragma once
// Helpers of the story-logic tests: a log opened in a temporary folder whose
// text can be searched, and XML parsed from memory.
#include <gtest/gtest.h>

#include <string>

#include "Support/TestSupport.h"
#include "TiXml/TiXml.h"
#include "qvxcore/Log.h"

namespace logictest {

class CLogCapture {
 public:
  CLogCapture() : mDir("logic-log") { qvxcore::InitDebugSystem(mDir.Path().wstring().c_str(), L"log.html"); }
  ~CLogCapture() { qvxcore::ReleaseDebugSystem(); }
  std::string Text() const { return testsupport::ReadFile(mDir / "log.html"); }
  bool Contains(const std::string& message) const { return Text().find(message) != std::string::npos; }
  int Errors() const { return qvxcore::GetLogCount(qvxcore::ELogLevel::Error) - mErrorsBefore; }

 private:
  testsupport::CTempDir mDir;
  int mErrorsBefore = qvxcore::GetLogCount(qvxcore::ELogLevel::Error);
};

}  // namespace logictest
