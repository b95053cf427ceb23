// The screen surface, the DC that draws on it, and the backend that shows it.
#include "display/display.h"

namespace vp::display {
namespace {

struct ScreenState {
  std::vector<uint32_t> pixels;
  int width = 1024;
  int height = 768;
  std::unique_ptr<Backend> backend;
};

// Never deleted, so code that runs at exit can still reach the state; the backend is therefore
// destroyed only through SetBackend.
ScreenState& State() {
  static ScreenState* state = new ScreenState;
  return *state;
}

// Asks for the screen anew at each call, so a DC made before ResizeScreen draws on the current
// pixels.
class ScreenTarget : public gdi::DeviceTarget {
 public:
  gdi::Surface surface() override { return Screen(); }
  gdi::Region visible() override { return gdi::Region(Screen().Bounds()); }
};

}  // namespace

// Allocates the pixels on first use. The surface only points into them, so fetch it again after
// ResizeScreen, which may move them.
gdi::Surface Screen() {
  ScreenState& st = State();
  if (st.pixels.empty()) st.pixels.assign(static_cast<size_t>(st.width) * static_cast<size_t>(st.height), 0);
  gdi::Surface s;
  s.bits = st.pixels.data();
  s.width = st.width;
  s.height = st.height;
  s.stride = st.width;
  return s;
}

bool ResizeScreen(int cx, int cy) {
  if (cx <= 0 || cy <= 0 || cx > 8192 || cy > 8192) return false;
  ScreenState& st = State();
  st.width = cx;
  st.height = cy;
  st.pixels.assign(static_cast<size_t>(cx) * static_cast<size_t>(cy), 0);
  return true;
}

void SetBackend(std::unique_ptr<Backend> backend) { State().backend = std::move(backend); }

Backend* CurrentBackend() { return State().backend.get(); }

HDC ScreenDc() { return gdi::NewDeviceDc(std::make_shared<ScreenTarget>(), POINT{0, 0}); }

}  // namespace vp::display
