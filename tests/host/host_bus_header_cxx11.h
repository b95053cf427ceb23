// The C++11 module of the bus header's test.
#pragma once

#include <veilpane/host_bus.h>

// The entry point of a module that answers "_Echo" with "<module> <command> <entry 0> <extra>".
VpDataTransferProc Cxx11EchoModule();
