/* The C host of the bus header's test, as C and C++ see it. */
#ifndef VEILPANE_TESTS_HOST_BUS_HEADER_C_H
#define VEILPANE_TESTS_HOST_BUS_HEADER_C_H

#include <veilpane/host_bus.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The last call that a linked module handed on to the C host. */
typedef struct CHostCall {
  int standAlone; /* 1 through SADoDataTransfer */
  char module[64];
  char function[64];
  char entry0[VEILPANE_PARAM_SLOT_SIZE];
  unsigned long extra;
} CHostCall;

/* The handshake with a module's DoDataTransfer; name receives VEILPANE_BUS_RESULT_SIZE bytes. */
int CHostLink(VpDataTransferProc module, char* name);
/* A call through one of a module's entry points, with one entry or (entry0 null) no list. */
int CHostSend(VpDataTransferProc entry, const char* module, const char* function, const char* entry0, VpDword extra,
              char* error, int errorLength);
const CHostCall* CHostLastCall(void);

#ifdef __cplusplus
}
#endif

#endif
