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

// Each character the child gets marks a square of it, in a row along its top from the left.
constexpr int kMark = 8;
constexpr COLORREF kMarkColour = RGB(250, 250, 250);

// The colour the screen shows at (x, y) once the child has got that many characters.
inline COLORREF ColourAt(int x, int y, int characters = 0) {
  if (x >= kTarget.left && x < kTarget.right && y >= kTarget.top && y < kTarget.bottom) {
    const bool marked = x < kTarget.left + characters * kMark && y < kTarget.top + kMark;
    return marked ? kMarkColour : kTargetColour;
  }
  for (const Band& b : kBands)
    if (x >= b.rect.left && x < b.rect.right && y >= b.rect.top && y < b.rect.bottom) return b.colour;
  return CLR_INVALID;
}

}  // namespace probe
