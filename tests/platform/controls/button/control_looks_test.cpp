// Every look of the button and static controls on one screen, written to a PNG in the test
// output directory to be looked at; only font-independent pixels are asserted. The classic look is
// ours: these pictures are not the documentation's, so they run on our platform alone.
#include <vpplatform.h>

#include "button_control_fixture.h"
#include "support/test_output.h"

namespace {

// Shows the controls in their different states and checks the screen, both by a picture for people
// and by single pixels compared with system colours. The large test builds its windows from a
// table, sets the states that a style cannot give by message, saves two pictures and then samples
// points that text does not reach. The small test follows one dotted focus rectangle as it appears
// and goes. Pixels are read from the screen, so each change needs a pump before it can be seen.
class ControlLooksTest : public ButtonControlTest {};

TEST_F(ControlLooksTest, EveryLookOnOneScreen) {
  struct Look {
    const char* cls;
    const char* text;
    DWORD style;
    int x, y, w, h;
  };
  // These values index the windows made from the table below, so both lists must keep the same
  // order. An entry added to one alone would make w[kPressed], which is w[2], or a later name,
  // refer to the wrong control.
  enum {
    kNormal,
    kFocused,
    kPressed,
    kDisabled,
    kDefault,
    kBox,
    kChecked,
    kMixed,
    kBoxDisabled,
    kBoxFocused,
    kRadio,
    kRadioChecked,
    kRadioDisabled,
    kLeftText,
    kGroup,
    kInGroup,
    kOwner,
    kLeft,
    kCenter,
    kRight,
    kStaticDisabled,
    kEtched,
    kMultiline
  };
  const Look looks[] = {
      {"Button", "Normal", BS_PUSHBUTTON, 10, 10, 90, 26},
      {"Button", "Focused", BS_PUSHBUTTON, 110, 10, 90, 26},
      {"Button", "Pressed", BS_PUSHBUTTON, 210, 10, 90, 26},
      {"Button", "Disabled", BS_PUSHBUTTON | WS_DISABLED, 310, 10, 90, 26},
      {"Button", "Default", BS_DEFPUSHBUTTON, 10, 45, 90, 26},
      {"Button", "Check box", BS_CHECKBOX, 10, 85, 110, 20},
      {"Button", "Checked", BS_AUTOCHECKBOX, 130, 85, 110, 20},
      {"Button", "Mixed", BS_AUTO3STATE, 250, 85, 110, 20},
      {"Button", "Disabled", BS_AUTOCHECKBOX | WS_DISABLED, 10, 110, 110, 20},
      {"Button", "Focused", BS_AUTOCHECKBOX, 130, 110, 110, 20},
      {"Button", "Radio", BS_AUTORADIOBUTTON | WS_GROUP, 10, 140, 110, 20},
      {"Button", "Checked", BS_AUTORADIOBUTTON, 130, 140, 110, 20},
      {"Button", "Disabled", BS_RADIOBUTTON | WS_DISABLED | WS_GROUP, 250, 140, 110, 20},
      {"Button", "Left text", BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_GROUP, 250, 110, 110, 20},
      {"Button", "Group box", BS_GROUPBOX, 10, 170, 200, 70},
      {"Button", "Inside", BS_PUSHBUTTON, 30, 195, 80, 24},
      {"Button", "Owner", BS_OWNERDRAW, 110, 45, 90, 26},
      {"Static", "Left label", SS_LEFT, 230, 170, 200, 18},
      {"Static", "Centred label", SS_CENTER, 230, 190, 200, 18},
      {"Static", "Right label", SS_RIGHT, 230, 210, 200, 18},
      {"Static", "Disabled label", SS_LEFT | WS_DISABLED, 230, 230, 200, 18},
      {"Static", "", SS_ETCHEDHORZ, 10, 255, 420, 2},
      {"Button", "Two lines\nof text", BS_PUSHBUTTON | BS_MULTILINE, 210, 45, 90, 36},
  };
  std::vector<HWND> w;
  int id = 100;
  for (const Look& l : looks) w.push_back(Make(l.cls, l.text, l.style, l.x, l.y, l.w, l.h, id++));
  // The states are set by message, not by clicks, so the focus stays where it is and disabled
  // controls can be set too.
  SendMessageA(w[kPressed], BM_SETSTATE, TRUE, 0);
  SendMessageA(w[kChecked], BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(w[kMixed], BM_SETCHECK, BST_INDETERMINATE, 0);
  SendMessageA(w[kBoxDisabled], BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(w[kRadioChecked], BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(w[kRadioDisabled], BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(w[kBoxFocused], BM_SETCHECK, BST_CHECKED, 0);
  // Two pictures: the focus on a check box, then on a push button.
  for (HWND focus : {w[kBoxFocused], w[kFocused]}) {
    SetFocus(focus);
    Pump();
    // The two names must differ, or the second picture would replace the first. The push button
    // comes last, so it has the focus while the pixels below are read.
    const std::string path = testing_support::TestOutputPath(focus == w[kFocused] ? "png" : "box_focus.png");
    ASSERT_TRUE(VpWriteScreenPng(path.c_str()));
    std::printf("looks written to %s\n", path.c_str());
  }

  // Corners that fonts do not decide.
  EXPECT_EQ(At(w[kNormal], 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  // The button is 90 by 26, so its last pixel is (89, 25).
  EXPECT_EQ(At(w[kNormal], 89, 25), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(At(w[kPressed], 0, 0), GetSysColor(COLOR_BTNSHADOW)) << "sunken";
  EXPECT_EQ(At(w[kDefault], 0, 0), GetSysColor(COLOR_WINDOWFRAME)) << "the default button's frame";
  EXPECT_EQ(At(w[kDefault], 89, 12), GetSysColor(COLOR_WINDOWFRAME));
  // The black frame is one pixel wide, so the normal raised edge starts at (1, 1).
  EXPECT_EQ(At(w[kDefault], 1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(w[kOwner], 45, 13), kOwnerNormal);
  EXPECT_EQ(At(w[kEtched], 5, 0), GetSysColor(COLOR_BTNSHADOW));
  // Row 60 of 70 is far below the caption, so the left side shows its two columns: shadow at 0,
  // highlight at 1.
  EXPECT_EQ(At(w[kGroup], 0, 60), GetSysColor(COLOR_BTNSHADOW)) << "the group's etched frame";
  EXPECT_EQ(At(w[kGroup], 1, 60), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(w[kInGroup], 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the group box leaves its contents alone";
  // The check box's box is 13 pixels, centred on the left: its interior shows the check state.
  EXPECT_EQ(At(w[kBox], 6, 10), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(At(w[kBoxDisabled], 3, 10), GetSysColor(COLOR_BTNFACE)) << "a disabled box is grey inside";
  // The control is 110 wide and the box 13, so the box covers columns 97 to 109 and 103 is its
  // middle.
  EXPECT_EQ(At(w[kLeftText], 103, 10), GetSysColor(COLOR_WINDOW)) << "BS_LEFTTEXT: the box on the right";
}

TEST_F(ControlLooksTest, FocusRectangleInsideThePushButtonFace) {
  // The caption is empty, so no glyph can cover the sampled points.
  HWND b = Make("Button", "", BS_PUSHBUTTON, 10, 10, 75, 23);
  Pump();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(At(b, 3, 3), face);
  SetFocus(b);
  Pump();
  // Inverting sets the top byte as well, which a COLORREF from the screen has at zero, so it is
  // masked off: a face of 0xC0C0C0 becomes 0x3F3F3F.
  EXPECT_EQ(At(b, 3, 3), ~face & 0xFFFFFF) << "dotted: every other pixel inverted";
  EXPECT_EQ(At(b, 4, 3), face);
  SetFocus(nullptr);
  Pump();
  EXPECT_EQ(At(b, 3, 3), face);
}

}  // namespace
