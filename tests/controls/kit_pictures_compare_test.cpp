// The kit's pictures from both platforms, pixel by pixel: kit_pictures_test drawn by our GDI here
// and by Wine's GDI (the Windows build under Wine, on a private Xvfb, in a throw-away prefix). Text
// glyphs are left out (the font rasterisers differ): the rectangle of each control's text on either
// platform, one pixel around. Each control's count of differing pixels is printed and recorded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "support/window_picture.h"
#include "support/xvfb_session.h"

namespace {

using testing_support::Capture;
using testing_support::WindowPicture;

std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "/kit_pictures_compare_" + std::to_string(getpid()) + "_" + name;
}

RECT ReadRect(const std::string& path) {
  RECT r{0, 0, 0, 0};
  std::ifstream(path) >> r.left >> r.top >> r.right >> r.bottom;
  return r;
}

bool InGlyphs(const RECT& r, int x, int y) {
  return r.right > r.left && x >= r.left - 1 && x < r.right + 1 && y >= r.top - 1 && y < r.bottom + 1;
}

class KitPicturesCompareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.Start("1024x768x24", TempPath("fb")));
    std::string out;
    ASSERT_TRUE(Capture("mkdir -p '" + ours_ + "' '" + wine_ + "'", out));
  }
  void TearDown() override {
    std::string out;
    Capture(Wine() + " wineserver -k 2>/dev/null; " + Wine() + " wineserver -w 2>/dev/null", out);
    Capture("rm -rf '" + prefix_ + "' '" + ours_ + "' '" + wine_ + "'", out);
  }
  std::string Wine() const {
    return "env WINEPREFIX='" + prefix_ +
           "' WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' DISPLAY=" + x_.display() +
           " LC_ALL=zh_CN.GBK";
  }

  testing_support::XvfbSession x_;
  const std::string prefix_ = TempPath("prefix");
  const std::string ours_ = TempPath("ours");
  const std::string wine_ = TempPath("wine");
};

TEST_F(KitPicturesCompareTest, TheKitDrawsTheSamePixelsOnBothPlatformsOutsideItsText) {
  std::string out;
  ASSERT_TRUE(Capture("VEILPANE_PICTURE_DIR='" + ours_ + "' " KIT_PICTURES_OURS " >/dev/null 2>&1", out));
  ASSERT_TRUE(Capture(Wine() + " wineboot -i >/dev/null 2>&1 && " + Wine() + " wineserver -w && mkdir -p '" + prefix_ +
                          "/drive_c/windows/Fonts' && cp /usr/share/wine/fonts/* '" + prefix_ +
                          "/drive_c/windows/Fonts/' && cd '" KIT_PICTURES_WINDOWS_DIR "' && " + Wine() +
                          " VEILPANE_PICTURE_DIR='Z:" + wine_ + "' wine kit_pictures_test.exe >/dev/null 2>&1",
                      out))
      << "kit_pictures_test.exe failed under Wine";

  const struct {
    const char* name;
    int expectedDifferences;  // -1: only reported
    const char* why;
  } controls[] = {
      {"prompt", 0, "CxStatic"},
      {"ok", 0, "CxButton"},
      // On both platforms the dialog manager gives the bordered edit the three-dimensional
      // client edge, so the client areas are the same size.
      {"password", 0, "CxEdit"},
      // The frame and face of a CeqButton come from the system colours, which differ between our
      // classic scheme and Wine's own.
      {"keyboard", -1, "CeqButton"},
      {"dialog", -1, "CxDialog with its controls"},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    WindowPicture a, b;
    ASSERT_TRUE(a.ReadBmp(ours_ + "/" + c.name + ".bmp"));
    ASSERT_TRUE(b.ReadBmp(wine_ + "/" + c.name + ".bmp"));
    const RECT glyphsA = ReadRect(ours_ + "/" + c.name + ".txt"), glyphsB = ReadRect(wine_ + "/" + c.name + ".txt");
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    const int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
    int compared = 0, differing = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (InGlyphs(glyphsA, x, y) || InGlyphs(glyphsB, x, y)) continue;
        ++compared;
        differing += a.pixels[static_cast<size_t>(y) * a.width + x] != b.pixels[static_cast<size_t>(y) * b.width + x];
      }
    std::printf("%-9s %-28s %3dx%-3d (Wine %3dx%-3d): %5d of %5d pixels differ outside the text\n", c.name, c.why,
                a.width, a.height, b.width, b.height, differing, compared);
    RecordProperty(std::string(c.name) + "_differing", differing);
    EXPECT_GT(compared, 0);
    if (c.expectedDifferences >= 0) {
      EXPECT_EQ(differing, c.expectedDifferences);
    }
  }
}

}  // namespace
