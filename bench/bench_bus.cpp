// Figures for the plug-in on the host bus: a command the plug-in answers itself, a call it
// forwards through the bus to the frame module, a hooked key event from injection to the frame
// module, and a tick of the idle monitor's timer. All in virtual time, so nothing waits on a clock.
//
// Besides the four end-to-end figures there are a few pieces of the same paths (the bus alone, the
// frame module alone, input retrieval without the plug-in's hooks), so that a slow figure can be
// taken apart without a profiler.
#include <benchmark/benchmark.h>

#include <windows.h>
#include <vpplatform.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/bus.h"
#include "host/frame_module.h"
#include "host/global_data_module.h"
#include <veilpane/host_bus.h>

#include "hostlink/param_list.h"
#include "hostlink/param_list.h"

namespace {

constexpr int kRepetitions = 10;
constexpr int kErrorSize = 256;
constexpr BYTE kKey = 'A';
constexpr WORD kKeyScanCode = 0x1E;
constexpr DWORD kTickMilliseconds = 1000;
// The largest timeout a DWORD holds: the idle time never passes it, so every tick reports the
// idle time and every key counts as activity, however long a benchmark runs.
constexpr char kLargeTimeout[] = "4294967295";

struct Plugin {
  VpDataTransferProc doTransfer = nullptr;
  VpDataTransferProc saTransfer = nullptr;
};

Plugin g_plugin;

[[noreturn]] void Die(const std::string& why) {
  std::fprintf(stderr, "bench_bus: %s\n", why.c_str());
  std::exit(1);
}

// What the host does at start: its own modules on the bus, the plug-in loaded and linked.
void SetUpHost() {
  VpUseVirtualClock(1000);
  VpSetInputThread(GetCurrentThreadId());
  host::FrameModule::Instance().Register();
  host::GlobalDataModule::Register();
  HMODULE module = LoadLibraryA(VEILPANE_PLUGIN_PATH);
  if (!module) Die(std::string("cannot load ") + VEILPANE_PLUGIN_PATH + ": " + VpGetLoaderErrorText());
  g_plugin.doTransfer =
      reinterpret_cast<VpDataTransferProc>(reinterpret_cast<void*>(GetProcAddress(module, "DoDataTransfer")));
  g_plugin.saTransfer =
      reinterpret_cast<VpDataTransferProc>(reinterpret_cast<void*>(GetProcAddress(module, "SADoDataTransfer")));
  if (!g_plugin.doTransfer || !g_plugin.saTransfer) Die("the plug-in does not export both bus entry points");
  std::string error;
  if (host::Bus::Instance().Link(g_plugin.doTransfer, g_plugin.saTransfer, error).empty()) Die(error);
}

int SendToPlugin(const char* command, const char* entry) {
  CParamList params(10);
  if (entry) params.Add(entry);
  return g_plugin.doTransfer("_Veilpane", command, entry ? &params : nullptr, nullptr, 0, nullptr, 0);
}

bool StartMonitor(benchmark::State& state) {
  if (!SendToPlugin("_Initialize", kLargeTimeout)) {
    state.SkipWithError("the plug-in refused \"_Initialize\"");
    return false;
  }
  return true;
}

void StopMonitor() { SendToPlugin("_Terminate", nullptr); }

// Empties the queue without moving the clock.
void Drain() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Fails the benchmark unless the frame module received `command` once per iteration.
void ExpectFrameCalls(benchmark::State& state, const char* command, int before) {
  const int arrived = host::FrameModule::Instance().count(command) - before;
  if (arrived != static_cast<int>(state.iterations()))
    state.SkipWithError((std::string("the frame module did not get ") + command + " once per iteration").c_str());
}

// A command that the plug-in answers itself.
void BM_LocalCommand(benchmark::State& state) {
  char error[kErrorSize];
  for (auto _ : state) {
    int rc = g_plugin.doTransfer("_Veilpane", "_QueryVeilpane", nullptr, nullptr, 0, error, sizeof error);
    benchmark::DoNotOptimize(rc);
  }
}

// A call that the plug-in forwards through the host's bus to the frame module.
void BM_ForwardedCall(benchmark::State& state) {
  CParamList params(10);
  params.AddLong(12000);
  char error[kErrorSize];
  const int before = host::FrameModule::Instance().count("_SetLockTime");
  for (auto _ : state) {
    int rc = g_plugin.doTransfer("_FrameWindow", "_SetLockTime", &params, nullptr, 0, error, sizeof error);
    benchmark::DoNotOptimize(rc);
  }
  ExpectFrameCalls(state, "_SetLockTime", before);
}

// A key press from injection to delivery: GetMessageA runs the plug-in's keyboard hook, which
// reports the activity through the bus to the frame module ("_ResetLockTime").
void BM_HookedKeyEvent(benchmark::State& state) {
  if (!StartMonitor(state)) return;
  Drain();
  MSG msg;
  const int before = host::FrameModule::Instance().count("_ResetLockTime");
  for (auto _ : state) {
    VpInjectKey(kKey, kKeyScanCode, TRUE);
    GetMessageA(&msg, nullptr, 0, 0);
    benchmark::DoNotOptimize(msg);
  }
  ExpectFrameCalls(state, "_ResetLockTime", before);
  VpInjectKey(kKey, kKeyScanCode, FALSE);
  Drain();
  StopMonitor();
}

// A tick of the monitor: a second of virtual time passes, GetMessageA yields the WM_TIMER and
// DispatchMessageA runs the plug-in's timer procedure, which reports the idle time through the bus
// ("_SetLockTime").
void BM_TimerTick(benchmark::State& state) {
  if (!StartMonitor(state)) return;
  Drain();
  if (!VpGetNextTimerDue(nullptr)) {
    state.SkipWithError("the plug-in set no timer");
    StopMonitor();
    return;
  }
  MSG msg;
  const int before = host::FrameModule::Instance().count("_SetLockTime");
  for (auto _ : state) {
    VpAdvanceClock(kTickMilliseconds);
    GetMessageA(&msg, nullptr, 0, 0);
    DispatchMessageA(&msg);
  }
  ExpectFrameCalls(state, "_SetLockTime", before);
  StopMonitor();
  Drain();
}

// Pieces of the paths above.

// The bus alone: from its entry to the frame module.
void BM_Piece_BusToFrame(benchmark::State& state) {
  for (auto _ : state) {
    int rc = host::Bus::DoDataTransfer("_FrameWindow", "_ResetLockTime", nullptr, nullptr, 0, nullptr, 0);
    benchmark::DoNotOptimize(rc);
  }
}

// The frame module alone.
void BM_Piece_FrameModule(benchmark::State& state) {
  for (auto _ : state) {
    int rc = host::FrameModule::DoDataTransfer("_FrameWindow", "_ResetLockTime", nullptr, nullptr, 0, nullptr, 0);
    benchmark::DoNotOptimize(rc);
  }
}

// The plug-in's path without the platform: what its keyboard hook sends.
void BM_Piece_PluginNotify(benchmark::State& state) {
  for (auto _ : state) {
    int rc = g_plugin.doTransfer("_FrameWindow", "_ResetLockTime", nullptr, nullptr, 0, nullptr, 0);
    benchmark::DoNotOptimize(rc);
  }
}

// Injection and retrieval of a key with no hook installed: the platform's share of a key event.
void BM_Piece_KeyEventUnhooked(benchmark::State& state) {
  StopMonitor();
  Drain();
  MSG msg;
  for (auto _ : state) {
    VpInjectKey(kKey, kKeyScanCode, TRUE);
    GetMessageA(&msg, nullptr, 0, 0);
    benchmark::DoNotOptimize(msg);
  }
  VpInjectKey(kKey, kKeyScanCode, FALSE);
  Drain();
}

// Injection alone (the queue is emptied outside the timing every 256 events).
void BM_Piece_InjectKey(benchmark::State& state) {
  StopMonitor();
  Drain();
  int pending = 0;
  for (auto _ : state) {
    VpInjectKey(kKey, kKeyScanCode, TRUE);
    if (++pending == 256) {
      state.PauseTiming();
      Drain();
      pending = 0;
      state.ResumeTiming();
    }
  }
  VpInjectKey(kKey, kKeyScanCode, FALSE);
  Drain();
}

// The list that a tick sends, built and freed: one entry in a block of state.range(0) slots. The
// timer procedure makes a block of 10 slots, which GlobalAlloc(GPTR) zeroes whole.
void BM_Piece_TickParamList(benchmark::State& state) {
  const UINT growBy = static_cast<UINT>(state.range(0));
  for (auto _ : state) {
    CParamList params(growBy);
    params.AddLong(12000);
    benchmark::DoNotOptimize(params.m_pBlock);
  }
}

// Advancing the virtual clock alone.
void BM_Piece_AdvanceClock(benchmark::State& state) {
  StopMonitor();
  for (auto _ : state) VpAdvanceClock(kTickMilliseconds);
}

#define VEILPANE_BENCH(fn) BENCHMARK(fn)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)

VEILPANE_BENCH(BM_LocalCommand);
VEILPANE_BENCH(BM_ForwardedCall);
VEILPANE_BENCH(BM_HookedKeyEvent);
VEILPANE_BENCH(BM_TimerTick);
VEILPANE_BENCH(BM_Piece_BusToFrame);
VEILPANE_BENCH(BM_Piece_FrameModule);
VEILPANE_BENCH(BM_Piece_PluginNotify);
VEILPANE_BENCH(BM_Piece_KeyEventUnhooked);
VEILPANE_BENCH(BM_Piece_InjectKey);
VEILPANE_BENCH(BM_Piece_TickParamList)->Arg(10)->Arg(1);
VEILPANE_BENCH(BM_Piece_AdvanceClock);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SetUpHost();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
