#pragma once
// How the design area sits in a window of any shape: scaled evenly until it
// touches two edges, centred, with bars on the other two. The renderer and
// the input use the same fit, so a touch lands where its picture is.

#include <algorithm>

#include "engine/types.h"

namespace engine::sdl {

struct DesignFit {
    float scale = 1.0f;    // output units per design point, both axes
    float left = 0.0f;     // width of the bar on the left, in output units
    float top = 0.0f;      // height of the bar at the top
    float height = 0.0f;   // design height, for y up

    static DesignFit of(const Size& design, float outputWidth, float outputHeight) {
        DesignFit f;
        if (design.width <= 0 || design.height <= 0 || outputWidth <= 0 || outputHeight <= 0) return f;
        f.scale = std::min(outputWidth / design.width, outputHeight / design.height);
        f.left = (outputWidth - design.width * f.scale) / 2.0f;
        f.top = (outputHeight - design.height * f.scale) / 2.0f;
        f.height = design.height;
        return f;
    }
    // Design point (y up) to output (y down), and back.
    Vec2 toOutput(const Vec2& p) const { return {left + p.x * scale, top + (height - p.y) * scale}; }
    Vec2 toDesign(float x, float y) const { return {(x - left) / scale, height - (y - top) / scale}; }
};

} // namespace engine::sdl
