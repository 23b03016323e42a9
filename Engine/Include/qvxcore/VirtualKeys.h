#pragma once
// Windows virtual-key codes, the key codes the game compares against. Every
// backend translates its own key symbols into these before an event reaches
// the engine, so the game sees the same numbers on every platform.
#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace qvxcore {

constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;  // Alt
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;  // Page Up
constexpr int VK_NEXT = 0x22;   // Page Down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;  // Print Screen
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;

// Digits and letters are their upper-case ASCII codes.
constexpr int VK_0 = '0';
constexpr int VK_1 = '1';
constexpr int VK_2 = '2';
constexpr int VK_3 = '3';
constexpr int VK_4 = '4';
constexpr int VK_5 = '5';
constexpr int VK_6 = '6';
constexpr int VK_7 = '7';
constexpr int VK_8 = '8';
constexpr int VK_9 = '9';
constexpr int VK_A = 'A';
constexpr int VK_B = 'B';
constexpr int VK_C = 'C';
constexpr int VK_D = 'D';
constexpr int VK_E = 'E';
constexpr int VK_F = 'F';
constexpr int VK_G = 'G';
constexpr int VK_H = 'H';
constexpr int VK_I = 'I';
constexpr int VK_J = 'J';
constexpr int VK_K = 'K';
constexpr int VK_L = 'L';
constexpr int VK_M = 'M';
constexpr int VK_N = 'N';
constexpr int VK_O = 'O';
constexpr int VK_P = 'P';
constexpr int VK_Q = 'Q';
constexpr int VK_R = 'R';
constexpr int VK_S = 'S';
constexpr int VK_T = 'T';
constexpr int VK_U = 'U';
constexpr int VK_V = 'V';
constexpr int VK_W = 'W';
constexpr int VK_X = 'X';
constexpr int VK_Y = 'Y';
constexpr int VK_Z = 'Z';

constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD1 = 0x61;
constexpr int VK_NUMPAD2 = 0x62;
constexpr int VK_NUMPAD3 = 0x63;
constexpr int VK_NUMPAD4 = 0x64;
constexpr int VK_NUMPAD5 = 0x65;
constexpr int VK_NUMPAD6 = 0x66;
constexpr int VK_NUMPAD7 = 0x67;
constexpr int VK_NUMPAD8 = 0x68;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;

constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;

constexpr int VK_OEM_1 = 0xBA;       // ; :
constexpr int VK_OEM_PLUS = 0xBB;    // = +
constexpr int VK_OEM_COMMA = 0xBC;   // , <
constexpr int VK_OEM_MINUS = 0xBD;   // - _
constexpr int VK_OEM_PERIOD = 0xBE;  // . >
constexpr int VK_OEM_2 = 0xBF;       // / ?
constexpr int VK_OEM_3 = 0xC0;       // ` ~
constexpr int VK_OEM_4 = 0xDB;       // [ {
constexpr int VK_OEM_5 = 0xDC;       // \ |
constexpr int VK_OEM_6 = 0xDD;       // ] }
constexpr int VK_OEM_7 = 0xDE;       // ' "

// The key code for a key name as journals write it ("Escape", "Return" or
// "Enter", "F1", "PageUp", "A", "0", "Grave" ...), ignoring case; 0 when the
// name is unknown.
int VirtualKeyFromName(std::string_view name);

// The canonical name of a key code, one that VirtualKeyFromName reads back;
// empty when the code has no name.
std::string VirtualKeyName(int key);

}  // namespace qvxcore

#pragma GCC visibility pop
