// The parameter list that every bus call carries: a list of short byte strings in a memory block
// of fixed-size slots, laid out as the bus header describes (VpParamList, VpParamBlockHeader).
// Blocks come from GlobalAlloc(GPTR) and grow linearly by m_nGrowBy slots.
#pragma once

#include <windows.h>

#include <cstddef>

#include <veilpane/host_bus.h>

class CParamList {
 public:
  static constexpr UINT kSlotSize = VEILPANE_PARAM_SLOT_SIZE;
  static constexpr UINT kHeaderSize = VEILPANE_PARAM_HEADER_SIZE;
  static constexpr UINT kMaxEntryLength = VEILPANE_PARAM_MAX_ENTRY_LENGTH;

  explicit CParamList(UINT nGrowBy = 10) : m_pBlock(nullptr), m_nGrowBy(nGrowBy) {}
  ~CParamList() { Free(); }
  CParamList(const CParamList&) = delete;
  CParamList& operator=(const CParamList&) = delete;

  // Appends a copy of s; 1 on success, 0 when s is null, longer than 1023 bytes, or memory runs
  // out (the list is then unchanged).
  int Add(const char* s);
  // Appends n as decimal text.
  int AddLong(long n);
  // The string in slot i, or null when there is no such entry. Valid until the next Add that
  // grows the block, or Free.
  const char* GetAt(int i) const;
  int GetCount() const;
  void Free();

  void* m_pBlock;
  UINT m_nGrowBy;
};

// The object whose address crosses the bus, laid out as VpParamList: the block's address, then the
// 32-bit grow step; on 32-bit Windows two 32-bit words.
static_assert(sizeof(UINT) == 4 && offsetof(CParamList, m_pBlock) == 0 &&
              offsetof(CParamList, m_nGrowBy) == sizeof(void*));
static_assert(sizeof(CParamList) == sizeof(VpParamList) &&
              offsetof(CParamList, m_nGrowBy) == offsetof(VpParamList, nGrowBy));
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(CParamList) == 2 * 4);
#endif
