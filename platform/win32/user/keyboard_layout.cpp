// The US keyboard layout: the character that TranslateMessage makes of a key down, with Shift,
// Caps Lock and Ctrl as the keyboard state has them.
#include "user_internal.h"

namespace vp {
namespace {

// Picks one character code for a virtual key from a 256-byte state table, in which bit 0x80 means
// held and bit 0x01 toggled. CharacterOfKey tries letters, Ctrl combinations, digits, the keypad,
// fixed keys and punctuation in that order, and the first group that fits decides. A result of 0
// means that the key makes no character.
bool Down(const BYTE* s, int vk) { return (s[vk] & 0x80) != 0; }
bool Toggled(const BYTE* s, int vk) { return (s[vk] & 0x01) != 0; }

struct Pair {
  UINT vk;
  char plain;
  char shifted;
};

constexpr Pair kPunctuation[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
};

}  // namespace

UINT CharacterOfKey(UINT vk, const BYTE* s) {
  const bool shift = Down(s, VK_SHIFT);
  const bool ctrl = Down(s, VK_CONTROL);
  const bool alt = Down(s, VK_MENU);
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl && !alt) return vk - 'A' + 1;  // Ctrl+A is 0x01 ... Ctrl+Z is 0x1A
    // Shift and Caps Lock cancel each other: with both on, the A key gives 'a'.
    const bool upper = shift != Toggled(s, VK_CAPITAL);
    return upper ? vk : vk - 'A' + 'a';
  }
  // With Ctrl held every key other than a letter ends here, so Ctrl+1 makes no character.
  if (ctrl) {
    switch (vk) {
      case VK_RETURN:
        return '\n';
      case VK_BACK:
        return 0x7F;
      case VK_OEM_4:
        return 0x1B;
      case VK_OEM_6:
        return 0x1D;
      case VK_OEM_5:
        return 0x1C;
      default:
        return 0;
    }
  }
  if (vk >= '0' && vk <= '9') {
    // Indexed by the digit: Shift+2 takes entry 2, '@'.
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    return shift ? static_cast<UINT>(kShiftedDigits[vk - '0']) : vk;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Toggled(s, VK_NUMLOCK) ? '0' + (vk - VK_NUMPAD0) : 0;
  switch (vk) {
    case VK_SPACE:
      return ' ';
    case VK_RETURN:
      return '\r';
    case VK_BACK:
      return 0x08;
    case VK_TAB:
      return '\t';
    case VK_ESCAPE:
      return 0x1B;
    case VK_MULTIPLY:
      return '*';
    case VK_ADD:
      return '+';
    case VK_SUBTRACT:
      return '-';
    case VK_DIVIDE:
      return '/';
    case VK_DECIMAL:
      return Toggled(s, VK_NUMLOCK) ? '.' : 0;
    default:
      break;
  }
  for (const Pair& p : kPunctuation)
    if (p.vk == vk) return static_cast<UINT>(shift ? p.shifted : p.plain);
  return 0;
}

}  // namespace vp
