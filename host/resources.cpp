#include "host/resources.h"

#include <vpplatform.h>
#include <vpdialogtemplate.h>

#include <array>
#include <cstddef>

#include "host/gbk_texts.h"
#include "host/login_dialog.h"

namespace host {
namespace {

// The unlock dialog, in dialog units of 9-point SimSun: the prompt over the password box, the
// keyboard button beside the box, the unlock button centred below. The edit comes first, so it
// takes the focus; the tab order then runs edit, keyboard, OK.
constexpr short kMargin = 12;
constexpr short kEditWidth = 116;
constexpr short kRowHeight = 14;
constexpr short kKeyboardWidth = 20;
constexpr short kClientWidth = kMargin + kEditWidth + 4 + kKeyboardWidth + kMargin;
constexpr short kButtonWidth = 50;

const VpDialogItem kUnlockItems[] = {
    {"STATIC", "", kUnlockPromptId, WS_VISIBLE | SS_LEFT, 0, kMargin, 10, kClientWidth - 2 * kMargin, 10},
    {"EDIT", "", kUnlockPasswordId, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 0, kMargin, 24,
     kEditWidth, kRowHeight},
    {"BUTTON", gbk::kKeyboardButton, kUnlockKeyboardId, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
     kMargin + kEditWidth + 4, 24, kKeyboardWidth, kRowHeight},
    {"BUTTON", gbk::kUnlockButton, kUnlockOkId, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
     (kClientWidth - kButtonWidth) / 2, 46, kButtonWidth, kRowHeight},
};

const VpDialogTemplate kUnlockTemplate({WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER, 0,
                                        0, 0, kClientWidth, 68, gbk::kLockCaption, gbk::kDialogFace, 9,
                                        static_cast<WORD>(sizeof kUnlockItems / sizeof kUnlockItems[0]), kUnlockItems});

// In dialog units: two labelled rows, the buttons at the bottom right. The name box comes first,
// so it takes the focus; the tab order runs name, password, log in, cancel.
const VpDialogItem kLoginItems[] = {
    {"STATIC", "Operator", kLoginNameLabelId, WS_VISIBLE | SS_LEFT, 0, 10, 12, 44, 10},
    {"EDIT", "", kLoginNameId, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 56, 10, 110, 13},
    {"STATIC", "Password", kLoginPasswordLabelId, WS_VISIBLE | SS_LEFT, 0, 10, 31, 44, 10},
    {"EDIT", "", kLoginPasswordId, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 0, 56, 29, 110,
     13},
    {"BUTTON", "Log in", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 62, 52, 50, 14},
    {"BUTTON", "Cancel", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 116, 52, 50, 14},
};

const VpDialogTemplate kLoginTemplate({WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER, 0,
                                       0, 0, 176, 74, kLoginCaption, gbk::kDialogFace, 9,
                                       static_cast<WORD>(sizeof kLoginItems / sizeof kLoginItems[0]), kLoginItems});

// The keyboard pictogram: '.' white (lets the button's face show through SRCAND), '#' the outline,
// 'k' the keys.
constexpr const char* kPictogram[kKeyboardBitmapHeight] = {
    "......................", "......................", "..##################..", "..#................#..",
    "..#.kk.kk.kk.kk.kk.#..", "..#.kk.kk.kk.kk.kk.#..", "..#................#..", "..#...kk.kk.kk.kk..#..",
    "..#...kk.kk.kk.kk..#..", "..#................#..", "..#...kkkkkkkkkk...#..", "..#...kkkkkkkkkk...#..",
    "..#................#..", "..##################..", "......................", "......................",
};

constexpr size_t kRowBytes = (kKeyboardBitmapWidth * 3 + 3) / 4 * 4;
constexpr size_t kHeaderBytes = 14 + 40;
constexpr size_t kBmpBytes = kHeaderBytes + kRowBytes * kKeyboardBitmapHeight;

constexpr void PutLe(std::array<unsigned char, kBmpBytes>& bytes, size_t at, unsigned value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// A 24-bit bottom-up BMP file of the pictogram.
constexpr std::array<unsigned char, kBmpBytes> MakeKeyboardBmp() {
  std::array<unsigned char, kBmpBytes> bmp{};
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutLe(bmp, 2, kBmpBytes, 4);
  PutLe(bmp, 10, kHeaderBytes, 4);
  PutLe(bmp, 14, 40, 4);  // BITMAPINFOHEADER
  PutLe(bmp, 18, kKeyboardBitmapWidth, 4);
  PutLe(bmp, 22, kKeyboardBitmapHeight, 4);
  PutLe(bmp, 26, 1, 2);   // planes
  PutLe(bmp, 28, 24, 2);  // bits per pixel
  PutLe(bmp, 34, kRowBytes * kKeyboardBitmapHeight, 4);
  for (int y = 0; y < kKeyboardBitmapHeight; ++y) {
    const size_t row = kHeaderBytes + kRowBytes * static_cast<size_t>(kKeyboardBitmapHeight - 1 - y);
    for (int x = 0; x < kKeyboardBitmapWidth; ++x) {
      const char c = kPictogram[y][x];
      const unsigned char level = c == '#' ? 48 : c == 'k' ? 96 : 255;
      for (size_t i = 0; i < 3; ++i) bmp[row + static_cast<size_t>(x) * 3 + i] = level;
    }
  }
  return bmp;
}

constexpr std::array<unsigned char, kBmpBytes> kKeyboardBmp = MakeKeyboardBmp();

}  // namespace
}  // namespace host

bool RegisterHostResources(HINSTANCE hInstance) {
  return VpAddResource(hInstance, RT_DIALOG, MAKEINTRESOURCEA(host::kUnlockDialogId), host::kUnlockTemplate.Get(),
                       host::kUnlockTemplate.Size()) &&
         VpAddResource(hInstance, RT_DIALOG, MAKEINTRESOURCEA(host::kLoginDialogId), host::kLoginTemplate.Get(),
                       host::kLoginTemplate.Size()) &&
         VpAddResource(hInstance, RT_BITMAP, MAKEINTRESOURCEA(host::kKeyboardBitmapId), host::kKeyboardBmp.data(),
                       static_cast<DWORD>(host::kKeyboardBmp.size()));
}
