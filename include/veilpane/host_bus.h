/* The veilpane host bus: what a host application and its bus modules exchange. Plain C (C99 or
 * C++11 and later); it needs nothing but the standard headers.
 *
 * Every module exports two functions of one signature, DoDataTransfer and SADoDataTransfer. A call
 * names its target module and a command (byte strings, compared case-sensitively), carries a
 * parameter list of short byte strings and three buffers, and returns 1 for done and 0 for refused
 * or unknown. Numbers and addresses travel as decimal text (written with _ltoa, read with atol,
 * whose long is 64 bits on 64-bit Linux and 32 bits on 32-bit Windows). Texts are GBK (code
 * page 936), byte for byte.
 *
 * Buffers: the result buffer may be null; where a command writes a text into it, the caller
 * provides VEILPANE_BUS_RESULT_SIZE bytes. The error buffer may be null; a callee that reports an
 * error copies at most nErrorLen - 1 bytes of its text and a terminating zero, and writes nothing
 * when the buffer is null or nErrorLen is not positive. The caller owns the parameter list for the
 * duration of one call; the callee only reads it. */
#ifndef VEILPANE_HOST_BUS_H
#define VEILPANE_HOST_BUS_H

#include <stddef.h>
#include <stdint.h>

/* The version of the plug-in and of this interface; the build checks it against the project's. */
#define VEILPANE_VERSION_MAJOR 0
#define VEILPANE_VERSION_MINOR 1
#define VEILPANE_VERSION_PATCH 0
#define VEILPANE_VERSION "0.1.0"

/* The calling convention of both entry points: the Windows API's (WINAPI), which is __stdcall on
 * 32-bit x86 and the platform's default elsewhere. */
#if defined(_WIN32) && !defined(_WIN64)
#define VEILPANE_BUS_CALL __stdcall
#elif defined(__i386__) && defined(__GNUC__)
#define VEILPANE_BUS_CALL __attribute__((stdcall))
#else
#define VEILPANE_BUS_CALL
#endif

/* The type of dwExtra: the Win32 DWORD, 32 bits (an unsigned long on Windows). Modules pass it on
 * unchanged. */
#if defined(_WIN32)
typedef unsigned long VpDword;
#else
typedef uint32_t VpDword;
#endif

/* The parameter list object whose address a call carries. Its layout, VpParamList, is two 32-bit
 * words on 32-bit Windows: the address of its memory block (null while the list has no entry) and
 * the number of slots the block grows by. A reader uses only the block. */
#ifdef __cplusplus
class CParamList;
#else
typedef struct CParamList CParamList;
#endif

typedef struct VpParamList {
  void* pBlock;
  uint32_t nGrowBy;
} VpParamList;

/* The memory block behind a parameter list (GlobalAlloc(GPTR) memory, zero-filled):
 *   offset 0   capacity: number of slots in the block
 *   offset 4   count: number of slots in use, in the order they were added
 *   offset 8   the slots; slot i at 8 + 1024 * i, one NUL-terminated string of at most 1023 bytes
 * The block's size is capacity * 1024 + 8 bytes. */
typedef struct VpParamBlockHeader {
  uint32_t capacity;
  uint32_t count;
} VpParamBlockHeader;

#define VEILPANE_PARAM_HEADER_SIZE 8
#define VEILPANE_PARAM_SLOT_SIZE 1024
#define VEILPANE_PARAM_MAX_ENTRY_LENGTH (VEILPANE_PARAM_SLOT_SIZE - 1)

/* Entry i of a block, or null for a null block or an index past its count. */
static inline const char* VpParamBlockEntry(const void* block, uint32_t i) {
  const VpParamBlockHeader* header = (const VpParamBlockHeader*)block;
  if (!header || i >= header->count || i >= header->capacity) return NULL;
  return (const char*)block + VEILPANE_PARAM_HEADER_SIZE + (size_t)VEILPANE_PARAM_SLOT_SIZE * i;
}

/* The signature of both entry points. */
typedef int(VEILPANE_BUS_CALL* VpDataTransferProc)(const char* pszModule, const char* pszFunction,
                                                   CParamList* pParamList, char* pszResult, VpDword dwExtra,
                                                   char* pszError, int nErrorLen);

/* What every module exports, with C linkage, under these names. */
#define VEILPANE_EXPORT_DO_DATA_TRANSFER "DoDataTransfer"
#define VEILPANE_EXPORT_SA_DO_DATA_TRANSFER "SADoDataTransfer"

#ifdef __cplusplus
extern "C" {
#endif
int VEILPANE_BUS_CALL DoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                     char* pszResult, VpDword dwExtra, char* pszError, int nErrorLen);
int VEILPANE_BUS_CALL SADoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                       char* pszResult, VpDword dwExtra, char* pszError, int nErrorLen);
#ifdef __cplusplus
}
#endif

/* Room for a text in a result buffer, a module's name in the handshake among them. */
#define VEILPANE_BUS_RESULT_SIZE 1024

/* The handshake, sent by the host to a module's DoDataTransfer whatever module it names: four
 * entries, entries 1 and 2 the decimal addresses of the host's own DoDataTransfer and
 * SADoDataTransfer (entries 0 and 3 are the host's own business). The module stores them, writes
 * its name into the result buffer and answers 1; from then on it answers the calls addressed to it
 * and hands every other call to the host's entry points. */
#define VEILPANE_CREATE_DLL_LINK "_CreateDllLink"
#define VEILPANE_LINK_ENTRY_COUNT 4
#define VEILPANE_LINK_ENTRY_DO_DATA_TRANSFER 1
#define VEILPANE_LINK_ENTRY_SA_DO_DATA_TRANSFER 2

/* The console-lock module and the commands it answers through DoDataTransfer. */
#define VEILPANE_MODULE "_Veilpane"
#define VEILPANE_INITIALIZE "_Initialize"    /* entry 0: the idle timeout in milliseconds */
#define VEILPANE_TERMINATE "_Terminate"      /* stops idle monitoring */
#define VEILPANE_LOCK "_Veilpane"            /* runs the unlock dialog; returns once it has closed */
#define VEILPANE_QUERY_LOCK "_QueryVeilpane" /* 1 while the unlock dialog is open, else 0 */

/* The host's frame module and what the console lock sends it (results are not looked at). */
#define VEILPANE_FRAME_MODULE "_FrameWindow"
#define VEILPANE_FRAME_SET_LOCK_TIME "_SetLockTime"        /* entry 0: idle milliseconds, every second */
#define VEILPANE_FRAME_RESET_LOCK_TIME "_ResetLockTime"    /* input before the timeout */
#define VEILPANE_FRAME_LOCK_REQUEST "_Veilpane"            /* lock the console, then send VEILPANE_LOCK */
#define VEILPANE_FRAME_UNLOCKED "_UnVeilpane"              /* release the console */
#define VEILPANE_FRAME_CALL_KEYBOARD "_CallRandomKeyBoard" /* entry 0: address of the password edit */

/* The host's global data module and the login record it fills: entry 0 is the decimal address of a
 * zeroed record of VEILPANE_LOGIN_RECORD_SIZE bytes; the module answers non-zero and puts the
 * current login's password, NUL-terminated, at VEILPANE_LOGIN_PASSWORD_OFFSET. */
#define VEILPANE_GLOBAL_DATA_MODULE "_GlobalData"
#define VEILPANE_GLOBAL_GET_LOGIN_INFO "_GetLoginInfo"
#define VEILPANE_LOGIN_RECORD_SIZE 2844
#define VEILPANE_LOGIN_PASSWORD_OFFSET 17

#endif /* VEILPANE_HOST_BUS_H */
