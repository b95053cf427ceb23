// Compiled with nothing on the include path but the installed headers' directory: the bus header
// stands on its own.
#include <veilpane/host_bus.h>

std::size_t HostBusHeaderSlotSize() { return kVpParamSlotSize; }
