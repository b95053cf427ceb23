#include "display/sdl_presenter.h"

#include <algorithm>

namespace vp::display {
namespace {

SDL_Rect SdlRectOf(const RECT& r) { return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// The window's framebuffer: SDL copies the given rectangles of it to the desktop (on X11 with
// shared memory), and keeps it for the next exposure.
class SurfacePresenter : public SdlPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  void Show(const gdi::Surface& screen, const std::vector<RECT>& changed, bool all) override {
    if (screen.width != width_ || screen.height != height_) {
      SDL_SetWindowSize(window_, screen.width, screen.height);
      width_ = screen.width;
      height_ = screen.height;
      all = true;
    }
    // A new surface after each change of the window's size; until SDL has seen the change, the
    // old one takes what fits, and the change shows everything again.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const RECT fits{0, 0, std::min(surface->w, screen.width), std::min(surface->h, screen.height)};
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    rects_.clear();
    auto copy = [&](const RECT& r) {
      const RECT in = gdi::Intersect(r, fits);
      if (gdi::RectEmpty(in)) return;
      auto* to =
          static_cast<Uint8*>(surface->pixels) + in.top * surface->pitch + in.left * surface->format->BytesPerPixel;
      SDL_ConvertPixels(in.right - in.left, in.bottom - in.top, SDL_PIXELFORMAT_RGB888, screen.Row(in.top) + in.left,
                        static_cast<int>(screen.stride * 4), surface->format->format, to, surface->pitch);
      rects_.push_back(SdlRectOf(in));
    };
    if (all) {
      copy(fits);
    } else {
      for (const RECT& r : changed) copy(r);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!rects_.empty()) SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }

  void Refresh() override { SDL_UpdateWindowSurface(window_); }

 private:
  SDL_Window* window_;
  int width_ = 0;
  int height_ = 0;
  std::vector<SDL_Rect> rects_;
};

// A renderer's streaming texture of the screen: the changed rectangles are uploaded, and every
// frame draws the whole texture, since a renderer's back buffer holds nothing after a present.
class TexturePresenter : public SdlPresenter {
 public:
  TexturePresenter(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  ~TexturePresenter() override {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }
  TexturePresenter(const TexturePresenter&) = delete;
  TexturePresenter& operator=(const TexturePresenter&) = delete;

  void Show(const gdi::Surface& screen, const std::vector<RECT>& changed, bool all) override {
    if (!texture_ || width_ != screen.width || height_ != screen.height) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screen.width,
                                   screen.height);
      if (!texture_) return;
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
      width_ = screen.width;
      height_ = screen.height;
      SDL_SetWindowSize(window_, screen.width, screen.height);
      all = true;
    }
    const int pitch = static_cast<int>(screen.stride * 4);
    if (all) {
      SDL_UpdateTexture(texture_, nullptr, screen.bits, pitch);
    } else {
      for (const RECT& r : changed) {
        const SDL_Rect area = SdlRectOf(r);
        SDL_UpdateTexture(texture_, &area, screen.Row(r.top) + r.left, pitch);
      }
    }
    Refresh();
  }

  void Refresh() override {
    if (!texture_) return;
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace

std::unique_ptr<SdlPresenter> SdlPresenter::For(SDL_Window* window) {
  // SDL would put a renderer behind a window's surface (the software renderer's too), OpenGL
  // where it can, which costs threads and memory and idles dearer. A user's own setting of the
  // hint in the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && SDL_GetWindowSurface(window))
    return std::make_unique<SurfacePresenter>(window);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return nullptr;
  return std::make_unique<TexturePresenter>(window, renderer);
}

}  // namespace vp::display
