// The veilpane host bus, for developers of host applications and bus modules. Self-contained: it
// needs nothing but the C++ standard library.
//
// Every module exports two functions of one signature, DoDataTransfer and SADoDataTransfer. A call
// names its target module and a command (byte strings, compared case-sensitively), carries a
// parameter list of short byte strings and three buffers, and returns 1 for done and 0 for refused
// or unknown. Numbers and addresses travel as decimal text (written with _ltoa, read with atol,
// whose long is pointer-sized on 64-bit Linux and 32 bits on 32-bit Windows). Texts are GBK.
//
// The handshake: the host calls a module's DoDataTransfer with "_CreateDllLink" and four entries,
// entries 1 and 2 the decimal addresses of the host's own DoDataTransfer and SADoDataTransfer; the
// module stores them, writes its name into the result buffer and answers 1. From then on the
// module answers the calls addressed to it and hands every other call to the host's entry points.
//
// The caller owns the parameter list for the duration of one call.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define VEILPANE_BUS_CALL __stdcall
#else
#define VEILPANE_BUS_CALL
#endif

// The width of the Win32 DWORD: 32 bits, an unsigned long on Windows.
#if defined(_WIN32)
typedef unsigned long VpDword;
#else
typedef std::uint32_t VpDword;
#endif

// The parameter list object: the address of its memory block (null while the list is empty) and
// the number of slots the block grows by.
class CParamList;
struct VpParamListLayout {
  void* pBlock;
  std::uint32_t nGrowBy;
};

// The memory block behind a parameter list (GlobalAlloc memory, zeroed):
//   offset 0   capacity: number of slots in the block (32-bit)
//   offset 4   count: number of slots in use, in the order they were added (32-bit)
//   offset 8   the slots: slot i at 8 + 1024 * i, one NUL-terminated string of at most 1023 bytes
inline constexpr std::size_t kVpParamHeaderSize = 8;
inline constexpr std::size_t kVpParamSlotSize = 1024;
inline constexpr std::size_t kVpParamMaxEntryLength = kVpParamSlotSize - 1;

struct VpParamBlockHeader {
  std::uint32_t capacity;
  std::uint32_t count;
};

// Entry i of a block, or null for a null block or an index past its count.
inline const char* VpParamBlockEntry(const void* block, std::uint32_t i) {
  if (!block) return nullptr;
  const VpParamBlockHeader* header = static_cast<const VpParamBlockHeader*>(block);
  if (i >= header->count || i >= header->capacity) return nullptr;
  return static_cast<const char*>(block) + kVpParamHeaderSize + kVpParamSlotSize * i;
}

// The signature of both entry points.
typedef int(VEILPANE_BUS_CALL* VpDataTransferProc)(const char* pszModule, const char* pszFunction,
                                                   CParamList* pParamList, char* pszResult, VpDword dwExtra,
                                                   char* pszError, int nErrorLen);

// What every module exports (with C linkage, so the loader finds them by these names).
extern "C" {
int VEILPANE_BUS_CALL DoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                     char* pszResult, VpDword dwExtra, char* pszError, int nErrorLen);
int VEILPANE_BUS_CALL SADoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                       char* pszResult, VpDword dwExtra, char* pszError, int nErrorLen);
}

// The handshake command, and room for a module's name in its result buffer.
inline constexpr char kVpCreateDllLink[] = "_CreateDllLink";
inline constexpr int kVpBusResultSize = 1024;
