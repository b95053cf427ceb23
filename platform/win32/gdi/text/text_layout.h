// DrawTextA's layout: & prefixes, line breaks, word wrapping, tab stops and the end ellipsis.
// Callers hold the GDI lock.
#pragma once

#include <vector>

#include "gdi/text/text_line.h"

namespace vp::gdi::text {

using Line = std::vector<PlacedChar>;

// The lines of a GBK text in the given DT_* format, wrapped or shortened to `width` pixels where
// the format asks for it. An empty text is one empty line.
std::vector<Line> LayOut(FontInstance& font, const char* text, size_t length, UINT format, int width);

}  // namespace vp::gdi::text
