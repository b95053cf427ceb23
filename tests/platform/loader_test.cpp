// LoadLibraryA, GetProcAddress and FreeLibrary with the fixture modules: DLL entry calls,
// reference counting, refused initialisation and the failures of bad files and handles.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fixtures/module_events.h"
#include "platform_test_support.h"

namespace {

using Event = std::pair<DWORD, HMODULE>;  // reason, module handle
using Events = std::vector<Event>;

// The DLL entry calls reported by the fixtures on this thread since the last call.
Events TakeEvents() {
  Events events;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, VP_MODULE_EVENT, VP_MODULE_EVENT, PM_REMOVE))
    events.emplace_back(static_cast<DWORD>(msg.wParam), reinterpret_cast<HMODULE>(msg.lParam));
  return events;
}

using ReasonList = std::vector<DWORD>;

ReasonList Reasons(const Events& events) {
  ReasonList reasons;
  for (const Event& e : events) reasons.push_back(e.first);
  return reasons;
}

TEST(Loader, AttachOnTheFirstLoadAndDetachOnTheLastFree) {
  TakeEvents();
  HMODULE module = LoadLibraryA(VP_COUNTING_MODULE);
  ASSERT_NE(module, nullptr) << VpGetLoaderErrorText();
  EXPECT_EQ(TakeEvents(), (Events{{DLL_PROCESS_ATTACH, module}}));

  // Loading it again counts a reference and returns the same handle, without a second attach.
  EXPECT_EQ(LoadLibraryA(VP_COUNTING_MODULE), module);
  EXPECT_EQ(LoadLibraryA(VP_COUNTING_MODULE), module);
  EXPECT_TRUE(TakeEvents().empty());

  using Twice = int(WINAPI*)(int);
  auto twice = reinterpret_cast<Twice>(reinterpret_cast<void (*)()>(GetProcAddress(module, "CountingModuleTwice")));
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice(21), 42);

  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(TakeEvents(), (Events{{DLL_PROCESS_DETACH, module}}));

  // A fresh load after the last free attaches again.
  HMODULE again = LoadLibraryA(VP_COUNTING_MODULE);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Reasons(TakeEvents()), (ReasonList{DLL_PROCESS_ATTACH}));
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_EQ(Reasons(TakeEvents()), (ReasonList{DLL_PROCESS_DETACH}));
}

TEST(Loader, ARefusedAttachFailsTheLoadAfterADetach) {
  TakeEvents();
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(LoadLibraryA(VP_REFUSING_DLL), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  const Events events = TakeEvents();
  EXPECT_EQ(Reasons(events), (ReasonList{DLL_PROCESS_ATTACH, DLL_PROCESS_DETACH}));
  if (events.size() == 2) {
    EXPECT_EQ(events[0].second, events[1].second);
  }
  // Nothing of it stays loaded: a second try runs the entry again.
  EXPECT_EQ(LoadLibraryA(VP_REFUSING_DLL), nullptr);
  EXPECT_EQ(Reasons(TakeEvents()), (ReasonList{DLL_PROCESS_ATTACH, DLL_PROCESS_DETACH}));
}

TEST(Loader, FilesThatCannotBeLoadedFailWithTheirError) {
  struct Case {
    const char* path;
    DWORD error;
  };
  const Case cases[] = {
      {VEILPANE_SOURCE_DIR "/tests/platform/fixtures/no_such_module.dll", ERROR_MOD_NOT_FOUND},
      {"vp_no_such_module.dll", ERROR_MOD_NOT_FOUND},
      {VP_NOT_A_LIBRARY, ERROR_BAD_EXE_FORMAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadLibraryA(c.path), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

TEST(Loader, BadHandlesAndMissingExportsFailCleanly) {
  HMODULE module = LoadLibraryA(VP_COUNTING_MODULE);
  ASSERT_NE(module, nullptr) << VpGetLoaderErrorText();
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  ASSERT_TRUE(FreeLibrary(module));
  TakeEvents();

  int local = 0;
  for (HMODULE bad : {module, reinterpret_cast<HMODULE>(&local), reinterpret_cast<HMODULE>(0x1234)}) {
    SCOPED_TRACE(bad);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(FreeLibrary(bad));
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetProcAddress(bad, "CountingModuleTwice"), nullptr);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  }
  EXPECT_EQ(local, 0);
  EXPECT_TRUE(TakeEvents().empty());  // no entry was called for a bad handle
}

}  // namespace
