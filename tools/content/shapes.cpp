#include "shapes.h"

#include "level/ShapeDescription.h"

namespace content {

// The game's own reader, so pictures see the descriptions exactly as the game does.
bool parseShapes(const std::string& text, Shapes& out, std::string& error) {
  std::optional<ShapeDescription> d = parseShapeDescription(text, error);
  if (!d) return false;
  out = Shapes{};
  out.width = d->width;
  out.height = d->height;
  for (const SVGcircle& c : d->circles) out.circles.push_back({c.id, c.x, c.y, c.r});
  for (const SVGrect& r : d->rects) out.rects.push_back({r.id, r.x, r.y, r.width, r.height, r.angle});
  for (const SVGpoly& p : d->polys) {
    Poly poly{p.id, {}};
    for (const b2Vec2& v : p.points) poly.points.push_back({v.x, v.y});
    out.polys.push_back(poly);
  }
  return true;
}

}  // namespace content
