/* A host written in C, with nothing but the bus header: it builds a parameter list by the
 * header's layout, links a module through the module's DoDataTransfer, and takes the calls that
 * the module hands on. */
#include <veilpane/host_bus.h>

#include <stdio.h>
#include <string.h>

#include "host_bus_header_c.h"

/* Plays the host's side of the bus in plain C. CHostLink hands a module the addresses of the two
   local entry points as text in a parameter list; the module's outgoing calls then arrive there,
   and both go through Deliver, which refuses them and keeps a copy for CHostLastCall. CHostSend
   goes the other way, into the module. Each list is built in the same static block, so a new list
   overwrites the one before. */
enum { kSlots = VEILPANE_LINK_ENTRY_COUNT };

/* A list object and a block of four slots, in static memory: the caller owns both. */
static uint32_t g_block[(VEILPANE_PARAM_HEADER_SIZE + kSlots * VEILPANE_PARAM_SLOT_SIZE) / sizeof(uint32_t)];
static VpParamList g_list;

static CParamList* BuildList(const char* const* entries, uint32_t count) {
  VpParamBlockHeader* header = (VpParamBlockHeader*)g_block;
  uint32_t i;
  /* Clearing the whole block also supplies the terminators: strncpy below writes at most 1023
     bytes of a 1024-byte slot, so a longer entry is cut and still ends in a zero byte. */
  memset(g_block, 0, sizeof g_block);
  header->capacity = kSlots;
  header->count = count;
  for (i = 0; i < count; ++i) {
    /* Slot i starts at 8 + 1024 * i, so slot 1 is at byte 1032. The block has room for kSlots
       entries, and count must not exceed that. */
    char* slot = (char*)g_block + VEILPANE_PARAM_HEADER_SIZE + (size_t)VEILPANE_PARAM_SLOT_SIZE * i;
    strncpy(slot, entries[i], VEILPANE_PARAM_MAX_ENTRY_LENGTH);
  }
  g_list.pBlock = g_block;
  g_list.nGrowBy = kSlots;
  return (CParamList*)&g_list;
}

static CHostCall g_lastCall;

static int Deliver(int standAlone, const char* pszModule, const char* pszFunction, CParamList* pParamList,
                   VpDword dwExtra, char* pszError, int nErrorLen) {
  const VpParamList* list = (const VpParamList*)pParamList;
  const char* entry = list ? VpParamBlockEntry(list->pBlock, 0) : NULL;
  static const char kRefusal[] = "the C host knows no module of that name";
  memset(&g_lastCall, 0, sizeof g_lastCall);
  g_lastCall.standAlone = standAlone;
  /* The texts are copied, since the caller's pointers need not outlive the call. A null text is
     recorded as an empty one. */
  snprintf(g_lastCall.module, sizeof g_lastCall.module, "%s", pszModule ? pszModule : "");
  snprintf(g_lastCall.function, sizeof g_lastCall.function, "%s", pszFunction ? pszFunction : "");
  snprintf(g_lastCall.entry0, sizeof g_lastCall.entry0, "%s", entry ? entry : "");
  g_lastCall.extra = (unsigned long)dwExtra;
  if (pszError && nErrorLen > 0) {
    size_t n = strlen(kRefusal);
    /* With 16 bytes of room n becomes 15 and the terminator lands in the last byte. The test above
       for a positive length keeps this subtraction from wrapping around. */
    if (n > (size_t)nErrorLen - 1) n = (size_t)nErrorLen - 1;
    memcpy(pszError, kRefusal, n);
    pszError[n] = '\0';
  }
  return 0;
}

static int VEILPANE_BUS_CALL HostDoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                                char* pszResult, VpDword dwExtra, char* pszError, int nErrorLen) {
  (void)pszResult;
  return Deliver(0, pszModule, pszFunction, pParamList, dwExtra, pszError, nErrorLen);
}

static int VEILPANE_BUS_CALL HostSADoDataTransfer(const char* pszModule, const char* pszFunction,
                                                  CParamList* pParamList, char* pszResult, VpDword dwExtra,
                                                  char* pszError, int nErrorLen) {
  (void)pszResult;
  return Deliver(1, pszModule, pszFunction, pParamList, dwExtra, pszError, nErrorLen);
}

int CHostLink(VpDataTransferProc module, char* name) {
  char doAddress[32];
  char saAddress[32];
  const char* entries[VEILPANE_LINK_ENTRY_COUNT] = {"_CHost", "", "", "1"};
  /* The typed variables let the compiler check signature and calling convention before the cast to
     an integer hides both. */
  VpDataTransferProc doEntry = HostDoDataTransfer;
  VpDataTransferProc saEntry = HostSADoDataTransfer;
  /* Addresses travel as decimal text of a long. */
  snprintf(doAddress, sizeof doAddress, "%ld", (long)(intptr_t)doEntry);
  snprintf(saAddress, sizeof saAddress, "%ld", (long)(intptr_t)saEntry);
  entries[VEILPANE_LINK_ENTRY_DO_DATA_TRANSFER] = doAddress;
  entries[VEILPANE_LINK_ENTRY_SA_DO_DATA_TRANSFER] = saAddress;
  /* The name reads as an empty string even when the module refuses without writing to it. */
  memset(name, 0, VEILPANE_BUS_RESULT_SIZE);
  return module("", VEILPANE_CREATE_DLL_LINK, BuildList(entries, VEILPANE_LINK_ENTRY_COUNT), name, 0, NULL, 0);
}

int CHostSend(VpDataTransferProc entry, const char* module, const char* function, const char* entry0, VpDword extra,
              char* error, int errorLength) {
  const char* entries[1];
  entries[0] = entry0;
  return entry(module, function, entry0 ? BuildList(entries, 1) : NULL, NULL, extra, error, errorLength);
}

const CHostCall* CHostLastCall(void) { return &g_lastCall; }
