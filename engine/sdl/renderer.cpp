/*
 * Turns a list of draw commands in design coordinates into SDL geometry calls. Each draw() fits
 * the design to the output, paints the background and walks the commands in order. Triangles
 * gather in batch_ while they share batchTexture_; a change of texture or a text command flushes
 * them first, so later commands still land on top. Text arrives as cached images from text_,
 * pictures from textures_, and every vertex passes through toPixels(), which relies on the fit_
 * set at the start of the frame.
 */
#include "engine/sdl/renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/label.h"

namespace engine::sdl {
namespace {

SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// SDL's software renderer draws two triangles that make an axis-aligned
// textured rectangle as a blit, and a blit cannot turn a picture a quarter
// turn: it comes out flipped. Such a quad is true when an edge that is
// vertical on the screen runs across the texture.
bool isQuarterTurnedQuad(const std::vector<Vertex>& v) {
    if (v.size() != 6) return false;
    const float eps = 1e-3f;
    // Only the first triangle is examined. An edge from (0,0) to (0,10) with uv going from (0,0)
    // to (1,0) changes u while x stands still, so the quad is turned; with uv going to (0,1) it is
    // upright.
    for (int i = 0; i < 3; ++i) {
        const Vertex& a = v[static_cast<size_t>(i)];
        const Vertex& b = v[static_cast<size_t>((i + 1) % 3)];
        if (std::fabs(a.position.x - b.position.x) < eps && std::fabs(a.position.y - b.position.y) > eps) {
            return std::fabs(a.uv.x - b.uv.x) > eps;
        }
    }
    return false;
}

Vertex midpoint(const Vertex& a, const Vertex& b) {
    return Vertex{(a.position + b.position) * 0.5f,
                  Color4B(uint8_t((a.color.r + b.color.r) / 2), uint8_t((a.color.g + b.color.g) / 2),
                          uint8_t((a.color.b + b.color.b) / 2), uint8_t((a.color.a + b.color.a) / 2)),
                  (a.uv + b.uv) * 0.5f};
}

// Each triangle cut in two at the middle of its longest edge: the same
// picture, but no two triangles in a row make a rectangle.
std::vector<Vertex> splitAtDiagonals(const std::vector<Vertex>& v) {
    std::vector<Vertex> out;
    for (size_t t = 0; t + 2 < v.size(); t += 3) {
        size_t longest = 0;
        float best = -1.0f;
        for (size_t e = 0; e < 3; ++e) {
            float len = v[t + e].position.distance(v[t + (e + 1) % 3].position);
            // The strict comparison keeps the first of equal edges, and starting from -1 lets a
            // triangle of zero size still choose edge 0.
            if (len > best) best = len, longest = e;
        }
        const Vertex& q = v[t + longest];
        const Vertex& r = v[t + (longest + 1) % 3];
        const Vertex& p = v[t + (longest + 2) % 3];
        Vertex m = midpoint(q, r);
        // p is the corner opposite the longest edge, and both halves keep the winding. For (0,0),
        // (10,0), (10,10) the longest edge runs from (10,10) to (0,0), so m is (5,5) and p is
        // (10,0).
        out.insert(out.end(), {p, q, m, p, m, r});
    }
    return out;
}

} // namespace

// Steps of a quarter let nearby window sizes share text images: 1.6 becomes 6.4 quarters, rounds
// to 6 and gives 1.5. Below 1 the text is still rasterized at full size and shrunk when drawn.
float textScaleFor(float outputScale) {
    float quarters = std::round(outputScale * 4.0f) / 4.0f;
    return std::clamp(quarters, 1.0f, 4.0f);
}

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer), text_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    software_ = !isAccelerated();
    Label::setMeasure([](const std::string& text, const TextStyle& style) {
        return TextRaster::measure(text, style);
    });
}

// The measuring hook is held by Label, not by this object, so destroying any Renderer removes it
// for all labels.
Renderer::~Renderer() { Label::setMeasure(nullptr); }

bool Renderer::isAccelerated() const {
    SDL_RendererInfo info;
    // A failed query counts as software, which only costs the extra splitting of turned quads.
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
}

std::string Renderer::name() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

SDL_FPoint Renderer::toPixels(const Vec2& p) const {
    const Vec2 q = fit_.toOutput(p);
    return SDL_FPoint{q.x, q.y};
}

void Renderer::draw(const DrawList& list, const Size& design) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    fit_ = DesignFit::of(design, static_cast<float>(w), static_cast<float>(h));
    textScale_ = textScaleFor(fit_.scale);
    stats_ = Stats();
    lastPath_ = nullptr;  // points into the previous frame's list
    lastTexture_ = nullptr;
    batchTexture_ = nullptr;

    // The bars take the game's darkest navy; the picture stays inside its area.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0x17, 0x26, 0x3a, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect area{static_cast<int>(std::lround(fit_.left)), static_cast<int>(std::lround(fit_.top)),
                        static_cast<int>(std::lround(design.width * fit_.scale)),
                        static_cast<int>(std::lround(design.height * fit_.scale))};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &area);
    SDL_RenderSetClipRect(renderer_, &area);
    for (const DrawCommand& cmd : list) {
        if (cmd.kind == DrawCommand::Kind::Triangles) {
            addTriangles(cmd.triangles);
        } else {
            addText(cmd.text);
        }
    }
    // The last run of triangles is still waiting here. Once it is out, endFrame() may destroy old
    // text textures, as nothing in the batch refers to them.
    flush();
    text_.endFrame();
}

void Renderer::addTriangles(const DrawTriangles& triangles) {
    if (triangles.vertices.size() < 3) return;
    SDL_Texture* texture = nullptr;
    if (!triangles.texture.empty()) {
        // Most runs of commands share one atlas: skip the lookup for them.
        if (lastPath_ && *lastPath_ == triangles.texture) {
            texture = lastTexture_;
        } else {
            texture = textures_.getForScale(triangles.texture, fit_.scale);
            // Points at the string inside the command, so the list must stay unchanged until
            // draw() returns. A null texture is remembered too, which lets a run of commands with
            // a missing picture skip the lookup.
            lastPath_ = &triangles.texture;
            lastTexture_ = texture;
        }
        if (!texture) return;  // already reported
    }
    // flush() draws with batchTexture_, so the waiting vertices must go out before it changes.
    // Null is a batch of its own, for plain coloured triangles.
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    const std::vector<Vertex>* vertices = &triangles.vertices;
    std::vector<Vertex> split;
    if (software_ && texture && isQuarterTurnedQuad(*vertices)) {
        split = splitAtDiagonals(*vertices);
        vertices = &split;
    }
    // Leftover vertices are dropped (8 become 6), since a stray one would shift every later
    // triangle in the shared batch.
    size_t whole = vertices->size() - vertices->size() % 3;
    for (size_t i = 0; i < whole; ++i) {
        const Vertex& v = (*vertices)[i];
        batch_.push_back(SDL_Vertex{toPixels(v.position), toSdl(v.color), SDL_FPoint{v.uv.x, v.uv.y}});
    }
}

void Renderer::addText(const DrawText& text) {
    const TextStyle& style = text.style;
    const TextRaster::Image* image = text_.get(text.text, style, textScale_);
    if (!image || !image->texture) return;
    flush();
    lastPath_ = nullptr;
    ++stats_.texts;

    // Place the block in the label's box by its alignment (content
    // coordinates, y up).
    float iw = static_cast<float>(image->width) / image->scale;
    // Dividing by the raster scale returns pixels to content units: 300 pixels made at scale 1.5
    // span 200 units.
    float ih = static_cast<float>(image->height) / image->scale;
    float boxW = text.size.width, boxH = text.size.height;
    float x0 = 0.0f, y0 = 0.0f;
    // For a box 200 wide and an image 120 wide, x0 is 0, 40 or 80. An image wider than its box
    // gives a negative x0 and overhangs.
    switch (style.hAlign) {
        case HAlign::Left: x0 = 0.0f; break;
        case HAlign::Center: x0 = (boxW - iw) * 0.5f; break;
        case HAlign::Right: x0 = boxW - iw; break;
    }
    switch (style.vAlign) {
        case VAlign::Top: y0 = boxH - ih; break;
        case VAlign::Center: y0 = (boxH - ih) * 0.5f; break;
        case VAlign::Bottom: y0 = 0.0f; break;
    }

    auto quad = [&](Vec2 offset, SDL_Color color) {
        // Corners run clockwise from the top left with y up, while v grows downwards, so the top
        // corners pair with v = 0.
        const Vec2 corner[4] = {{x0, y0 + ih}, {x0 + iw, y0 + ih}, {x0 + iw, y0}, {x0, y0}};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) {
            Vec2 p = text.transform.apply(corner[i] + offset);
            batch_.push_back(SDL_Vertex{toPixels(p), color, uv[i]});
        }
    };
    batchTexture_ = image->texture;
    if (style.shadow) {
        // The shadow fades with the label: alpha 128 at opacity 128 gives 16384 / 255 = 64. It is
        // added before the text, so the text covers it, and its offset goes through the label's
        // transform.
        auto a = static_cast<Uint8>(style.shadowColor.a * text.opacity / 255);
        quad(style.shadowOffset, SDL_Color{style.shadowColor.r, style.shadowColor.g, style.shadowColor.b, a});
    }
    quad(Vec2(), SDL_Color{style.color.r, style.color.g, style.color.b, text.opacity});
    flush();
}

void Renderer::flush() {
    if (batch_.empty()) return;
    SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
    ++stats_.batches;
    stats_.vertices += static_cast<int>(batch_.size());
    batch_.clear();
}

} // namespace engine::sdl
