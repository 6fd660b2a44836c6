#pragma once
// Draws a frame's draw list with SDL_RenderGeometry. The design area (in
// points, y up) is scaled evenly to fit the renderer's output and centred;
// a window of another shape gets bars in the game's dark navy, and nothing
// is drawn over them. Consecutive triangles that share a texture go to the
// GPU as one batch.

#include <string>
#include <vector>

#include <SDL2/SDL_render.h>

#include "engine/draw_list.h"
#include "engine/sdl/design_fit.h"
#include "engine/sdl/text_raster.h"
#include "engine/sdl/texture_store.h"

namespace engine::sdl {

class Renderer {
public:
    // Installs the real text measurer for labels while it lives.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears (bars included) and draws `list`; does not present.
    void draw(const DrawList& list, const Size& design);

    struct Stats {
        int batches = 0;
        int vertices = 0;
        int texts = 0;
    };
    const Stats& lastFrameStats() const { return stats_; }
    TextureStore& textures() { return textures_; }
    TextRaster& text() { return text_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // True when SDL gave a hardware-accelerated renderer.
    bool isAccelerated() const;
    std::string name() const;

private:
    void addTriangles(const DrawTriangles& triangles);
    void addText(const DrawText& text);
    void flush();
    SDL_FPoint toPixels(const Vec2& p) const;

    SDL_Renderer* renderer_;
    TextureStore textures_;
    TextRaster text_;
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
    const std::string* lastPath_ = nullptr;
    SDL_Texture* lastTexture_ = nullptr;
    DesignFit fit_;
    float textScale_ = 1.0f;
    bool software_ = false;
    Stats stats_;
};

// Pixels per point that text is rasterised at for an output this many
// times the design height: whole quarter steps, at least 1, so a resize
// does not re-rasterise every label for a tiny change.
float textScaleFor(float outputScale);

} // namespace engine::sdl
