// Writes dialog templates in the standard binary form (DLGTEMPLATE and its DLGITEMTEMPLATEs) from
// a description with GBK texts, for code that builds its dialogs in memory rather than in a
// resource script. Only documented Win32 calls, so it works over the real API as well.
#pragma once

#include <windows.h>

#include <vector>

// A control: className is a class name or MAKEINTRESOURCEA(0x80 ... 0x85) (BUTTON ... COMBOBOX);
// text is a GBK string or MAKEINTRESOURCEA(an ordinal), null for none.
struct VpDialogItem {
  LPCSTR className;
  LPCSTR text;
  WORD id;
  DWORD style;
  DWORD exStyle;
  short x;
  short y;
  short cx;
  short cy;
};

// The dialog, in dialog units; fontFace and pointSize are written when style has DS_SETFONT.
struct VpDialog {
  DWORD style;
  DWORD exStyle;
  short x;
  short y;
  short cx;
  short cy;
  LPCSTR caption;
  LPCSTR fontFace;
  WORD pointSize;
  WORD itemCount;
  const VpDialogItem* items;
};

class VpDialogTemplate {
 public:
  explicit VpDialogTemplate(const VpDialog& dialog) {
    PutDword(dialog.style);
    PutDword(dialog.exStyle);
    words_.push_back(dialog.itemCount);
    for (short v : {dialog.x, dialog.y, dialog.cx, dialog.cy}) words_.push_back(static_cast<WORD>(v));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the dialog class
    PutText(dialog.caption);
    if (dialog.style & DS_SETFONT) {
      words_.push_back(dialog.pointSize);
      PutText(dialog.fontFace);
    }
    for (WORD i = 0; i < dialog.itemCount; ++i) {
      const VpDialogItem& item = dialog.items[i];
      if (words_.size() % 2) words_.push_back(0);  // each item starts on a DWORD boundary
      PutDword(item.style);
      PutDword(item.exStyle);
      for (short v : {item.x, item.y, item.cx, item.cy}) words_.push_back(static_cast<WORD>(v));
      words_.push_back(item.id);
      PutName(item.className);
      PutName(item.text);
      words_.push_back(0);  // no creation data
    }
  }

  LPCDLGTEMPLATEA Get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(words_.data()); }
  DWORD Size() const { return static_cast<DWORD>(words_.size() * sizeof(WORD)); }

 private:
  void PutDword(DWORD v) {
    words_.push_back(LOWORD(v));
    words_.push_back(HIWORD(v));
  }
  // A NUL-terminated UTF-16 string from GBK.
  void PutText(LPCSTR text) {
    const int n = text && *text ? MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0) : 0;
    if (n <= 1) {
      words_.push_back(0);
      return;
    }
    std::vector<WCHAR> wide(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    for (WCHAR c : wide) words_.push_back(static_cast<WORD>(c));
  }
  void PutName(LPCSTR name) {
    if (IS_INTRESOURCE(name) && name) {
      words_.push_back(0xFFFF);
      words_.push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)));
    } else {
      PutText(name);
    }
  }

  std::vector<WORD> words_;
};
