// The kit gallery: one full repaint of the dialog and every kit control in it, headless in
// virtual time, and the same with the screen composed after it.
#include <benchmark/benchmark.h>

#include <vpplatform.h>

#include "host/gallery.h"

namespace {

void Repaint(HWND hwnd) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void BM_GalleryRepaint(benchmark::State& state) {
  VpUseVirtualClock(1000);
  ShowCursor(FALSE);
  host::GalleryDialog gallery;
  if (!gallery.Open()) {
    state.SkipWithError("the gallery did not open");
    return;
  }
  const bool compose = state.range(0) != 0;
  for (auto _ : state) {
    Repaint(gallery.m_hWnd);
    if (compose) VpComposeScreen();
  }
  gallery.DestroyWindow();
  CWnd::DeleteTempMap();
  ShowCursor(TRUE);
  VpUseRealClock();
}
BENCHMARK(BM_GalleryRepaint)->Arg(0)->Arg(1)->ArgName("compose")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
