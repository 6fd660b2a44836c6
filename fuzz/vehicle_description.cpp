// A vehicle description, as a part and as a load: read or refused with a
// reason, and every body that reads is built in a real world, where the
// physics' own checks stop the program on anything the reader let through.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <box2d/box2d.h>

#include "vehicles/VehicleDescription.h"

namespace {

void build(const ShapeDescription& d, VehicleBody kind) {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    for (const SVGrect& r : d.rects) {
        if (!isBodyPiece(kind, r)) continue;
        const b2PolygonShape shape = boxShape(r);
        body->CreateFixture(&shape, 20.0f);
    }
    for (const SVGcircle& c : d.circles) {
        if (!isBodyPiece(kind, c)) continue;
        const b2CircleShape shape = circleShape(c);
        body->CreateFixture(&shape, 20.0f);
    }
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f, 8, 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (VehicleBody kind : {VehicleBody::Part, VehicleBody::Load}) {
        std::string error;
        const std::optional<ShapeDescription> d = readVehicleDescription(text, kind, error);
        if (!d) {
            if (error.empty()) std::abort();  // a refusal says why
            continue;
        }
        build(*d, kind);
    }
    return 0;
}
