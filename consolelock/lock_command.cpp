#include "consolelock/lock_command.h"

#include "consolelock/idle_monitor.h"
#include "consolelock/unlock_dialog.h"
#include "hostlink/catch_all.h"
#include "hostlink/host_modules.h"

void RunLockDialog() {
  if (g_pUnlockDlg) return;
  const INT_PTR result = CatchAll<INT_PTR>(-1, [] {
    g_pUnlockDlg = new CUnlockDlg(nullptr);
    return g_pUnlockDlg->DoModal();
  });
  delete g_pUnlockDlg;
  g_pUnlockDlg = nullptr;
  g_dwLastActivity = GetTickCount();
  if (result == IDOK) hostmodules::NotifyFrame(VEILPANE_FRAME_UNLOCKED, nullptr);
}

bool IsLockDialogOpen() { return g_pUnlockDlg != nullptr; }
