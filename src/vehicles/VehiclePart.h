#pragma once
// One rigid part of a vehicle: the head or a trailer.

#include <vector>

#include <box2d/box2d.h>

#include "vehicles/VehicleLoad.h"

namespace engine {
class Sprite;
}

class VehiclePart {
public:
    b2Body* body = nullptr;  // none when the part's shape could not be built
    float height = 0.0f;
    float width = 0.0f;
    std::vector<VehicleLoad*> loadSlots;  // owned, in description order
    b2Vec2 startPosition{0.0f, 0.0f};
    engine::Sprite* sprite = nullptr;
    // Hitch points in part coordinates; (0, 0) means the part has none.
    b2Vec2 anchorFront{0.0f, 0.0f};
    b2Vec2 anchorRear{0.0f, 0.0f};
};
