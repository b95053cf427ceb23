// The screen: the surface that the window manager's compositor composes the windows onto, and the
// backend that shows it (headless: memory only; SDL2: a real window). Not part of the API.
#pragma once

#include <memory>
#include <vector>

#include "gdi/gdi_internal.h"

namespace vp::display {

// What shows the composed screen and brings real input in. All calls come on the UI thread,
// except Wake, which any thread may call.
class Backend {
 public:
  virtual ~Backend() = default;
  // Shows a freshly composed screen, of which only the rectangles changed (screen coordinates,
  // disjoint) since the last one; a backend that has shown nothing yet shows all of it.
  virtual void Present(const gdi::Surface& screen, const std::vector<RECT>& changed) = 0;
  // Waits up to timeoutMs (INFINITE: no limit) for input or a Wake, injecting the input it gets
  // with VpInjectKey / VpInjectMouseMove / VpInjectMouseButton / VpInjectText. Returns when
  // something may have arrived or the time is up.
  virtual void Wait(DWORD timeoutMs) = 0;
  // Ends a Wait early; callable from any thread.
  virtual void Wake() = 0;
  // Takes the desktop's keyboard and mouse for the window (true) or gives them back.
  virtual void GrabInput(bool grab) = 0;
};

// The composed screen, 32 bits per pixel (default 1024 x 768).
gdi::Surface Screen();
// A new size, every pixel cleared; false (and nothing changes) outside 1 to 8192 either way.
bool ResizeScreen(int cx, int cy);
// A DC that draws on the screen itself (GetDC(NULL)).
HDC ScreenDc();
// Installs the backend that shows the screen (null: headless).
void SetBackend(std::unique_ptr<Backend> backend);
Backend* CurrentBackend();

}  // namespace vp::display
