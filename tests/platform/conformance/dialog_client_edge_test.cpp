// The three-dimensional look of a dialog's controls, through <windows.h> alone, so that the same
// source runs on our platform and on Windows: a control that its template gives WS_BORDER gets the
// sunken client edge (WS_EX_CLIENTEDGE) in its place, and its client area is inset by that edge.
#include <gtest/gtest.h>

#include <windows.h>

#include <vpdialogtemplate.h>

namespace {

INT_PTR CALLBACK PlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST(DialogClientEdgeTest, ABorderedControlGetsTheClientEdgeInPlaceOfItsBorder) {
  const struct {
    const char* what;
    const char* className;
    DWORD style;
    DWORD exStyle;
    bool edge;  // then: WS_EX_CLIENTEDGE and no WS_BORDER
  } cases[] = {
      {"bordered edit", "EDIT", WS_BORDER | ES_AUTOHSCROLL, 0, true},
      {"bordered password edit", "EDIT", WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 0, true},
      {"edit without border", "EDIT", ES_AUTOHSCROLL, 0, false},
      {"edit with the client edge and a border", "EDIT", WS_BORDER, WS_EX_CLIENTEDGE, true},
      {"bordered list box", "LISTBOX", WS_BORDER | LBS_NOTIFY, 0, true},
      {"bordered label", "STATIC", WS_BORDER, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const VpDialogItem items[] = {
        {c.className, "", 100, static_cast<DWORD>(WS_VISIBLE) | c.style, c.exStyle, 10, 10, 100, 24}};
    const VpDialogTemplate t({WS_POPUP | WS_CAPTION, 0, 10, 10, 140, 50, "Edge", nullptr, 0, 1, items});
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t.Get(), nullptr, PlainProc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND control = GetDlgItem(dialog, 100);
    ASSERT_NE(control, nullptr);
    const LONG style = GetWindowLongA(control, GWL_STYLE), exStyle = GetWindowLongA(control, GWL_EXSTYLE);
    EXPECT_EQ((exStyle & WS_EX_CLIENTEDGE) != 0, c.edge);
    EXPECT_EQ(style & WS_BORDER, 0) << "the border gives way to the edge";
    RECT window, client;
    GetWindowRect(control, &window);
    GetClientRect(control, &client);
    const int edgeX = c.edge ? GetSystemMetrics(SM_CXEDGE) : 0, edgeY = c.edge ? GetSystemMetrics(SM_CYEDGE) : 0;
    EXPECT_EQ(client.right, window.right - window.left - 2 * edgeX);
    EXPECT_EQ(client.bottom, window.bottom - window.top - 2 * edgeY);
    POINT origin{0, 0};
    ClientToScreen(control, &origin);
    EXPECT_EQ(origin.x - window.left, edgeX);
    EXPECT_EQ(origin.y - window.top, edgeY);
    DestroyWindow(dialog);
  }
}

}  // namespace
