/*
 * Keeps a list's strings in one block, a header followed by fixed-size slots. The first Add
 * allocates it, and a full block is replaced by a larger copy. The header's count bounds what
 * GetAt returns and picks the slot Add fills next.
 */
#include "hostlink/param_list.h"

#include <cstring>

namespace {

using BlockHeader = VpParamBlockHeader;

BlockHeader* Header(void* block) { return static_cast<BlockHeader*>(block); }

// Slot 2 starts at 8 + 2 * 1024 = 2056.
char* Slot(void* block, DWORD i) {
  return static_cast<char*>(block) + CParamList::kHeaderSize + static_cast<size_t>(i) * CParamList::kSlotSize;
}

void* AllocateBlock(DWORD capacity) {
  return GlobalAlloc(GPTR, static_cast<SIZE_T>(capacity) * CParamList::kSlotSize + CParamList::kHeaderSize);
}

}  // namespace

int CParamList::Add(const char* s) {
  if (!s) return 0;
  const size_t n = std::strlen(s);
  if (n > kMaxEntryLength) return 0;
  if (!m_pBlock) {
    if (m_nGrowBy == 0) return 0;
    void* block = AllocateBlock(m_nGrowBy);
    if (!block) return 0;
    Header(block)->capacity = m_nGrowBy;
    Header(block)->count = 0;
    m_pBlock = block;
  }
  BlockHeader* header = Header(m_pBlock);
  if (header->count >= header->capacity) {
    // With a step of 10, the eleventh Add asks for 20 slots; a sum below the old capacity has
    // wrapped.
    const DWORD capacity = header->capacity + m_nGrowBy;
    if (m_nGrowBy == 0 || capacity < header->capacity) return 0;
    void* grown = AllocateBlock(capacity);
    if (!grown) return 0;  // the old block and its entries stay as they were
    Header(grown)->capacity = capacity;
    Header(grown)->count = header->count;
    for (DWORD i = 0; i < header->count; ++i) std::strcpy(Slot(grown, i), Slot(m_pBlock, i));
    GlobalFree(m_pBlock);
    m_pBlock = grown;
    header = Header(grown);
  }
  // Copies the terminator too: at most 1023 + 1 bytes, exactly one slot.
  std::memcpy(Slot(m_pBlock, header->count), s, n + 1);
  ++header->count;
  return 1;
}

int CParamList::AddLong(long n) {
  char text[72];
  _ltoa(n, text, 10);
  return Add(text);
}

const char* CParamList::GetAt(int i) const {
  if (!m_pBlock || i < 0) return nullptr;
  const BlockHeader* header = Header(m_pBlock);
  if (static_cast<DWORD>(i) >= header->count) return nullptr;
  return Slot(m_pBlock, static_cast<DWORD>(i));
}

int CParamList::GetCount() const { return m_pBlock ? static_cast<int>(Header(m_pBlock)->count) : 0; }

void CParamList::Free() {
  if (!m_pBlock) return;
  GlobalFree(m_pBlock);
  // Null makes a second Free, such as the destructor's, do nothing and lets Add start afresh.
  m_pBlock = nullptr;
}
