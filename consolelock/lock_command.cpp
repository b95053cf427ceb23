#include "consolelock/lock_command.h"

#include "consolelock/idle_monitor.h"
#include "consolelock/unlock_dialog.h"
#include "hostlink/catch_all.h"
#include "hostlink/host_modules.h"

namespace {

// A dialog that ended with -1 may never have opened: when the host has no template for it, say so
// to the host developer (OutputDebugStringA). A dialog ended by its window's destruction ends with
// -1 too; that needs no remark.
void ExplainFailedOpen() {
  LPCSTR name = MAKEINTRESOURCEA(CUnlockDlg::IDD);
  if (::FindResourceA(AfxFindResourceHandle(name, RT_DIALOG), name, RT_DIALOG)) return;
  ::OutputDebugStringA(
      "veilpane: the unlock dialog cannot open: the host provides no dialog template 147 (RT_DIALOG); the "
      "console stays locked");
}

}  // namespace

void RunLockDialog() {
  if (g_pUnlockDlg) return;
  const INT_PTR result = CatchAll<INT_PTR>(-1, [] {
    g_pUnlockDlg = new CUnlockDlg(nullptr);
    return g_pUnlockDlg->DoModal();
  });
  delete g_pUnlockDlg;
  g_pUnlockDlg = nullptr;
  g_dwLastActivity = GetTickCount();
  if (result == -1) ExplainFailedOpen();
  if (result == IDOK) hostmodules::NotifyFrame(VEILPANE_FRAME_UNLOCKED, nullptr);
}

bool IsLockDialogOpen() { return g_pUnlockDlg != nullptr; }
