// The elements of a level or vehicle description as the pictures use them,
// read by the game's own description reader.
#pragma once

#include <string>
#include <vector>

namespace content {

struct Point {
  double x = 0;
  double y = 0;
};
struct Circle {
  std::string id;
  double x = 0, y = 0, r = 0;
};
struct Rect {
  std::string id;
  double x = 0, y = 0, w = 0, h = 0, angle = 0;  // centre, full size, radians
};
struct Poly {
  std::string id;
  std::vector<Point> points;
};
struct Shapes {
  double width = 0;
  double height = 0;
  std::vector<Circle> circles;
  std::vector<Rect> rects;
  std::vector<Poly> polys;
};

// Returns false, with the reader's message, for a description it refuses.
bool parseShapes(const std::string& text, Shapes& out, std::string& error);

}  // namespace content
