// DrawFrameControl's pieces, in device coordinates, for the caller that holds the GDI lock.
#pragma once

#include "gdi/gdi_internal.h"

namespace vp::gdi {

uint32_t SysPixel(int index);

// A one-pixel frame on the inside of r: top and left in one colour, bottom and right in another;
// the top-right and bottom-left corners belong to the bottom-right colour.
void FrameEdge(DcObject& dc, const RECT& r, uint32_t topLeft, uint32_t bottomRight);

// A push button's edge and face: raised, sunken when DFCS_PUSHED, flat or mono.
void PushButtonFrame(DcObject& dc, const RECT& r, UINT state);

// The classic check mark, scaled to the interior it is drawn in.
void CheckMark(DcObject& dc, const RECT& inside, uint32_t ink);

// DFC_CAPTION, DFC_MENU, DFC_POPUPMENU and DFC_SCROLL; false for a state the type does not know.
bool DrawGlyphControl(DcObject& dc, const RECT& r, UINT type, UINT state);

}  // namespace vp::gdi
