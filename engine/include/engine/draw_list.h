#pragma once
// What one frame shows, as a flat list of commands in drawing order.
// The node tree writes it; a backend (SDL, or nothing when headless) reads it.

#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct Vertex {
    Vec2 position;  // screen points
    Color4B color;
    Vec2 uv;        // 0..1 in the texture; ignored without a texture
};

// Triangles, textured when `texture` names a texture file.
struct DrawTriangles {
    std::string texture;
    std::vector<Vertex> vertices;  // three per triangle
};

struct TextStyle {
    std::string font;
    float fontSize = 12.0f;
    Size box;  // zero: one line as wide as the text
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    Color3B color{255, 255, 255};
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Vec2 shadowOffset;
    float shadowBlur = 0.0f;

    bool operator==(const TextStyle&) const = default;
};

// A text block, laid out in a content box of `size` and placed by `transform`
// (content point -> screen point).
struct DrawText {
    std::string text;
    TextStyle style;
    Size size;
    Affine transform;
    uint8_t opacity = 255;
};

struct DrawCommand {
    enum class Kind { Triangles, Text } kind = Kind::Triangles;
    DrawTriangles triangles;
    DrawText text;
};

using DrawList = std::vector<DrawCommand>;

} // namespace engine
