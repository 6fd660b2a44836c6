#pragma once
// Helpers that turn node pictures into draw-list triangles.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/draw_list.h"

namespace engine {

inline uint8_t toAlpha(float opacity) {
    return static_cast<uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Appends the quad `rect` (content coordinates) mapped by `toScreen`, with
// `uv` (0..1, origin top-left of the texture) stretched over it.
void appendQuad(DrawList& out, const std::string& texture, const Affine& toScreen, const Rect& rect,
                const Rect& uv, const Color4B& color);

// Appends a convex polygon as a triangle fan.
void appendFan(DrawList& out, const Affine& toScreen, const std::vector<Vec2>& points,
               const Color4B& color);

} // namespace engine
