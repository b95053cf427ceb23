// The parameter list that every bus call carries: a list of short byte strings in a memory block
// of fixed-size slots. The block layout is shared by every module of the host:
//
//   offset 0   capacity (32-bit): number of 1024-byte slots in the block
//   offset 4   count (32-bit): number of slots in use, in the order they were added
//   offset 8   the slots; slot i at 8 + 1024 * i, one NUL-terminated string of at most 1023 bytes
//
// Blocks come from GlobalAlloc(GPTR) and grow linearly by m_nGrowBy slots.
#pragma once

#include <windows.h>

#include <cstddef>

class CParamList {
 public:
  static constexpr UINT kSlotSize = 1024;
  static constexpr UINT kHeaderSize = 8;
  static constexpr UINT kMaxEntryLength = kSlotSize - 1;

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

// The object whose address crosses the bus: the block's address, then the 32-bit grow step; on
// 32-bit Windows two 32-bit words.
static_assert(sizeof(UINT) == 4 && offsetof(CParamList, m_pBlock) == 0 &&
              offsetof(CParamList, m_nGrowBy) == sizeof(void*));
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(CParamList) == 2 * 4);
#endif
