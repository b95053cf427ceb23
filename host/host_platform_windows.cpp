/*
 * Implements the host's platform needs with Win32 calls, leaving empty what the system handles
 * itself.
 */
#include "host/host_platform.h"
#include "host/login_dialog.h"
#include "host/resources.h"

namespace host {

std::string LoaderErrorText(DWORD code, const std::string& path) {
  // Windows also reports a missing module when the file exists but one of its dependencies does
  // not, so the path itself is checked before blaming it.
  if ((code == ERROR_MOD_NOT_FOUND || code == ERROR_FILE_NOT_FOUND) &&
      GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
    return "file not found";
  char text[512] = {};
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                           sizeof text, nullptr);
  // System messages end in a full stop and a line break; trimming them lets the text sit inside a
  // one-line report.
  while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' ' || text[n - 1] == '.'))
    text[--n] = '\0';
  return n > 0 ? std::string(text, n) : "error " + std::to_string(code);
}

std::string DefaultPluginPath() {
  char exe[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, exe, sizeof exe);
  // A truncated path is dropped, which leads to ".\veilpane.dll".
  std::string path(exe, n < sizeof exe ? n : 0);
  const size_t slash = path.find_last_of("\\/");
  return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "\\veilpane.dll";
}

bool ProvideHostResources(HINSTANCE hInstance) {
  // The resources are linked in, so finding all three is enough.
  return FindResourceA(hInstance, MAKEINTRESOURCEA(kUnlockDialogId), RT_DIALOG) &&
         FindResourceA(hInstance, MAKEINTRESOURCEA(kLoginDialogId), RT_DIALOG) &&
         FindResourceA(hInstance, MAKEINTRESOURCEA(kKeyboardBitmapId), RT_BITMAP);
}

// Windows writes no core files; its crash dumps are the system's own setting.
void RefuseDumps() {}

void RouteDebugOutputToTrace(bool) {}

}  // namespace host
