#pragma once
// Sprites: a textured quad from a sprite-sheet frame or a picture file.

#include <stdexcept>
#include <string>

#include "engine/node.h"
#include "engine/texture.h"

namespace engine {

// Thrown when a frame or picture that the content should have is missing.
// It names what was missing; a sprite of size zero is never made.
class MissingAsset : public std::runtime_error {
public:
    explicit MissingAsset(const std::string& what) : std::runtime_error(what) {}
};

class Sprite : public Node {
public:
    // From a frame of a loaded sprite sheet. Throws MissingAsset.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    // From a picture file found through the asset paths. Throws MissingAsset.
    static Sprite* create(const std::string& fileName);

    // The part of the texture shown, in texture pixels (origin top-left).
    // The content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    const std::string& getTexturePath() const { return texturePath_; }
    const Size& getTextureSize() const { return textureSize_; }
    const std::string& getFrameName() const { return frameName_; }
    void setFlippedX(bool f) { flippedX_ = f; }
    // Multiplies the drawn colour (1 draws it as it is; below 1 darker),
    // on top of whatever colour the sprite has.
    void setShade(float s) { shade_ = s; }
    float getShade() const { return shade_; }
    bool isFlippedX() const { return flippedX_; }

protected:
    Sprite(const std::string& texturePath, const Size& textureSize, const Rect& rect);
    void draw(DrawList& out, const Affine& toScreen, float opacity) const override;

private:
    std::string texturePath_;
    std::string frameName_;
    Size textureSize_;
    Rect textureRect_;
    bool flippedX_ = false;
    float shade_ = 1.0f;
};

} // namespace engine
