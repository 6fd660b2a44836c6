#pragma once
// Whether the physics accepts points as a convex polygon. It welds points
// that nearly coincide, wraps the rest in their hull and stops the program
// when the hull is degenerate; this runs the same tests first so that bad
// input can be refused instead.

#include <vector>

#include <box2d/box2d.h>

bool isValidPolygon(const std::vector<b2Vec2>& points);
