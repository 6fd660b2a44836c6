/*
 * Gives scenes and layers the director's visible size with their anchor at the origin, and draws a
 * colour layer as one rectangle in its own colour and the opacity passed in.
 */
#include "engine/scene.h"

#include "draw_geometry.h"
#include "engine/director.h"

namespace engine {

Scene::Scene() {
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().getVisibleSize());
}

Layer::Layer() {
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().getVisibleSize());
}

LayerColor::LayerColor(const Color4B& color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setCascadeOpacityEnabled(false);
}

LayerColor::LayerColor(const Color4B& color, float width, float height) : LayerColor(color) {
    // The constructor called first has set the full visible size, so this must come after it.
    setContentSize({width, height});
}

void LayerColor::draw(DrawList& out, const Affine& toScreen, float opacity) const {
    if (opacity <= 0.0f) return;
    const Color3B c = getColor();
    const Size s = getContentSize();
    appendQuad(out, "", toScreen, Rect(0, 0, s.width, s.height), Rect(),
               Color4B(c.r, c.g, c.b, toAlpha(opacity)));
}

} // namespace engine
