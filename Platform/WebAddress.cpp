/*
 * Checks that a text is an http or https address and passes it to the desktop's opener.
 * OpenWebAddress runs IsWebAddress first, so xdg-open only ever gets an argument that begins with
 * one of the two schemes and cannot be taken for an option.
 */
#include "Platform/WebAddress.h"

#include <string>

#include "Platform/Process.h"
#include "Platform/Text.h"

namespace platform {
namespace {

constexpr size_t kMaxLength = 2048;

}  // namespace

bool IsWebAddress(std::wstring_view address) {
  if (address.empty() || address.size() > kMaxLength) return false;
  for (wchar_t c : address) {
    const auto u = static_cast<unsigned long>(c);
    if (u <= 0x20 || u == 0x7F || (u >= 0x80 && u <= 0xA0) || u == 0x2028 || u == 0x2029 || u == 0xFEFF ||
        (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF)
      return false;
  }
  size_t rest;
  if (StartsWithNoCase(address, L"http://"))
    rest = 7;
  else if (StartsWithNoCase(address, L"https://"))
    rest = 8;
  else
    return false;
  // Without a '/', '?' or '#' the count is huge and substr cuts it at the end of the text.
  const std::wstring_view authority = address.substr(rest, address.find_first_of(L"/?#", rest) - rest);
  // The host is what follows any user part; it must not be empty.
  const size_t at = authority.rfind(L'@');
  // From "u@h:80" this leaves "h:80"; "u@" leaves nothing and ":80" has only a port, so both are
  // refused.
  const std::wstring_view host = at == std::wstring_view::npos ? authority : authority.substr(at + 1);
  return !host.empty() && host.front() != L':';
}

bool OpenWebAddress(std::wstring_view address) {
  if (!IsWebAddress(address)) return false;
  return StartDetached({"xdg-open", ToUtf8(address)});
}

}  // namespace platform
