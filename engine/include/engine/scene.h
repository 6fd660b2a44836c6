#pragma once
// Scenes and layers. A scene is the root of what the director shows; layers
// fill the visible size; a colour layer also paints itself.

#include "engine/node.h"

namespace engine {

class Scene : public Node {
public:
    Scene();
    static Scene* create() { return new Scene(); }
};

class Layer : public Node {
public:
    Layer();
    static Layer* create() { return new Layer(); }
};

class LayerColor : public Layer {
public:
    explicit LayerColor(const Color4B& color);
    LayerColor(const Color4B& color, float width, float height);
    static LayerColor* create(const Color4B& color) { return new LayerColor(color); }
    static LayerColor* create(const Color4B& color, float width, float height) {
        return new LayerColor(color, width, height);
    }

protected:
    void draw(DrawList& out, const Affine& toScreen, float opacity) const override;
};

} // namespace engine
