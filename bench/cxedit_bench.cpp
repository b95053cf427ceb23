// CxEdit's digit filter: a digit sent as WM_CHAR through the edit's message map to the control
// and its repaint, headless in virtual time, in whole-number and decimal mode, for a digit that
// goes in and one that the filter drops; the filter switched off (maximum 0) for comparison.
#include <benchmark/benchmark.h>

#include <vpplatform.h>

#include <afxwin.h>

#include "controls/CxEdit.h"

namespace {

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// start: the text before each run of digits; accepted: whether the digit goes in (the text is
// then reset every 8 digits, within what every mode takes).
void TypedDigit(benchmark::State& state, double dMax, BOOL bFloat, const char* start, bool accepted) {
  VpUseVirtualClock(1000);
  {
    CWnd parent;
    CxEdit edit;
    parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(100, 100, 500, 220), nullptr, 0);
    edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 310, 34), &parent, 1);
    edit.SetRange(0.0, dMax);
    edit.SetFloat(bFloat);
    edit.SetWindowText(start);
    const int length = edit.GetWindowTextLength();
    edit.SetSel(length, length);
    edit.SetFocus();
    Pump();
    int typed = 0;
    for (auto _ : state) {
      if (accepted && ++typed == 8) {
        state.PauseTiming();
        edit.SetWindowText(start);
        edit.SetSel(length, length);
        Pump();
        typed = 0;
        state.ResumeTiming();
      }
      edit.SendMessage(WM_CHAR, '7', 1);
      Pump();
    }
    if ((edit.GetWindowTextLength() > length) != accepted) state.SkipWithError("the filter decided otherwise");
    parent.DestroyWindow();
    Pump();
  }
  CWnd::DeleteTempMap();
  VpUseRealClock();
}

void BM_WholeDigitAccepted(benchmark::State& state) { TypedDigit(state, 1e9, FALSE, "1", true); }
void BM_WholeDigitDropped(benchmark::State& state) { TypedDigit(state, 100.0, FALSE, "123", false); }
void BM_DecimalDigitAccepted(benchmark::State& state) { TypedDigit(state, 100.0, TRUE, "12.", true); }
void BM_DecimalDigitDropped(benchmark::State& state) { TypedDigit(state, 100.0, TRUE, "123", false); }
void BM_UnfilteredDigit(benchmark::State& state) { TypedDigit(state, 0.0, FALSE, "1", true); }

BENCHMARK(BM_WholeDigitAccepted);
BENCHMARK(BM_WholeDigitDropped);
BENCHMARK(BM_DecimalDigitAccepted);
BENCHMARK(BM_DecimalDigitDropped);
BENCHMARK(BM_UnfilteredDigit);

}  // namespace

BENCHMARK_MAIN();
