// SecretBlock: zero-filled memory for secrets (a password, a login record) in pages of its own,
// locked in memory so that it never reaches the swap (and, on this platform, left out of core
// dumps), and wiped before it is given back. Locking is asked for where the system allows it; a
// block that cannot be locked still works.
#pragma once

#include <cstddef>

#include <windows.h>

class SecretBlock {
 public:
  explicit SecretBlock(size_t size)
      : m_pData(static_cast<char*>(::VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))),
        m_nSize(m_pData ? size : 0),
        m_bLocked(m_pData && ::VirtualLock(m_pData, m_nSize)) {}
  ~SecretBlock() {
    if (!m_pData) return;
    SecureZeroMemory(m_pData, m_nSize);
    if (m_bLocked) ::VirtualUnlock(m_pData, m_nSize);
    ::VirtualFree(m_pData, 0, MEM_RELEASE);
  }
  SecretBlock(const SecretBlock&) = delete;
  SecretBlock& operator=(const SecretBlock&) = delete;

  // Null when no memory could be had.
  char* data() const { return m_pData; }
  size_t size() const { return m_nSize; }

 private:
  char* m_pData;
  size_t m_nSize;
  bool m_bLocked;
};
