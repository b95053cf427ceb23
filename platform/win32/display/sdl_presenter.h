// How the screen reaches the SDL window. By default it is copied into the window's own surface,
// which SDL shows a rectangle at a time: no renderer and no threads of its own, the cheapest way
// to idle. A user who asks SDL for a renderer (the hint SDL_RENDER_DRIVER, also read from the
// environment) gets that renderer, drawing a streaming texture of the screen. UI thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "gdi/gdi_internal.h"

namespace vp::display {

class SdlPresenter {
 public:
  virtual ~SdlPresenter() = default;
  // Brings the changed rectangles of the screen (all of it with all set) to the window and shows
  // them; the window takes the screen's size.
  virtual void Show(const gdi::Surface& screen, const std::vector<RECT>& changed, bool all) = 0;
  // Shows again what was shown last: the window was uncovered.
  virtual void Refresh() = 0;

  // The presenter for a window; null when neither way works.
  static std::unique_ptr<SdlPresenter> For(SDL_Window* window);
};

}  // namespace vp::display
