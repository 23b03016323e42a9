#pragma once
// A fresh folder under /tmp for one test, removed with everything in it.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Platform/Text.h"

class CTempFolder {
 public:
  CTempFolder() {
    std::string tmpl = "/tmp/kest-platform-XXXXXX";
    if (mkdtemp(tmpl.data())) mPath = tmpl;
  }
  ~CTempFolder() {
    if (mPath.empty()) return;
    std::error_code ec;
    // Read-only folders made by a test must not stop the clean-up.
    for (auto& e : std::filesystem::recursive_directory_iterator(mPath, ec))
      if (e.is_directory(ec)) chmod(e.path().c_str(), 0700);
    std::filesystem::remove_all(mPath, ec);
  }
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  const std::string& Path() const { return mPath; }
  std::string File(const std::string& name) const { return mPath + "/" + name; }
  std::wstring WFile(const std::string& name) const { return platform::FromUtf8(File(name)); }
  std::wstring WPath() const { return platform::FromUtf8(mPath); }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Entries in the folder (to see that no temporary file is left).
  size_t Count() const {
    size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(mPath, ec); it != std::filesystem::directory_iterator(); ++it)
      ++n;
    return n;
  }

 private:
  std::string mPath;
};
