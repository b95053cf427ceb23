/*
 * Turns a key's name into a virtual-key code by trying one form after another: a single letter or
 * digit, a hexadecimal code, a function key, a numeric-pad digit and at last a linear search of a
 * table. A name that misses one form falls through to the next, except that the 0x prefix settles
 * the matter there. Zero means no key. The F and NUMPAD prefixes and the table match in upper case
 * only.
 */
#include "host/key_names.h"

#include <cstdlib>
#include <cstring>

namespace host {
namespace {

struct Name {
  const char* name;
  BYTE vk;
};

constexpr Name kNames[] = {
    {"BACK", VK_BACK},
    {"BACKSPACE", VK_BACK},
    {"TAB", VK_TAB},
    {"RETURN", VK_RETURN},
    {"ENTER", VK_RETURN},
    {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL},
    {"CTRL", VK_CONTROL},
    {"MENU", VK_MENU},
    {"ALT", VK_MENU},
    {"PAUSE", VK_PAUSE},
    {"CAPITAL", VK_CAPITAL},
    {"ESCAPE", VK_ESCAPE},
    {"ESC", VK_ESCAPE},
    {"SPACE", VK_SPACE},
    {"PRIOR", VK_PRIOR},
    {"NEXT", VK_NEXT},
    {"END", VK_END},
    {"HOME", VK_HOME},
    {"LEFT", VK_LEFT},
    {"UP", VK_UP},
    {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN},
    {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE},
    {"LSHIFT", VK_LSHIFT},
    {"RSHIFT", VK_RSHIFT},
    {"LCONTROL", VK_LCONTROL},
    {"RCONTROL", VK_RCONTROL},
    {"LMENU", VK_LMENU},
    {"RMENU", VK_RMENU},
    {"NUMLOCK", VK_NUMLOCK},
    {"MULTIPLY", VK_MULTIPLY},
    {"ADD", VK_ADD},
    {"SUBTRACT", VK_SUBTRACT},
    {"DECIMAL", VK_DECIMAL},
    {"DIVIDE", VK_DIVIDE},
    {"CAPSLOCK", VK_CAPITAL},
    {"PAGEUP", VK_PRIOR},
    {"PAGEDOWN", VK_NEXT},
    {"SCROLL", VK_SCROLL},
    {"SNAPSHOT", VK_SNAPSHOT},
    {"CLEAR", VK_CLEAR},
    {"LWIN", VK_LWIN},
    {"RWIN", VK_RWIN},
    {"APPS", VK_APPS},
    {"SEPARATOR", VK_SEPARATOR},
    {"OEM_1", VK_OEM_1},
    {"OEM_PLUS", VK_OEM_PLUS},
    {"OEM_COMMA", VK_OEM_COMMA},
    {"OEM_MINUS", VK_OEM_MINUS},
    {"OEM_PERIOD", VK_OEM_PERIOD},
    {"OEM_2", VK_OEM_2},
    {"OEM_3", VK_OEM_3},
    {"OEM_4", VK_OEM_4},
    {"OEM_5", VK_OEM_5},
    {"OEM_6", VK_OEM_6},
    {"OEM_7", VK_OEM_7},
};

}  // namespace

BYTE VirtualKeyFromName(const std::string& name) {
  if (name.size() == 1) {
    const char c = name[0];
    // These virtual-key codes equal the upper-case ASCII codes, so "a" and "A" both give 0x41.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<BYTE>(c);
    if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 'a' + 'A');
  }
  if (name.size() >= 3 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
    char* end = nullptr;
    const unsigned long code = std::strtoul(name.c_str() + 2, &end, 16);
    // The whole text must be hexadecimal: "0x1G" stops at the G and gives 0, as does "0xFF", which
    // lies past the last accepted code.
    return (*end == '\0' && code >= 0x01 && code <= 0xFE) ? static_cast<BYTE>(code) : 0;
  }
  if (name.size() >= 2 && name[0] == 'F') {
    char* end = nullptr;
    const unsigned long n = std::strtoul(name.c_str() + 1, &end, 10);
    // The function keys have consecutive codes, so "F5" gives VK_F1 + 4; "F13" goes on to the
    // table and ends as 0.
    if (*end == '\0' && n >= 1 && n <= 12) return static_cast<BYTE>(VK_F1 + n - 1);
  }
  if (name.size() == 7 && name.compare(0, 6, "NUMPAD") == 0 && name[6] >= '0' && name[6] <= '9')
    return static_cast<BYTE>(VK_NUMPAD0 + (name[6] - '0'));
  for (const Name& n : kNames)
    if (name == n.name) return n.vk;
  return 0;
}

}  // namespace host
