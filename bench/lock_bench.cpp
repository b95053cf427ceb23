// Figures for the lock command, headless in virtual time through the real plug-in: from the lock
// command to the unlock dialog's first composed frame, and from a key in the password box to its
// composed frame. The host's resources are in this process; a minimal bus answers the plug-in.
// With --sdl the screen goes to an SDL window (run it under Xvfb), and each frame includes its
// upload to the window.
#include <benchmark/benchmark.h>

#include <vpplatform.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/resources.h"
#include <veilpane/host_bus.h>

#include "hostlink/param_list.h"
#include "hostlink/param_list.h"

namespace {

using Clock = std::chrono::steady_clock;

VpDataTransferProc g_doTransfer = nullptr;

// The bus: the frame's notifications are taken and dropped.
int WINAPI Bus(const char*, const char*, CParamList*, char*, DWORD, char*, int) { return 1; }

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "bench_lock: %s\n", why.c_str());
  std::exit(1);
}

int Send(const char* command, const char* entry = nullptr) {
  CParamList params(10);
  if (entry) params.Add(entry);
  return g_doTransfer("_Veilpane", command, entry ? &params : nullptr, nullptr, 0, nullptr, 0);
}

void SetUp() {
  VpUseVirtualClock(1000);
  VpSetInputThread(GetCurrentThreadId());
  ShowCursor(FALSE);
  RegisterHostResources(GetModuleHandleA(nullptr));
  HMODULE module = LoadLibraryA(VEILPANE_PLUGIN_PATH);
  if (!module) Die(std::string("cannot load ") + VEILPANE_PLUGIN_PATH + ": " + VpGetLoaderErrorText());
  g_doTransfer =
      reinterpret_cast<VpDataTransferProc>(reinterpret_cast<void*>(GetProcAddress(module, "DoDataTransfer")));
  if (!g_doTransfer) Die("the plug-in does not export DoDataTransfer");
  CParamList link(10);
  link.Add("_BenchBus");
  link.AddLong(reinterpret_cast<long>(&Bus));
  link.AddLong(reinterpret_cast<long>(&Bus));
  link.Add("1");
  char result[VEILPANE_BUS_RESULT_SIZE] = {};
  if (!g_doTransfer("_Veilpane", VEILPANE_CREATE_DLL_LINK, &link, result, 0, nullptr, 0)) Die("the handshake failed");
  // The idle monitor runs, as in the host, with a timeout that never passes.
  if (!Send("_Initialize", "4294967295")) Die("the plug-in refused \"_Initialize\"");
}

void Key(BYTE vk) {
  VpInjectKey(vk, 0, TRUE);
  VpInjectKey(vk, 0, FALSE);
}

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The dialog's loop falls idle once it has painted, and the platform composes the screen before
// it runs the idle driver: the driver's first call marks the first composed frame.
struct FirstFrame {
  Clock::time_point start;
  double seconds = 0;
  bool seen = false;
};

BOOL CALLBACK OnFirstIdle(void* context) {
  auto* run = static_cast<FirstFrame*>(context);
  if (!run->seen) {
    run->seconds = Since(run->start);
    run->seen = true;
  }
  Key(VK_ESCAPE);
  return TRUE;
}

void BM_LockCommandToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    FirstFrame run;
    VpSetIdleDriver(&OnFirstIdle, &run);
    run.start = Clock::now();
    Send("_Veilpane");
    VpSetIdleDriver(nullptr, nullptr);
    if (!run.seen) {
      state.SkipWithError("the unlock dialog did not open");
      break;
    }
    state.SetIterationTime(run.seconds);
  }
}
BENCHMARK(BM_LockCommandToFirstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One key per idle moment of the open dialog, timed to the next idle moment (the key painted and
// composed): a letter, then Backspace, so the text stays short.
struct Typing {
  benchmark::State* state = nullptr;
  Clock::time_point start;
  bool timing = false;
  long keys = 0;
};

BOOL CALLBACK OnTypingIdle(void* context) {
  auto* run = static_cast<Typing*>(context);
  if (run->timing) {
    run->state->SetIterationTime(Since(run->start));
    run->timing = false;
  }
  if (!run->state->KeepRunning()) {
    Key(VK_ESCAPE);
    return TRUE;
  }
  run->timing = true;
  run->start = Clock::now();
  Key(run->keys++ % 2 == 0 ? 'A' : VK_BACK);
  return TRUE;
}

void BM_KeyInPasswordBoxToFrame(benchmark::State& state) {
  Typing run;
  run.state = &state;
  VpSetIdleDriver(&OnTypingIdle, &run);
  Send("_Veilpane");
  VpSetIdleDriver(nullptr, nullptr);
}
BENCHMARK(BM_KeyInPasswordBoxToFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--sdl") {
    if (!VpUseSdlDisplay("bench_lock")) Die("--sdl: no display to open a window on");
    argv[1] = argv[0];
    --argc;
    ++argv;
  }
  SetUp();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Send("_Terminate");
  return 0;
}
