/*
 * Translates between key names and virtual key codes. Both directions handle letters, digits,
 * function keys and the number pad by arithmetic and leave the rest to one shared table. Names are
 * matched without regard to case; an unknown name gives 0 and an unknown code gives an empty
 * string.
 */
#include "qvxcore/VirtualKeys.h"
#include "Platform/Text.h"

#include <cstddef>

namespace qvxcore {
namespace {

struct SKeyName {
  const char* name;
  int key;
};

// The first entry of a code is its canonical name; later ones are aliases.
constexpr SKeyName kNamedKeys[] = {
    {"Escape", VK_ESCAPE},
    {"Esc", VK_ESCAPE},
    {"Return", VK_RETURN},
    {"Enter", VK_RETURN},
    {"Space", VK_SPACE},
    {"Tab", VK_TAB},
    {"Backspace", VK_BACK},
    {"Shift", VK_SHIFT},
    {"Control", VK_CONTROL},
    {"Ctrl", VK_CONTROL},
    {"Alt", VK_MENU},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"Left", VK_LEFT},
    {"Up", VK_UP},
    {"Right", VK_RIGHT},
    {"Down", VK_DOWN},
    {"PrintScreen", VK_SNAPSHOT},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"Multiply", VK_MULTIPLY},
    {"Add", VK_ADD},
    {"Separator", VK_SEPARATOR},
    {"Subtract", VK_SUBTRACT},
    {"Decimal", VK_DECIMAL},
    {"Divide", VK_DIVIDE},
    {"Semicolon", VK_OEM_1},
    {"Plus", VK_OEM_PLUS},
    {"Equals", VK_OEM_PLUS},
    {"Comma", VK_OEM_COMMA},
    {"Minus", VK_OEM_MINUS},
    {"Period", VK_OEM_PERIOD},
    {"Slash", VK_OEM_2},
    {"Grave", VK_OEM_3},
    {"Tilde", VK_OEM_3},
    {"LeftBracket", VK_OEM_4},
    {"Backslash", VK_OEM_5},
    {"RightBracket", VK_OEM_6},
    {"Quote", VK_OEM_7},
};

using platform::EqualsNoCase;

// Reads a small decimal number, -1 when the text is not one.
int SmallNumber(std::string_view text) {
  // Two digits are enough for F12, and the limit keeps the value from overflowing.
  if (text.empty() || text.size() > 2) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

int VirtualKeyFromName(std::string_view name) {
  if (name.size() == 1) {
    char c = name[0];
    // Letter and digit codes equal their upper-case ASCII characters, so "a" and "A" both give 65.
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return 0;
  }
  if (name.size() >= 2 && platform::FoldCase(name[0]) == 'f') {
    int n = SmallNumber(name.substr(1));
    // "F7" gives VK_F1 + 6. The test for '0' refuses padded forms such as "F07"; these fall
    // through to the table, which has no such name.
    if (n >= 1 && n <= 12 && name[1] != '0') return VK_F1 + n - 1;
  }
  if (name.size() == 7 && EqualsNoCase(name.substr(0, 6), "numpad")) {
    char c = name[6];
    if (c >= '0' && c <= '9') return VK_NUMPAD0 + (c - '0');
    return 0;
  }
  for (const SKeyName& entry : kNamedKeys) {
    if (EqualsNoCase(name, entry.name)) return entry.key;
  }
  return 0;
}

// A name returned from here reads back to the same code through VirtualKeyFromName, because the
// table is searched from the top and aliases come later.
std::string VirtualKeyName(int key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return "Numpad" + std::to_string(key - VK_NUMPAD0);
  for (const SKeyName& entry : kNamedKeys) {
    if (entry.key == key) return entry.name;
  }
  return std::string();
}

}  // namespace qvxcore
