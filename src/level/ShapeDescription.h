#pragma once
// The comma-separated element layout that level and vehicle descriptions
// share: width, height, then counted groups of circles, rectangles and
// polygons, each element tagged with an identifier.
//
// This reads the layout only. Values come back as read (no rounding): each
// kind of description rounds its own elements.

#include <optional>
#include <string>
#include <vector>

#include "level/ShapeElements.h"

struct ShapeDescription {
    float width = 0.0f;
    float height = 0.0f;
    std::vector<SVGcircle> circles;
    std::vector<SVGrect> rects;
    std::vector<SVGpoly> polys;
};

// Numbers further out than this are refused: nothing in the game is that
// large, and the physics cannot hold it.
constexpr float kMaxDescriptionValue = 10000.0f;

// Splits at every comma. Empty tokens count; a comma at the very end adds
// no token, and an empty text has none.
std::vector<std::string> splitDescription(const std::string& text);

// A number token: leading blanks skipped, read as far as it is a number,
// anything else reads as 0. Sets `ok` false for values that are not finite
// or beyond kMaxDescriptionValue.
float readDescriptionNumber(const std::string& token, bool& ok);

// A count token: atoi-style (sign, digits, stop at the first other
// character). Sets `ok` false when it does not fit an int.
int readDescriptionCount(const std::string& token, bool& ok);

// Reads the whole layout. Returns nothing, with a message in `error`, when
// a count is negative or runs past the last token, or a number is out of
// range. Tokens after the last polygon are ignored.
std::optional<ShapeDescription> parseShapeDescription(const std::string& text, std::string& error);
