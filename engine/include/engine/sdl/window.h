#pragma once
// The desktop window: an SDL window with its renderer, drawing the
// director's picture. It is the application's view.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/draw_list.h"
#include "engine/sdl/renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

// What was drawn, as RGBA bytes, rows from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    Color4B at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return Color4B(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }
};

class Window : public View {
public:
    struct Options {
        std::string title;
        int width = 1024;
        int height = 576;
        bool hidden = false;
    };
    // SDL video must be running. Throws std::runtime_error with SDL's
    // reason when no window or renderer can be made.
    explicit Window(const Options& options);
    ~Window() override;

    void setTitle(const std::string& title) override;
    std::string getTitle() const override;
    Size getFrameSize() const override;
    void setDesignResolutionSize(const Size& size, ResolutionPolicy policy) override;
    void requestQuit() override;

    // Draws the director's current picture; does not present.
    void drawFrame();
    void present();
    // Reads back what drawFrame drew. Call it before present(): after a
    // present the back buffer's content is undefined.
    bool readPixels(Pixels& out, std::string* error = nullptr) const;
    bool savePng(const std::string& path, std::string* error = nullptr) const;

    SDL_Window* sdlWindow() const { return window_; }
    Renderer& renderer() { return *renderer_; }
    const DrawList& lastDrawList() const { return list_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    DrawList list_;
};

} // namespace engine::sdl
