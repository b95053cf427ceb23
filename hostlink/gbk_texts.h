// The module's texts: the bus error texts and the unlock dialog's, in code page 936 (GBK), byte for
// byte.
#pragma once

namespace gbk {

// "参数表不能为空！": the parameter list must not be empty.
inline constexpr char kParamListMissing[] = "\xB2\xCE\xCA\xFD\xB1\xED\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5\xA3\xA1";
// "参数表必须包含四个参数！": the parameter list must contain four parameters.
inline constexpr char kParamListNeedsFour[] =
    "\xB2\xCE\xCA\xFD\xB1\xED\xB1\xD8\xD0\xEB\xB0\xFC\xBA\xAC\xCB\xC4\xB8\xF6\xB2\xCE\xCA\xFD\xA3\xA1";
// "没有与接口模块建立连接！": no connection to the interface module has been established.
inline constexpr char kNotLinked[] =
    "\xC3\xBB\xD3\xD0\xD3\xEB\xBD\xD3\xBF\xDA\xC4\xA3\xBF\xE9\xBD\xA8\xC1\xA2\xC1\xAC\xBD\xD3\xA3\xA1";

// The unlock dialog.
// "输入解屏密码": enter the screen-unlock password (the prompt).
inline constexpr char kUnlockPrompt[] = "\xCA\xE4\xC8\xEB\xBD\xE2\xC6\xC1\xC3\xDC\xC2\xEB";
// "输入密码错误": the password entered is wrong (the message box's text).
inline constexpr char kWrongPassword[] = "\xCA\xE4\xC8\xEB\xC3\xDC\xC2\xEB\xB4\xED\xCE\xF3";
// "提示": notice (the message box's caption).
inline constexpr char kNotice[] = "\xCC\xE1\xCA\xBE";

}  // namespace gbk
