#pragma once
// Filled polygons with a border, drawn in the node's own coordinates.
// Polygons must be convex; they are drawn as a fan from the first point.

#include <vector>

#include "engine/node.h"

namespace engine {

class DrawNode : public Node {
public:
    static DrawNode* create() { return new DrawNode(); }

    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void clear() { polygons_.clear(); }
    size_t polygonCount() const { return polygons_.size(); }

    struct Polygon {
        std::vector<Vec2> points;
        Color4F fill;
        float borderWidth = 0.0f;
        Color4F border;
    };
    const std::vector<Polygon>& polygons() const { return polygons_; }

protected:
    DrawNode() = default;
    void draw(DrawList& out, const Affine& toScreen, float opacity) const override;

private:
    std::vector<Polygon> polygons_;
};

} // namespace engine
