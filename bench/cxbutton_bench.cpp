// CxButton's owner-draw path, from DrawItem on the button's window DC to the copied picture: a
// fresh bitmap, fill, shade, edge, masked caption and focus frame, then one BitBlt; in each look
// and at two sizes.
#include <benchmark/benchmark.h>
#include <vpplatform.h>

#include "controls/CxButton.h"

namespace {

// The values travel as the third benchmark argument and are cast back to Look in the run.
enum Look { kNormal, kHover, kPressed, kDisabled };

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void BM_CxButtonDrawItem(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const Look look = static_cast<Look>(state.range(2));
  VpUseVirtualClock(100000);
  // Parks the pointer outside the parent, which starts at (100, 100), so that no run begins
  // hovered.
  VpInjectMouseMove(0, 0);
  Pump();
  CWnd parent;
  parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 100, 100, 400, 200, nullptr, nullptr);
  CxButton button;
  button.Create("OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 10 + width, 10 + height), &parent, 1102);
  Pump();
  // For a 75 x 23 button the centre is (37, 11) in client coordinates, (147, 121) on the screen.
  POINT inside{width / 2, height / 2};
  button.ClientToScreen(&inside);
  if (look == kHover || look == kPressed) VpInjectMouseMove(inside.x, inside.y);
  if (look == kPressed) VpInjectMouseButton(VK_LBUTTON, TRUE);
  if (look == kDisabled) button.EnableWindow(FALSE);
  // The look must be settled before timing, as the loop calls DrawItem directly and dispatches no
  // messages.
  Pump();

  CDC* dc = button.GetDC();
  // itemState stays 0 in all four looks, so the structure itself does not tell DrawItem which one
  // is wanted.
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = 1102;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hwndItem = button.m_hWnd;
  dis.hDC = dc->m_hDC;
  button.GetClientRect(&dis.rcItem);
  for (auto _ : state) button.DrawItem(&dis);
  state.SetItemsProcessed(state.iterations() * width * height);
  button.ReleaseDC(dc);

  // Injected input outlives the window: without the release the next run would start with the
  // button held.
  if (look == kPressed) VpInjectMouseButton(VK_LBUTTON, FALSE);
  VpInjectMouseMove(0, 0);
  Pump();
  button.DestroyWindow();
  parent.DestroyWindow();
  Pump();
  // No MFC idle loop runs here to discard temporary wrappers, so they are dropped by hand.
  CWnd::DeleteTempMap();
  VpUseRealClock();
}
BENCHMARK(BM_CxButtonDrawItem)
    ->ArgNames({"w", "h", "look"})
    ->ArgsProduct({{75}, {23}, {kNormal, kHover, kPressed, kDisabled}})
    ->ArgsProduct({{200}, {60}, {kNormal, kHover, kPressed, kDisabled}});

}  // namespace

BENCHMARK_MAIN();
