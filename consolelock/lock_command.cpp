#include "consolelock/lock_command.h"

#include "consolelock/idle_monitor.h"
#include "consolelock/unlock_dialog.h"
#include "hostlink/host_modules.h"

void RunLockDialog() {
  if (g_pUnlockDlg) return;
  INT_PTR result = -1;
  try {
    g_pUnlockDlg = new CUnlockDlg(nullptr);
    result = g_pUnlockDlg->DoModal();
  } catch (CException* e) {
    e->Delete();
    result = -1;
  } catch (...) {
    result = -1;
  }
  delete g_pUnlockDlg;
  g_pUnlockDlg = nullptr;
  g_dwLastActivity = GetTickCount();
  if (result == IDOK) hostmodules::NotifyFrame(VEILPANE_FRAME_UNLOCKED, nullptr);
}

bool IsLockDialogOpen() { return g_pUnlockDlg != nullptr; }
