/*
 * Draws a sprite's picture as a sweep that starts at 12 o'clock and grows clockwise with the
 * percentage. draw fans triangles out from the centre of the content box to points on its border,
 * one for each pair of neighbouring angles, and appends them as a single command. Texture, cut-out
 * and tint are read from the sprite at each draw, while the size is taken over once at
 * construction.
 */
#include "engine/progress_timer.h"

#include <algorithm>
#include <cmath>

#include "draw_geometry.h"
#include "floatmath/floatmath.h"

namespace engine {

ProgressTimer::ProgressTimer(Sprite* sprite) : sprite_(sprite) {
    setContentSize(sprite->getContentSize());
    // The timer draws the sprite's picture itself; the sprite stays a
    // hidden child so it is owned and destroyed with the timer.
    sprite->setVisible(false);
    addChild(sprite);
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    return new ProgressTimer(sprite);
}

void ProgressTimer::setPercentage(float p) { percentage_ = std::clamp(p, 0.0f, 100.0f); }

void ProgressTimer::draw(DrawList& out, const Affine& toScreen, float opacity) const {
    if (percentage_ <= 0.0f || opacity <= 0.0f) return;
    const Size s = getContentSize();
    const Size ts = sprite_->getTextureSize();
    if (s.width <= 0 || s.height <= 0 || ts.width <= 0 || ts.height <= 0) return;
    const Rect tr = sprite_->getTextureRect();
    const Vec2 c{s.width / 2, s.height / 2};

    // Point on the picture's border in the direction `deg`, clockwise from 12 o'clock.
    auto border = [&](float deg) {
        const float r = deg * 0.017453292519943295f;
        const float dx = floatmath::sin(r), dy = floatmath::cos(r);
        // The ray ends at whichever edge it meets first. Running almost parallel to an edge it
        // would divide by nearly zero, so that edge is put out of reach.
        const float tx = std::fabs(dx) > 1e-6f ? (s.width / 2) / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? (s.height / 2) / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vec2(c.x + dx * t, c.y + dy * t);
    };
    const float end = 360.0f * percentage_ / 100.0f;
    // Each corner passed needs its own vertex, or a triangle's straight side would cut it off. A
    // 100 by 100 box at 50 percent has end 180 and corners at 45 and 135, which makes three
    // triangles.
    const float cornerAngle = floatmath::atan2(s.width, s.height) * 57.29578f;
    std::vector<float> angles{0.0f};
    for (float a : {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, 360.0f - cornerAngle})
        if (a < end) angles.push_back(a);
    angles.push_back(end);

    const Color3B col = getColor();
    const Color3B sc = sprite_->getColor();
    const Color4B vc(uint8_t(col.r * sc.r / 255), uint8_t(col.g * sc.g / 255),
                     uint8_t(col.b * sc.b / 255), toAlpha(opacity));
    auto vertex = [&](const Vec2& p) {
        // The node's y grows upward and the picture's rows run downward, hence the 1 - y.
        const Vec2 uv{(tr.origin.x + p.x / s.width * tr.size.width) / ts.width,
                      (tr.origin.y + (1.0f - p.y / s.height) * tr.size.height) / ts.height};
        return Vertex{toScreen.apply(p), vc, uv};
    };
    DrawCommand cmd;
    cmd.triangles.texture = sprite_->getTexturePath();
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        cmd.triangles.vertices.push_back(vertex(c));
        cmd.triangles.vertices.push_back(vertex(border(angles[i])));
        cmd.triangles.vertices.push_back(vertex(border(angles[i + 1])));
    }
    out.push_back(std::move(cmd));
}

} // namespace engine
