#pragma once
// A vehicle description read into element records: header size, then
// circles, rectangles and polygons. Element numbers are rounded to two
// decimals while reading; the header is kept as read.

#include <string>
#include <vector>

#include "level/ShapeElements.h"

struct VehicleDescription {
    float width = 0.0f;
    float height = 0.0f;
    std::vector<SVGcircle> circles;
    std::vector<SVGrect> rects;
    std::vector<SVGpoly> polys;
};

// Reads `text` into `out`. False, with the reason in `error`, when the text
// is empty, a count runs past the fields, a number is not a finite decimal,
// a polygon has fewer than two points or fields are left over; `out` is
// then left empty.
bool readVehicleDescription(const std::string& text, VehicleDescription& out,
                            std::string* error = nullptr);
