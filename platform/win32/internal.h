// Links between the platform's areas that are not part of the API.
#pragma once

#include "windows.h"

namespace vp {

// Wakes every thread that waits in GetMessageA, so it looks at its queue and timers again (the
// clock moved, or input arrived).
void WakeAllQueues();

// Thread id of the process's main thread.
DWORD MainThreadId();

// Forgets the resources of a module that is being unloaded: their data goes with it.
void DropModuleResources(HMODULE module);

}  // namespace vp
