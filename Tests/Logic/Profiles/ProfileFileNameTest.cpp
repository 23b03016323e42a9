// File names made from player names: readable when plain, always one name
// inside the profile folder, reversible.
#include <gtest/gtest.h>

#include <filesystem>

#include "Logic/ProfileFileName.h"

TEST(ProfileFileName, NamesAndTheirFiles) {
  struct SCase {
    std::wstring name;
    std::string file;
  };
  const SCase cases[] = {
      {L"Anna", "Anna.dat"},
      {L"Anna Maria (2)", "Anna Maria (2).dat"},
      {L"Анна", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0.dat"},
      {L"a/b", "a%002Fb.dat"},
      {L"a\\b", "a%005Cb.dat"},
      {L"C:x", "C%003Ax.dat"},
      {L"..", "%002E..dat"},
      {L"../../etc/passwd", "%002E.%002F..%002Fetc%002Fpasswd.dat"},
      {L".hidden", "%002Ehidden.dat"},
      {L"50%", "50%0025.dat"},
      {L"tab\there", "tab%0009here.dat"},
      {L"bell\x7F", "bell%007F.dat"},
      {L"q?*<>|\"", "q%003F%002A%003C%003E%007C%0022.dat"},
  };
  for (const SCase& c : cases) {
    const std::string file = ProfileFileNameFor(c.name);
    EXPECT_EQ(file, c.file);
    std::wstring back;
    ASSERT_TRUE(ProfileNameFromFileName(file, back)) << file;
    EXPECT_EQ(back, c.name);
    // One plain component: never a folder, never outside.
    const std::filesystem::path p(file);
    EXPECT_EQ(p.filename(), p);
    EXPECT_NE(p.filename(), "..");
    EXPECT_EQ(file.find('/'), std::string::npos);
  }
}

TEST(ProfileFileName, NamesThatCannotBeStored) {
  EXPECT_FALSE(CanStoreProfileName(L""));
  EXPECT_FALSE(CanStoreProfileName(std::wstring(L"a\0b", 3)));
  EXPECT_FALSE(CanStoreProfileName(std::wstring(1, static_cast<wchar_t>(0xD800))));
  EXPECT_FALSE(CanStoreProfileName(std::wstring(1, static_cast<wchar_t>(0x110000))));
  // The name field holds 259 units; the file name at most 255 bytes.
  EXPECT_TRUE(CanStoreProfileName(std::wstring(251, L'a')));
  EXPECT_FALSE(CanStoreProfileName(std::wstring(252, L'a')));
  EXPECT_FALSE(CanStoreProfileName(std::wstring(260, L'a')));
  EXPECT_FALSE(CanStoreProfileName(std::wstring(100, L'/')));  // 500 bytes once escaped
  EXPECT_TRUE(CanStoreProfileName(std::wstring(50, L'/')));
  EXPECT_EQ(ProfileFileNameFor(std::wstring(252, L'a')), "");
}

TEST(ProfileFileName, OnlyCanonicalSpellingsDecode) {
  std::wstring name;
  EXPECT_FALSE(ProfileNameFromFileName("Anna.txt", name));
  EXPECT_FALSE(ProfileNameFromFileName(".dat", name));
  EXPECT_FALSE(ProfileNameFromFileName("a%2F.dat", name));
  EXPECT_FALSE(ProfileNameFromFileName("a%0041.dat", name));  // 'A' is never escaped
  EXPECT_FALSE(ProfileNameFromFileName("a%002f.dat", name));  // lower-case digits are not made
  EXPECT_TRUE(ProfileNameFromFileName("Anna.dat", name));
  EXPECT_EQ(name, L"Anna");
}
