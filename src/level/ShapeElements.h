#pragma once
// The element records of level and vehicle descriptions. One definition for
// the whole game: both readers fill the same records.

#include <string>
#include <vector>

#include <box2d/box2d.h>

struct SVGcircle {
    std::string id;
    float x = 0.0f, y = 0.0f, r = 0.0f;
};

struct SVGrect {
    std::string id;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f, angle = 0.0f;
};

struct SVGpoly {
    std::string id;
    std::vector<b2Vec2> points;
};
