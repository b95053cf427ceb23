// The kit gallery: in process, every kit control in its place and class, the looks told apart
// by their pixels, nothing left behind; and veilpane-host --gallery headless from a script,
// snapshotting it to a PNG in the test's output.
#include <gtest/gtest.h>

#include <vpplatform.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls/CxSpinButtonCtrl.h"
#include "controls/kit_fixture.h"
#include "host/gallery.h"
#include "support/test_output.h"

namespace {

using namespace host;

class GalleryTest : public kit_test::KitTest {
 protected:
  GalleryTest() : KitTest(1000) {}
};

// The sum of every channel of every screen pixel over a window.
long long Light(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  // The DC of the whole screen shares its coordinates with GetWindowRect, and its pixels are those
  // on show, including anything that overlaps the window.
  HDC screen = GetDC(nullptr);
  long long sum = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = GetPixel(screen, x, y);
      // A white pixel adds 765, and one of the kit's background, 0x00F5F3F0, adds 240 + 243 + 245
      // = 728.
      sum += GetRValue(c) + GetGValue(c) + GetBValue(c);
    }
  }
  ReleaseDC(nullptr, screen);
  return sum;
}

TEST_F(GalleryTest, ShowsEveryKitControlInEveryLook) {
  // Counted before the gallery exists and compared after the inner block has destroyed it, so an
  // object that the gallery leaves behind shows up as a difference.
  const LONG gdi = VpLiveGdiObjectCount(0);
  {
    GalleryDialog gallery;
    ASSERT_TRUE(gallery.Open());
    PumpDialog();
    struct Expected {
      UINT id;
      CRuntimeClass* cls;
    } expected[] = {
        {kGalleryButtonNormal, RUNTIME_CLASS(CxButton)},
        {kGalleryButtonHover, RUNTIME_CLASS(CxButton)},
        {kGalleryButtonPressed, RUNTIME_CLASS(CxButton)},
        {kGalleryButtonDisabled, RUNTIME_CLASS(CxButton)},
        {kGalleryButtonFocused, RUNTIME_CLASS(CxButton)},
        {kGalleryButtonTwoLines, RUNTIME_CLASS(CxButton)},
        {kGalleryEqBitmapFlat, RUNTIME_CLASS(CeqButton)},
        {kGalleryEqBitmapFramed, RUNTIME_CLASS(CeqButton)},
        {kGalleryEqTextFlat, RUNTIME_CLASS(CeqButton)},
        {kGalleryEqTextFramed, RUNTIME_CLASS(CeqButton)},
        {kGalleryLabel, RUNTIME_CLASS(CxStatic)},
        {kGalleryLabelHighlighted, RUNTIME_CLASS(CxStatic)},
        {kGalleryCheck, RUNTIME_CLASS(CxCheckBox)},
        {kGalleryCheckHighlighted, RUNTIME_CLASS(CxCheckBox)},
        {kGalleryRadio, RUNTIME_CLASS(CxRadioBox)},
        {kGalleryRadioHighlighted, RUNTIME_CLASS(CxRadioBox)},
        {kGalleryGroupHighlighted, RUNTIME_CLASS(CxStaticGroup)},
        {kGalleryPassword, RUNTIME_CLASS(CxEdit)},
        {kGalleryWhole, RUNTIME_CLASS(CxEdit)},
        {kGalleryWholeSpin, RUNTIME_CLASS(CxSpinButtonCtrl)},
        {kGalleryDecimal, RUNTIME_CLASS(CxEdit)},
        {kGalleryDecimalSpin, RUNTIME_CLASS(CxSpinButtonCtrl)},
        {kGalleryTab, RUNTIME_CLASS(CxTabCtrl)},
        {kGalleryComboSimple, RUNTIME_CLASS(CxComboBox)},
        {kGalleryComboDropDown, RUNTIME_CLASS(CxComboBox)},
        {kGalleryComboDropDownList, RUNTIME_CLASS(CxComboBox)},
    };
    for (const Expected& e : expected) {
      // The permanent map holds just the windows attached to a lasting C++ object. A plain control
      // without a kit object gives null here, where FromHandle would make up a temporary CWnd and
      // hide the gap.
      CWnd* control = CWnd::FromHandlePermanent(::GetDlgItem(gallery.m_hWnd, static_cast<int>(e.id)));
      ASSERT_NE(control, nullptr) << e.id;
      // IsKindOf also accepts a class derived from the expected one.
      EXPECT_TRUE(control->IsKindOf(e.cls)) << e.id;
      EXPECT_TRUE(control->IsWindowVisible()) << e.id;
    }
    EXPECT_EQ(GetFocus(), ::GetDlgItem(gallery.m_hWnd, kGalleryButtonFocused));
    EXPECT_TRUE(gallery.GetDlgItem(kGalleryComboDropDown)->GetStyle() & CBS_OWNERDRAWVARIABLE);
    EXPECT_TRUE(gallery.GetDlgItem(kGalleryTab)->GetStyle() & TCS_OWNERDRAWFIXED);

    // More light on the face as the button is hovered, more again as it is pressed.
    const long long normal = Light(::GetDlgItem(gallery.m_hWnd, kGalleryButtonNormal));
    // Light gives sums, not averages, so the comparison speaks of brightness only as long as the
    // three buttons have the same size.
    const long long hover = Light(::GetDlgItem(gallery.m_hWnd, kGalleryButtonHover));
    const long long pressed = Light(::GetDlgItem(gallery.m_hWnd, kGalleryButtonPressed));
    EXPECT_LT(normal, hover);
    EXPECT_LT(hover, pressed);
    CRect r;
    gallery.GetWindowRect(&r);
    HDC screen = GetDC(nullptr);
    // The right and bottom of a window rectangle lie just outside it, so this is the sixth pixel
    // in from each edge. A COLORREF holds blue, green, red from high to low: red is F0 and blue
    // F5.
    EXPECT_EQ(GetPixel(screen, r.right - 6, r.bottom - 6), 0x00F5F3F0u) << "the kit's background";
    ReleaseDC(nullptr, screen);
    // Must stay inside the block: once the gallery is destroyed the screen no longer shows what
    // failed.
    if (HasFailure()) VpWriteScreenPng("GalleryTest.ShowsEveryKitControlInEveryLook.png");
  }
  PumpDialog();
  EXPECT_EQ(VpLiveGdiObjectCount(0), gdi);
}

struct Outcome {
  int exitCode;
  std::string err;
};

// A file of the running test's own, so that tests running side by side do not share one.
std::string OutputPath(const std::string& name) { return testing_support::TestOutputPath(name); }

// Runs the host to its end through the shell, with its standard output dropped and its error
// output caught in a file that is read back afterwards.
Outcome RunGalleryBinary(const std::string& script) {
  const std::string scriptPath = OutputPath("script.vps"), err = OutputPath("stderr");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before the host opens it.
  std::ofstream(scriptPath, std::ios::binary) << script;
  // Removing both display variables keeps the run headless even on a desktop, and the single
  // quotes hold a path with spaces together.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(VEILPANE_HOST_PATH) +
                              " --gallery --script '" + scriptPath + "' >/dev/null 2>'" + err + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(err);
  std::ostringstream text;
  text << in.rdbuf();
  // The value from system is a wait status, not an exit code, so it has to be unpacked first. A
  // command that did not exit normally gives -1, which can't pass for success.
  return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(GalleryCli, SnapshotsTheGalleryHeadless) {
  // Written beside the test's log, for the eye.
  const std::string png = std::string(::testing::UnitTest::GetInstance()->original_working_dir()) + "/gallery.png";
  // A picture left by an earlier run would otherwise satisfy the signature check even if this run
  // wrote none.
  std::remove(png.c_str());
  const Outcome run = RunGalleryBinary("wait 200\nsnapshot " + png + "\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(png, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  // The eight bytes that open every PNG file. If the file is missing, the array stays zero and the
  // comparison fails.
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST(GalleryCli, NamesABadScriptAndFails) {
  // The first line is valid, so the host has to get past it and name the second.
  const Outcome run = RunGalleryBinary("wait 10\nfrobnicate\n");
  EXPECT_NE(run.exitCode, 0);
  // A crash also gives a nonzero code; the text proves that the script was the reason.
  EXPECT_NE(run.err.find("line 2"), std::string::npos) << run.err;
}

}  // namespace
