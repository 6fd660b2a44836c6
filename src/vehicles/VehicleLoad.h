#pragma once
// One load slot of a vehicle part and, once filled, the load riding in it.

#include <box2d/box2d.h>

namespace engine {
class Sprite;
}

class VehicleLoad {
public:
    b2Body* body = nullptr;  // none until the slot is filled
    float height = 0.0f;
    int slotNumber = 0;
    bool loaded = false;
    b2Vec2 slotPosition{0.0f, 0.0f};  // in part coordinates; the load's origin sits here
    engine::Sprite* sprite = nullptr;
    float width = 0.0f;
};
