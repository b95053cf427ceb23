// A bus module written in C++11 with nothing but the bus header: it answers "_Echo" with its
// first entry, read through the header's block layout, and refuses everything else.
#include <veilpane/host_bus.h>

#include <cstdio>
#include <cstring>

#include "host_bus_header_cxx11.h"

namespace {

int VEILPANE_BUS_CALL EchoTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                   char* pszResult, VpDword dwExtra, char*, int) {
  const VpParamList* list = reinterpret_cast<const VpParamList*>(pParamList);
  const char* entry = list ? VpParamBlockEntry(list->pBlock, 0) : nullptr;
  if (!pszFunction || std::strcmp(pszFunction, "_Echo") != 0 || !entry || !pszResult) return 0;
  std::snprintf(pszResult, VEILPANE_BUS_RESULT_SIZE, "%s %s %s %lu", pszModule ? pszModule : "", pszFunction, entry,
                static_cast<unsigned long>(dwExtra));
  return 1;
}

}  // namespace

VpDataTransferProc Cxx11EchoModule() { return &EchoTransfer; }
