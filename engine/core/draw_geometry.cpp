/*
 * Turns quads and convex polygons into screen-space triangles at the end of a draw list. Both
 * helpers take their batch from batchFor, which extends the last command or opens a new one, so
 * drawing order is kept. Fans use the empty texture name, so neighbouring fills share a command
 * too.
 */
#include "draw_geometry.h"

namespace engine {

namespace {
// Textures A, B, A give three commands, as just the last one is checked. The reference is invalid
// once another command is pushed.
DrawTriangles& batchFor(DrawList& out, const std::string& texture) {
    // Consecutive pictures of the same texture share one command.
    if (out.empty() || out.back().kind != DrawCommand::Kind::Triangles ||
        out.back().triangles.texture != texture) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Triangles;
        cmd.triangles.texture = texture;
        out.push_back(std::move(cmd));
    }
    return out.back().triangles;
}
} // namespace

void appendQuad(DrawList& out, const std::string& texture, const Affine& toScreen, const Rect& rect,
                const Rect& uv, const Color4B& color) {
    const Vec2 bl = toScreen.apply({rect.getMinX(), rect.getMinY()});
    const Vec2 br = toScreen.apply({rect.getMaxX(), rect.getMinY()});
    const Vec2 tr = toScreen.apply({rect.getMaxX(), rect.getMaxY()});
    const Vec2 tl = toScreen.apply({rect.getMinX(), rect.getMaxY()});
    // uv origin is the texture's top-left, so the quad's top edge takes minY.
    const Vec2 uvBl{uv.getMinX(), uv.getMaxY()}, uvBr{uv.getMaxX(), uv.getMaxY()};
    const Vec2 uvTr{uv.getMaxX(), uv.getMinY()}, uvTl{uv.getMinX(), uv.getMinY()};
    DrawTriangles& t = batchFor(out, texture);
    // Two triangles share the diagonal from bottom left to top right.
    t.vertices.push_back({bl, color, uvBl});
    t.vertices.push_back({br, color, uvBr});
    t.vertices.push_back({tr, color, uvTr});
    t.vertices.push_back({bl, color, uvBl});
    t.vertices.push_back({tr, color, uvTr});
    t.vertices.push_back({tl, color, uvTl});
}

void appendFan(DrawList& out, const Affine& toScreen, const std::vector<Vec2>& points,
               const Color4B& color) {
    if (points.size() < 3) return;
    DrawTriangles& t = batchFor(out, "");
    const Vec2 first = toScreen.apply(points[0]);
    // Five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        t.vertices.push_back({first, color, {}});
        t.vertices.push_back({toScreen.apply(points[i]), color, {}});
        t.vertices.push_back({toScreen.apply(points[i + 1]), color, {}});
    }
}

} // namespace engine
