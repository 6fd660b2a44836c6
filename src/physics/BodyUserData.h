#pragma once
// Every body's user data is its picture, so the run can move pictures with
// their bodies.

#include <cstdint>

#include <box2d/box2d.h>

#include "engine/sprite.h"

inline void setBodySprite(b2Body* body, engine::Sprite* sprite) {
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(sprite);
}

inline engine::Sprite* bodySprite(b2Body* body) {
    return reinterpret_cast<engine::Sprite*>(body->GetUserData().pointer);
}

// Scales a picture to cover width x height points, each axis on its own.
inline void scaleSpriteTo(engine::Sprite* sprite, float width, float height) {
    const engine::Size& content = sprite->getContentSize();
    sprite->setScaleX(width / content.width);
    sprite->setScaleY(height / content.height);
}

// Sprite rotations are clockwise in degrees; body angles counter-clockwise radians.
inline float spriteRotationFor(float bodyAngle) { return -(bodyAngle * 57.29578f); }
