/*
 * Draws a cut-out of a texture as one quad, with tint, shade and mirroring applied. Both factories
 * take path and size from a shared cache and throw MissingAsset when the picture is not there.
 * Setting the cut-out also resets the content size, which is the size drawn.
 */
#include "engine/sprite.h"

#include <algorithm>

#include "draw_geometry.h"

namespace engine {

Sprite::Sprite(const std::string& texturePath, const Size& textureSize, const Rect& rect)
    : texturePath_(texturePath), textureSize_(textureSize) {
    setTextureRect(rect);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    const SpriteFrame* f = SpriteFrameCache::instance().getSpriteFrame(frameName);
    if (!f) throw MissingAsset("sprite frame \"" + frameName + "\" is not in any loaded sprite sheet");
    auto* s = new Sprite(f->texture, f->textureSize, f->rect);
    s->frameName_ = frameName;
    return s;
}

Sprite* Sprite::create(const std::string& fileName) {
    const TextureInfo* t = TextureCache::instance().get(fileName);
    if (!t) throw MissingAsset("picture \"" + fileName + "\" is missing or unreadable");
    return new Sprite(t->path, t->pixelSize, Rect(0, 0, t->pixelSize.width, t->pixelSize.height));
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(DrawList& out, const Affine& toScreen, float opacity) const {
    if (opacity <= 0.0f || textureSize_.width <= 0 || textureSize_.height <= 0) return;
    const Rect& r = textureRect_;
    // Pixels become fractions of the texture: 32 pixels at x 64 in a width of 256 start at 0.25
    // and span 0.125.
    Rect uv(r.origin.x / textureSize_.width, r.origin.y / textureSize_.height,
            r.size.width / textureSize_.width, r.size.height / textureSize_.height);
    // Mirrors the picture, not the quad: that cut-out now starts at 0.375 with width -0.125.
    if (flippedX_) uv = Rect(uv.getMaxX(), uv.origin.y, -uv.size.width, uv.size.height);
    const Color3B c = getColor();
    // A shade above 1 can pass 255, which a byte cannot hold: 200 * 1.5 is cut to 255.
    auto shaded = [this](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * shade_, 0.0f, 255.0f)); };
    const Size s = getContentSize();
    appendQuad(out, texturePath_, toScreen, Rect(0, 0, s.width, s.height), uv,
               Color4B(shaded(c.r), shaded(c.g), shaded(c.b), toAlpha(opacity)));
}

} // namespace engine
