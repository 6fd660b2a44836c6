/*
 * Owns the SDL window, its SDL renderer and the Renderer that draws through it. For each frame
 * drawFrame() has the director fill list_ and draws it into the back buffer, and present() then
 * shows it. Pixels can be read back or saved as a PNG between those two calls. Sizes and quitting
 * are passed on to the director and to SDL's event queue.
 */
#include "engine/sdl/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <stdexcept>

#include "engine/director.h"

namespace engine::sdl {
namespace {

// Each try asks for less: acceleration with render targets, acceleration alone, then software. The
// result is null if all three fail.
SDL_Renderer* makeRenderer(SDL_Window* window) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (r) return r;
    // The requested surface bits may be more than the driver offers.
    SDL_GL_ResetAttributes();
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (r) return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

Window::Window(const Options& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    sdlRenderer_ = makeRenderer(window_);
    if (!sdlRenderer_) {
        // The message is copied before the clean-up can replace it. The window is destroyed by
        // hand because a constructor that throws never reaches the destructor.
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error("cannot create a renderer: " + why);
    }
    renderer_ = std::make_unique<Renderer>(sdlRenderer_);
}

Window::~Window() {
    // The order matters: the Renderer's textures belong to the SDL renderer, which in turn belongs
    // to the window.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
}

void Window::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }
std::string Window::getTitle() const { return SDL_GetWindowTitle(window_); }

Size Window::getFrameSize() const {
    int w = 0, h = 0;
    // These are window units, which on a high-DPI screen can be fewer than the output pixels that
    // readPixels() uses.
    SDL_GetWindowSize(window_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

// The renderer stretches the director's design size onto the whole output,
// which is the only policy the game uses.
void Window::setDesignResolutionSize(const Size& size, ResolutionPolicy /*policy*/) {
    Director::instance().setDesignSize(size);
}

void Window::requestQuit() {
    // Only queues the event; the window stays open until the event loop acts on it.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void Window::drawFrame() {
    list_.clear();
    Director& director = Director::instance();
    director.buildDrawList(list_);
    renderer_->draw(list_, director.getVisibleSize());
}

void Window::present() { SDL_RenderPresent(sdlRenderer_); }

// Call this after drawFrame() and before present(), since the back buffer's content is undefined
// once shown. If the read itself fails, out already has its new size and zeroed pixels.
bool Window::readPixels(Pixels& out, std::string* error) const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    out.width = w;
    out.height = h;
    // Widened before multiplying, so a large output cannot overflow int. Rows are packed: 1280 by
    // 720 takes 5120 bytes a row and 3686400 in all.
    out.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    return true;
}

bool Window::savePng(const std::string& path, std::string* error) const {
    Pixels pixels;
    if (!readPixels(pixels, error)) return false;
    // The window shows no transparency; neither does its picture.
    for (size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
    // The surface borrows the memory of pixels, which must outlive it; freeing the surface leaves
    // that memory alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32,
                                                              pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        if (error) *error = IMG_GetError();
        return false;
    }
    return true;
}

} // namespace engine::sdl
