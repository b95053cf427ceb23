// The test programs' main on Windows (and Wine): gtest's own, but for how the process ends.
//
// On Windows, gtest gives every thread that holds one of its thread-local values (a SCOPED_TRACE
// is one) a watcher thread of its own, which waits for that thread to end and then frees the
// values. The main thread's watcher waits to the end of the process. Under Wine, a process that
// ends while such a thread waits sometimes dies of a segmentation fault as Wine stops that thread,
// after the tests have passed; ending through TerminateProcess instead does not help. So once the
// results are out, the other threads of the process are stopped one at a time, each waited for,
// and only then does main return gtest's result.
#include <windows.h>
#include <tlhelp32.h>
#include <cstdio>
#include <iostream>
#include <gtest/gtest.h>

namespace {

// Stops every other thread of this process and waits (a bounded while) for each to be gone.
void StopOtherThreads() {
  const DWORD process = GetCurrentProcessId(), self = GetCurrentThreadId();
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != process || entry.th32ThreadID == self) continue;
    HANDLE thread = OpenThread(THREAD_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    if (TerminateThread(thread, 0)) WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  StopOtherThreads();
  return result;
}
