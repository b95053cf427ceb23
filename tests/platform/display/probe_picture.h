// The picture that sdl_probe shows, shared with the test that checks the real window's pixels.
#pragma once

#include <windows.h>

namespace probe {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Band {
  RECT rect;
  COLORREF colour;
};

// The frame: three bands across the screen.
constexpr Band kBands[] = {
    {RECT{0, 0, 320, 80}, RGB(200, 30, 30)},
    {RECT{0, 80, 320, 160}, RGB(30, 60, 200)},
    {RECT{0, 160, 320, 240}, RGB(240, 220, 40)},
};

// The child that records clicks and characters, in the frame's client coordinates.
constexpr RECT kTarget{40, 120, 200, 200};
constexpr COLORREF kTargetColour = RGB(20, 170, 60);

// The colour the screen shows at (x, y).
inline COLORREF ColourAt(int x, int y) {
  if (x >= kTarget.left && x < kTarget.right && y >= kTarget.top && y < kTarget.bottom) return kTargetColour;
  for (const Band& b : kBands)
    if (x >= b.rect.left && x < b.rect.right && y >= b.rect.top && y < b.rect.bottom) return b.colour;
  return CLR_INVALID;
}

}  // namespace probe
