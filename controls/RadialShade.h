// RadialShade: the light that the kit's buttons add to their pictures, bit-exact with the
// definition below on any DC, and fast on the 32-bit memory bitmaps the buttons draw in.
#pragma once

#include "afxwin.h"

// Adds clr to the pixels strictly inside the circle of radius nRadius around (x, y), at full
// strength at the centre and fading linearly to nothing at the rim; each channel saturates at 255.
// The pixels visited are (0, 0) to the width and height of the DC's clip box.
void RadialShade(CDC* pDC, COLORREF clr, int x, int y, int nRadius);
