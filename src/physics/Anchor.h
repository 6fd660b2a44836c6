#pragma once
// A fixed point beams are pinned to. Its body exists only so pins have
// something to attach to: it touches nothing.

#include <box2d/box2d.h>

namespace engine { class Sprite; }

class Anchor {
public:
    // Rounds the point to whole numbers. Creates no body.
    Anchor(b2Vec2 point, double diameter);

    // Creates the body and the blinking marker; the caller adds `sprite`
    // to the camera layer.
    void addToWorld(b2World* world);
    // Destroys the body; the caller detaches the sprite.
    void removeFromWorld(b2World* world);

    double diameter;
    b2Body* body = nullptr;
    b2Vec2 position;
    engine::Sprite* sprite = nullptr;
};
