// The commands that this module answers on the bus, which the host link routes here.
#include "hostlink/module_commands.h"

#include <cstdlib>
#include <cstring>

#include "consolelock/idle_monitor.h"
#include "consolelock/lock_command.h"

namespace {

int Initialize(CParamList* params) {
  // Without a timeout entry the current timeout stays; monitoring starts either way.
  const char* timeout = params ? params->GetAt(0) : nullptr;
  if (timeout) g_dwLockTimeout = static_cast<DWORD>(std::atol(timeout));
  StartLockMonitor();
  return 1;
}

int Terminate(CParamList*) {
  StopLockMonitor();
  return 1;
}

// Blocks until the unlock dialog has closed; done in every case.
int LockCommand(CParamList*) {
  RunLockDialog();
  return 1;
}

int QueryLock(CParamList*) { return IsLockDialogOpen() ? 1 : 0; }

struct Command {
  const char* name;
  int (*handler)(CParamList* params);
};

constexpr Command kCommands[] = {
    {VEILPANE_INITIALIZE, Initialize},
    {VEILPANE_TERMINATE, Terminate},
    {VEILPANE_LOCK, LockCommand},
    {VEILPANE_QUERY_LOCK, QueryLock},
};

}  // namespace

int AnswerModuleCommand(const char* pszFunction, CParamList* pParamList) {
  if (!pszFunction) return 0;
  for (const Command& c : kCommands)
    if (std::strcmp(pszFunction, c.name) == 0) return c.handler(pParamList);
  return 0;
}
