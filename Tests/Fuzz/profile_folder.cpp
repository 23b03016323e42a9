// Feeds arbitrary bytes to the profile manager's folder scan. The input is
// split at lines of "--" into up to four files of the profile folder:
// "Nora.dat", "Nora (copy).dat", "Bob.dat" and "a.dat", so that damaged
// files, two files of one player and files under other names meet. After
// the scan, every profile is saved and the folder scanned again: no player
// may be listed twice, and no file that held a profile may be lost.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Logic/UserManager.h"

namespace {

std::filesystem::path gRoot;

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FoldedEqual(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](wchar_t c) { return (c >= L'A' && c <= L'Z') ? wchar_t(c - L'A' + L'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

void CheckNoTwins(const CUserManager& m) {
  for (int i = 0; i < m.GetCount(); ++i) {
    SUserInfo a;
    m.Get(i, a);
    for (int j = i + 1; j < m.GetCount(); ++j) {
      SUserInfo b;
      m.Get(j, b);
      if (FoldedEqual(a.Name, b.Name)) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gRoot = std::filesystem::temp_directory_path() / ("fuzz-profiles-" + std::to_string(::getpid()));
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(gRoot, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(gRoot, ec);
  const std::filesystem::path users = gRoot / "Users";
  std::filesystem::create_directories(users);
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"Nora.dat", "Nora (copy).dat", "Bob.dat", "a.dat"}) {
    if (input.empty()) break;
    const size_t cut = input.find("\n--\n");
    WriteFile(users / name, input.substr(0, cut));
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 4);
  }

  int first = 0;
  {
    CUserManager m(gRoot.wstring());
    m.Load();
    CheckNoTwins(m);
    first = m.GetCount();
    for (int i = 0; i < m.GetCount(); ++i) {
      SUserInfo u;
      m.Get(i, u);
      m.Save(u);
    }
    while (m.HasBadFiles()) m.DeleteFirstBadFile();
  }
  CUserManager again(gRoot.wstring());
  again.Load();
  CheckNoTwins(again);
  if (again.GetCount() != first) __builtin_trap();
  return 0;
}
