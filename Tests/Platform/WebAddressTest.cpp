/*
 * Checks which addresses count as web addresses, that a refused one is not opened, and how
 * programs are started. Arguments travel as a list and must arrive unchanged, whatever shell
 * syntax they hold, and a program that cannot be started must be reported to the caller.
 */
#include "Platform/WebAddress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Platform/Folders.h"
#include "Platform/Process.h"
#include "TempFolder.h"

TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesPass) {
  struct SCase {
    std::wstring address;
    bool ok;
  };
  const SCase cases[] = {
      {L"http://example.org", true},
      {L"https://example.org/guide?page=2#top", true},
      {L"HTTPS://Example.org/", true},
      {L"http://user@example.org:8080/a", true},
      {L"https://example.org/caf\u00e9", true},
      {L"ftp://example.org/", false},
      {L"file:///etc/passwd", false},
      {L"javascript:alert(1)", false},
      {L"mailto:someone@example.org", false},
      {L"example.org", false},
      {L"http:example.org", false},
      {L"http://", false},
      {L"https:///path", false},
      {L"http://user@/x", false},
      {L"http://:80/", false},
      {L" http://example.org", false},
      {L"http://example.org/a b", false},
      {L"http://example.org/\ta", false},
      {L"http://example.org/\nX-Header: 1", false},
      {L"http://example.org/\x7f", false},
      {L"http://example.org/\x85", false},
      {L"http://example.org/\u2028", false},
      {L"-http://example.org", false},
      {L"", false},
      {L"https://example.org/" + std::wstring(2100, L'a'), false},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(platform::IsWebAddress(c.address), c.ok) << platform::ToUtf8(c.address).substr(0, 60);
  std::wstring withNul = L"http://example.org/";
  // Added by push_back because a literal would end at the zero. A check that stopped there would
  // see only the harmless front part.
  withNul.push_back(L'\0');
  withNul += L"x";
  EXPECT_FALSE(platform::IsWebAddress(withNul));
}

TEST(WebAddress, RefusedAddressStartsNothing) {
  EXPECT_FALSE(platform::OpenWebAddress(L"file:///etc/passwd"));
  EXPECT_FALSE(platform::OpenWebAddress(L"http://x.org/;touch /tmp/kest-never"));  // blank inside
}

TEST(Process, ArgumentsReachTheProgramLiterally) {
  CTempFolder tmp;
  // Shell syntax in an argument must stay a plain file name.
  const std::string name = tmp.File("a;b $(echo c) 'd'");
  ASSERT_TRUE(platform::StartDetached({"touch", name}));
  // The program runs on its own, so its file may appear after the call returns; the loop allows
  // about two seconds.
  for (int i = 0; i < 200 && !platform::FileExists(platform::FromUtf8(name)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(platform::FileExists(platform::FromUtf8(name)));
  // Exactly one entry shows that the name was not split at its blanks or semicolon into further
  // files.
  EXPECT_EQ(tmp.Count(), 1u);
}

TEST(Process, MissingProgramIsReported) {
  // An empty list names no program; the other two are a bare name and a full path, neither of
  // which exists.
  EXPECT_FALSE(platform::StartDetached({}));
  EXPECT_FALSE(platform::StartDetached({"kest-no-such-program-here"}));
  EXPECT_FALSE(platform::StartDetached({"/nonexistent/prog"}));
}
