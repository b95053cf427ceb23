// The host's own texts, in code page 936 (GBK), byte for byte.
#pragma once

namespace host::gbk {

// The unlock dialog's template (resource 147).
// "屏幕锁定": screen locked (the caption).
inline constexpr char kLockCaption[] = "\xC6\xC1\xC4\xBB\xCB\xF8\xB6\xA8";
// "解锁": unlock (the OK button).
inline constexpr char kUnlockButton[] = "\xBD\xE2\xCB\xF8";
// "键盘": keyboard (the keyboard button, shown when it has no bitmap).
inline constexpr char kKeyboardButton[] = "\xBC\xFC\xC5\xCC";
// "宋体": the usual Chinese system face, for the host's dialogs.
inline constexpr char kDialogFace[] = "\xCB\xCE\xCC\xE5";

}  // namespace host::gbk
