// InitCommonControls and InitCommonControlsEx.
#include "windows.h"

extern "C" {

void WINAPI InitCommonControls(void) {}

// Checks just the pointer and dwSize; dwICC is not read, so every set of classes succeeds.
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
}
