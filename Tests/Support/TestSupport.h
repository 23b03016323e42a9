/*
 * Gives tests a scratch folder, a scoped change of the current folder, whole-file reading and
 * writing, and zip archives built in memory. The two folder classes tie cleanup to object
 * lifetime, so a test that ends early still cleans up when its objects are destroyed. The zip
 * writer only returns bytes; pass them to WriteFile to get an archive on disk.
 */
#pragma once
// Small helpers shared by the test suites: temporary folders, a guard that
// restores the current folder, file writing and a stored-zip writer.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

// Owns the folder and removes it with its contents. Copying is deleted because a copy's destructor
// would remove the folder while the other object still used it.
class CTempDir {
 public:
  explicit CTempDir(const std::string& tag = "kest") {
    std::random_device rd;
    // create_directories returns false when the folder already exists, so a name clash leads to
    // another random name.
    for (int i = 0; i < 100; ++i) {
      mPath = std::filesystem::temp_directory_path() /
              (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
      if (std::filesystem::create_directories(mPath)) break;
    }
  }
  ~CTempDir() {
    std::error_code ec;
    // A test may have taken rights away from the folder; without them remove_all could not list or
    // delete its contents. Only the top folder gets them back.
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(mPath, ec);
  }
  CTempDir(const CTempDir&) = delete;
  CTempDir& operator=(const CTempDir&) = delete;
  const std::filesystem::path& Path() const { return mPath; }
  std::filesystem::path operator/(const std::string& rel) const { return mPath / rel; }

 private:
  std::filesystem::path mPath;
};

class CCurrentDirGuard {
 public:
  // mOld is filled before the body changes folder. If entering throws, the destructor does not run
  // and the old folder is still the current one.
  explicit CCurrentDirGuard(const std::filesystem::path& enter) : mOld(std::filesystem::current_path()) {
    std::filesystem::current_path(enter);
  }
  ~CCurrentDirGuard() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing when the old folder is gone.
    std::filesystem::current_path(mOld, ec);
  }
  CCurrentDirGuard(const CCurrentDirGuard&) = delete;
  CCurrentDirGuard& operator=(const CCurrentDirGuard&) = delete;

 private:
  std::filesystem::path mOld;
};

// Creates missing parent folders and replaces an existing file. Binary mode keeps line ends as
// given.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, so callers cannot tell it from an empty
// file.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a zip archive whose entries are stored (not compressed).
class CZipWriter {
 public:
  void Add(const std::string& name, const std::string& data) { mEntries.push_back({name, data}); }

  // Each entry goes into two buffers: header, name and data into out, and a directory record into
  // central, which is appended after the last entry.
  std::string Build() const {
    std::string out, central;
    for (const auto& e : mEntries) {
      uint32_t crc = Crc32(e.data);
      // Taken before the header is written, since the directory record must point at its first
      // byte. After a first entry with a 5-byte name and 10 bytes of data, the next offset is 30 +
      // 5 + 10 = 45.
      uint32_t offset = static_cast<uint32_t>(out.size());
      Put32(out, 0x04034b50);
      Put16(out, 20);
      Put16(out, 0);
      Put16(out, 0);
      Put16(out, 0);
      Put16(out, 0x21);
      Put32(out, crc);
      // Stored data is not compressed, so the packed and unpacked sizes are the same number.
      Put32(out, static_cast<uint32_t>(e.data.size()));
      Put32(out, static_cast<uint32_t>(e.data.size()));
      Put16(out, static_cast<uint16_t>(e.name.size()));
      Put16(out, 0);
      out += e.name;
      out += e.data;
      Put32(central, 0x02014b50);
      Put16(central, 20);
      Put16(central, 20);
      Put16(central, 0);
      Put16(central, 0);
      Put16(central, 0);
      Put16(central, 0x21);
      Put32(central, crc);
      Put32(central, static_cast<uint32_t>(e.data.size()));
      Put32(central, static_cast<uint32_t>(e.data.size()));
      Put16(central, static_cast<uint16_t>(e.name.size()));
      Put16(central, 0);
      Put16(central, 0);
      Put16(central, 0);
      Put16(central, 0);
      Put32(central, 0);
      Put32(central, offset);
      central += e.name;
    }
    // Must be read before central is appended, or it would point past the directory.
    uint32_t cdOffset = static_cast<uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint16_t>(mEntries.size()));
    Put16(out, static_cast<uint16_t>(mEntries.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, cdOffset);
    Put16(out, 0);
    return out;
  }

 private:
  struct SEntry {
    std::string name, data;
  };
  // Low byte first, as zip requires: 0x1234 becomes 34 12.
  static void Put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
  }
  static void Put32(std::string& s, uint32_t v) {
    Put16(s, uint16_t(v & 0xFFFF));
    Put16(s, uint16_t(v >> 16));
  }
  // The bitwise CRC-32 used by zip, without a table; empty data gives 0.
  static uint32_t Crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
      crc ^= c;
      // The subtraction makes a mask of all ones when the low bit is set and zero otherwise, so
      // the polynomial is applied without a branch.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  }
  std::vector<SEntry> mEntries;
};

}  // namespace testsupport
