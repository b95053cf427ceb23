// Input and the screen, headless: an injected key to the focus window's procedure, a click to its
// handler, SendMessageA to a window procedure, the composition of a screen covered by a few
// top-level windows, next to a plain copy of the screen's bytes, a small change composed among
// many small windows, and the repaint of one standard control among many.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <vpplatform.h>
#include <windows.h>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

long g_keys = 0;
long g_clicks = 0;
long g_sent = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      ++g_keys;
      return 0;
    case WM_LBUTTONDOWN:
      ++g_clicks;
      return 0;
    case WM_USER:
      ++g_sent;
      return static_cast<LRESULT>(wParam + 1);
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A window of the counting class at the rectangle, painted once.
HWND MakeWindow(const RECT& r) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = "BenchCounting";
    RegisterClassA(&wc);
    registered = true;
  }
  HWND hwnd = CreateWindowExA(0, "BenchCounting", "", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  Pump();
  return hwnd;
}

void BM_InjectedKeyToWindowProc(benchmark::State& state) {
  HWND hwnd = MakeWindow(RECT{0, 0, 400, 300});
  SetFocus(hwnd);
  Pump();
  const long before = g_keys;
  MSG msg;
  bool down = true;
  for (auto _ : state) {
    VpInjectKey('A', 0, down ? TRUE : FALSE);
    GetMessageA(&msg, nullptr, 0, 0);
    DispatchMessageA(&msg);
    down = !down;
  }
  if (g_keys - before != static_cast<long>(state.iterations())) state.SkipWithError("a key went astray");
  DestroyWindow(hwnd);
  Pump();
}
BENCHMARK(BM_InjectedKeyToWindowProc);

// Button down and up at a point of the window: both messages retrieved and dispatched.
void BM_ClickToHandler(benchmark::State& state) {
  HWND hwnd = MakeWindow(RECT{0, 0, 400, 300});
  VpInjectMouseMove(100, 100);
  Pump();
  const long before = g_clicks;
  MSG msg;
  for (auto _ : state) {
    VpInjectMouseButton(VK_LBUTTON, TRUE);
    VpInjectMouseButton(VK_LBUTTON, FALSE);
    GetMessageA(&msg, nullptr, 0, 0);
    DispatchMessageA(&msg);
    GetMessageA(&msg, nullptr, 0, 0);
    DispatchMessageA(&msg);
  }
  // Quick presses in one place are double clicks on every second press; count both kinds.
  Pump();
  if (g_clicks - before == 0) state.SkipWithError("no click arrived");
  DestroyWindow(hwnd);
  Pump();
}
BENCHMARK(BM_ClickToHandler);

void BM_SendMessageToWindowProc(benchmark::State& state) {
  HWND hwnd = MakeWindow(RECT{0, 0, 100, 100});
  WPARAM n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(n = static_cast<WPARAM>(SendMessageA(hwnd, WM_USER, n, 0)));
  DestroyWindow(hwnd);
  Pump();
}
BENCHMARK(BM_SendMessageToWindowProc);

// Five top-level windows: one behind covering the screen, four quarters above it.
void BM_ComposeScreen(benchmark::State& state) {
  std::vector<HWND> windows{MakeWindow(RECT{0, 0, kScreenWidth, kScreenHeight})};
  for (int i = 0; i < 4; ++i) {
    const int x = (i % 2) * kScreenWidth / 2, y = (i / 2) * kScreenHeight / 2;
    windows.push_back(MakeWindow(RECT{x, y, x + kScreenWidth / 2, y + kScreenHeight / 2}));
  }
  for (auto _ : state) VpRecomposeScreen();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kScreenWidth * kScreenHeight * 4);
  for (HWND hwnd : windows) DestroyWindow(hwnd);
  Pump();
}
BENCHMARK(BM_ComposeScreen);

// A screen-wide window behind a grid of small ones (64 x 24, the size of a button), as many as
// the argument says. Each iteration repaints a key's worth of the big window where no small one
// covers it and composes what changed (Damage), or composes the whole screen anew (Whole); the
// difference between the counts of small windows is their cost.
std::vector<HWND> SmallWindowsOverABigOne(int count) {
  std::vector<HWND> windows{MakeWindow(RECT{0, 0, kScreenWidth, kScreenHeight})};
  for (int i = 0; i < count; ++i) {
    const int x = 8 + (i % 12) * 84, y = 120 + (i / 12) * 40;
    windows.push_back(MakeWindow(RECT{x, y, x + 64, y + 24}));
  }
  VpComposeScreen();
  return windows;
}

void BM_ComposeChangeAmongSmallWindows(benchmark::State& state) {
  const std::vector<HWND> windows = SmallWindowsOverABigOne(static_cast<int>(state.range(0)));
  const RECT key{20, 20, 36, 40};
  for (auto _ : state) {
    InvalidateRect(windows[0], &key, TRUE);
    UpdateWindow(windows[0]);
    VpComposeScreen();
  }
  for (HWND hwnd : windows) DestroyWindow(hwnd);
  Pump();
}
BENCHMARK(BM_ComposeChangeAmongSmallWindows)->ArgName("small")->Arg(0)->Arg(16)->Arg(64);

void BM_RecomposeAmongSmallWindows(benchmark::State& state) {
  const std::vector<HWND> windows = SmallWindowsOverABigOne(static_cast<int>(state.range(0)));
  for (auto _ : state) VpRecomposeScreen();
  for (HWND hwnd : windows) DestroyWindow(hwnd);
  Pump();
}
BENCHMARK(BM_RecomposeAmongSmallWindows)->ArgName("small")->Arg(0)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_MemcpyScreenBytes(benchmark::State& state) {
  const size_t bytes = static_cast<size_t>(kScreenWidth) * kScreenHeight * 4;
  std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyScreenBytes);

// One standard control repainted among its siblings: a group box holding four columns of ten
// radio and check boxes, then the radio box, the check box or the group box (which keeps its
// siblings out of its painting) is invalidated and painted again.
void BM_StandardControlRepaint(benchmark::State& state) {
  HWND parent = MakeWindow(RECT{0, 0, 400, 300});
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND group = CreateWindowExA(0, "BUTTON", "Options", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 5, 5, 390, 290, parent,
                               nullptr, instance, nullptr);
  std::vector<HWND> boxes;
  for (int i = 0; i < 40; ++i) {
    const DWORD type = (i % 2) ? BS_AUTOCHECKBOX : BS_AUTORADIOBUTTON;
    boxes.push_back(CreateWindowExA(0, "BUTTON", "Choice", WS_CHILD | WS_VISIBLE | type, 15 + (i / 10) * 95,
                                    25 + (i % 10) * 26, 90, 20, parent, nullptr, instance, nullptr));
  }
  Pump();
  HWND target = state.range(0) == 0 ? boxes[0] : state.range(0) == 1 ? boxes[1] : group;
  for (auto _ : state) RedrawWindow(target, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  DestroyWindow(parent);
  Pump();
}
BENCHMARK(BM_StandardControlRepaint)->ArgName("radio0_check1_group2")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  VpSetScreenSize(kScreenWidth, kScreenHeight);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
