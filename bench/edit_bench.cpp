// The edit control, headless in virtual time: a typed character from its injection to the edit's
// repaint (the character goes in, EN_UPDATE, the paint, EN_CHANGE), with and without composing
// the screen afterwards, for plain text and for a password.
#include <benchmark/benchmark.h>

#include <vpplatform.h>
#include <windows.h>

namespace {

long g_paints = 0;

// The edit's parent: counts the edit's paints by its colour requests.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CTLCOLOREDIT) ++g_paints;
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void TypedCharacterToRepaint(benchmark::State& state, DWORD style, bool compose) {
  VpUseVirtualClock(1000);
  WNDCLASSA wc{};
  wc.lpfnWndProc = ParentProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "EditBenchParent";
  RegisterClassA(&wc);
  HWND parent = CreateWindowExA(0, "EditBenchParent", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 120, nullptr, nullptr,
                                nullptr, nullptr);
  HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style, 10, 10, 300,
                              24, parent, nullptr, nullptr, nullptr);
  SetFocus(edit);
  Pump();
  int typed = 0;
  for (auto _ : state) {
    if (++typed == 40) {  // keep a line of ordinary length
      state.PauseTiming();
      SetWindowTextA(edit, "");
      Pump();
      typed = 0;
      state.ResumeTiming();
    }
    const long before = g_paints;
    VpInjectText("a");
    Pump();
    if (compose) VpComposeScreen();
    if (g_paints == before) state.SkipWithError("the edit did not repaint");
  }
  DestroyWindow(parent);
  Pump();
  UnregisterClassA("EditBenchParent", nullptr);
  VpUseRealClock();
}

void BM_EditTypedCharacter(benchmark::State& state) { TypedCharacterToRepaint(state, 0, false); }
void BM_EditTypedCharacterComposed(benchmark::State& state) { TypedCharacterToRepaint(state, 0, true); }
void BM_PasswordTypedCharacter(benchmark::State& state) { TypedCharacterToRepaint(state, ES_PASSWORD, false); }

BENCHMARK(BM_EditTypedCharacter);
BENCHMARK(BM_EditTypedCharacterComposed);
BENCHMARK(BM_PasswordTypedCharacter);

}  // namespace

BENCHMARK_MAIN();
