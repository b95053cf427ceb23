// The MFC-shaped library: CMutex with CSingleLock, and the extension-module chain.
#include <gtest/gtest.h>

#include <afxdllx.h>
#include <afxmt.h>

#include <stdexcept>

#include "platform_test_support.h"

namespace {

using platform_test::OnOtherThread;

// Whether another thread can take the mutex within the timeout (releasing it again at once).
bool OtherThreadLocks(CMutex& mutex, DWORD timeout) {
  BOOL locked = FALSE;
  OnOtherThread([&] {
    CSingleLock lock(&mutex);
    locked = lock.Lock(timeout);
  });
  return locked != FALSE;
}

TEST(SingleLock, LocksUnlocksAndReleasesInItsDestructor) {
  CMutex mutex;
  {
    CSingleLock lock(&mutex, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_FALSE(OtherThreadLocks(mutex, 0));
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_TRUE(OtherThreadLocks(mutex, 0));
    EXPECT_TRUE(lock.Lock(0));
    EXPECT_FALSE(OtherThreadLocks(mutex, 20));
  }
  EXPECT_TRUE(OtherThreadLocks(mutex, 5000));
}

TEST(SingleLock, AnExceptionUnwindingTheScopeReleasesTheLock) {
  CMutex mutex;
  bool heldWhenThrown = false;
  // As MFC code throws: a CException by pointer, deleted by the catcher.
  try {
    CSingleLock lock(&mutex, TRUE);
    heldWhenThrown = lock.IsLocked() && !OtherThreadLocks(mutex, 0);
    AfxThrowResourceException();
  } catch (CException* e) {
    e->Delete();
  }
  EXPECT_TRUE(heldWhenThrown);
  EXPECT_TRUE(OtherThreadLocks(mutex, 5000));

  try {
    CSingleLock lock(&mutex, TRUE);
    throw std::runtime_error("unwinding");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(OtherThreadLocks(mutex, 5000));
}

TEST(SingleLock, AnInitiallyOwnedMutexIsHeldByItsCreator) {
  CMutex mutex(TRUE);
  EXPECT_FALSE(OtherThreadLocks(mutex, 20));
  EXPECT_TRUE(mutex.Unlock());
  EXPECT_TRUE(OtherThreadLocks(mutex, 5000));
}

TEST(ExtensionModule, AttachPutsTheModuleAtTheHeadOfTheChainAndDetachTakesItOut) {
  AFX_MODULE_STATE* state = AfxGetModuleState();
  ASSERT_NE(state, nullptr);
  CDynLinkLibrary* const before = state->m_pFirstDLL;

  HMODULE module = LoadLibraryA(VP_EXTENSION_MODULE);
  ASSERT_NE(module, nullptr) << VpGetLoaderErrorText();
  CDynLinkLibrary* const loaded = state->m_pFirstDLL;
  ASSERT_NE(loaded, before);
  EXPECT_EQ(loaded->m_hModule, module);
  EXPECT_EQ(loaded->m_hResource, module);
  EXPECT_EQ(loaded->m_pNextDLL, before);

  // A second module, registered after it, comes first.
  AFX_EXTENSION_MODULE local = {FALSE, nullptr, nullptr};
  HMODULE self = GetModuleHandleA(nullptr);
  ASSERT_TRUE(AfxInitExtensionModule(local, self));
  EXPECT_TRUE(local.bInitialized);
  auto* mine = new CDynLinkLibrary(local);
  EXPECT_EQ(state->m_pFirstDLL, mine);
  EXPECT_EQ(mine->m_hModule, self);
  EXPECT_EQ(mine->m_pNextDLL, loaded);

  // Unloading the first takes it out of the middle of the chain.
  ASSERT_TRUE(FreeLibrary(module));
  EXPECT_EQ(state->m_pFirstDLL, mine);
  EXPECT_EQ(mine->m_pNextDLL, before);

  AfxTermExtensionModule(local);
  EXPECT_FALSE(local.bInitialized);
  EXPECT_EQ(state->m_pFirstDLL, before);
}

TEST(ExtensionModule, InitialisingWithoutAModuleFails) {
  AFX_EXTENSION_MODULE state = {FALSE, nullptr, nullptr};
  EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
  EXPECT_FALSE(state.bInitialized);
}

}  // namespace
