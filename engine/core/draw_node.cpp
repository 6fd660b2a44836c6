/*
 * Stores polygons and replays them on each draw as a fill followed by one band per border edge, so
 * a border covers its own fill. Colours become bytes at draw time, since alpha depends on the
 * opacity passed in.
 */
#include "engine/draw_node.h"

#include "draw_geometry.h"

namespace engine {

namespace {
Color4B toBytes(const Color4F& c, float opacity) {
    auto ch = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return Color4B(ch(c.r), ch(c.g), ch(c.b), ch(c.a * opacity));
}
} // namespace

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    polygons_.push_back({points, fill, borderWidth, border});
}

void DrawNode::draw(DrawList& out, const Affine& toScreen, float opacity) const {
    for (const Polygon& p : polygons_) {
        if (p.points.size() < 3) continue;
        appendFan(out, toScreen, p.points, toBytes(p.fill, opacity));
        if (p.borderWidth <= 0.0f) continue;
        // Each edge as a band of the border width centred on the edge.
        const Color4B bc = toBytes(p.border, opacity);
        const float h = p.borderWidth * 0.5f;
        for (size_t i = 0; i < p.points.size(); ++i) {
            const Vec2 a = p.points[i], b = p.points[(i + 1) % p.points.size()];
            const Vec2 d = b - a;
            const float len = d.length();
            // Repeated points give an edge without direction, which would divide by zero below.
            if (len <= 0.0f) continue;
            // The edge normal at half width: for (0,0) to (10,0) and width 4 it is (0,2), so the
            // band spans y -2 to 2.
            const Vec2 n{-d.y / len * h, d.x / len * h};
            appendFan(out, toScreen, {a - n, b - n, b + n, a + n}, bc);
        }
    }
}

} // namespace engine
