// A dialog from its template to the first composed screen, headless in virtual time.
#include <benchmark/benchmark.h>
#include <vpplatform.h>
#include <vpdialogtemplate.h>

namespace {

const VpDialogItem kItems[] = {
    {"STATIC", "\xCA\xE4\xC8\xEB\xBD\xE2\xC6\xC1\xC3\xDC\xC2\xEB", 1104, WS_VISIBLE, 0, 10, 10, 120, 10},
    {"EDIT", "", 1101, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 0, 10, 24, 100, 12},
    {"BUTTON", "kb", 1103, WS_VISIBLE | WS_TABSTOP, 0, 114, 24, 20, 12},
    {"BUTTON", "OK", 1102, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 50, 44, 50, 14},
};
// The 4 matches the number of entries in kItems. WS_VISIBLE is left out, so the dialog stays
// hidden until ShowWindow.
const VpDialogTemplate kTemplate({WS_POPUP | WS_CAPTION | DS_SETFONT | DS_CENTER, 0, 0, 0, 150, 66, "bench",
                                  "\xCB\xCE\xCC\xE5", 9, 4, kItems});

void BM_DialogFromTemplateToFirstComposition(benchmark::State& state) {
  VpUseVirtualClock(1000);
  for (auto _ : state) {
    // With no dialog procedure, only the default dialog handling is measured.
    HWND dialog = CreateDialogIndirectParamA(nullptr, kTemplate.Get(), nullptr, nullptr, 0);
    ShowWindow(dialog, SW_SHOW);
    // Emptying the queue delivers the pending paint messages, so the controls are drawn before the
    // screen is composed.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    VpComposeScreen();
    // Destruction is kept out of the figure, and its messages are drained so that the next dialog
    // starts with an empty queue.
    state.PauseTiming();
    DestroyWindow(dialog);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DialogFromTemplateToFirstComposition)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
