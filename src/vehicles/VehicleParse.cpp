// Vehicle descriptions: choosing the text, reading it and turning it into
// a body with fixtures, hitch points and load slots.

#include "VehicleDescriptions.h"
#include "physics/CollisionFilter.h"
#include "physics/Rounding.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDescription.h"

namespace {

// The body starts at the world origin; a trailer is moved by parseSVG, and heads and loads by
// resetToStart.
b2Body* createPartBody(b2World* world) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 0.0f);
    def.angle = 0.0f;
    return world->CreateBody(&def);
}

// CreateFixture copies the shape, so the callers may pass a temporary one. It also updates the
// body's mass from the density.
void attach(b2Body* body, const b2Shape& shape, float density, float restitution,
            const b2Filter& filter) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density;
    def.friction = 0.0f;
    def.restitution = restitution;
    def.filter = filter;
    body->CreateFixture(&def);
}

void attachBox(b2Body* body, const SVGrect& r, float density, float restitution,
               const b2Filter& filter) {
    attach(body, boxShape(r), density, restitution, filter);
}

void attachCircle(b2Body* body, const SVGcircle& c, float density, float restitution,
                  const b2Filter& filter) {
    attach(body, circleShape(c), density, restitution, filter);
}

} // namespace

std::string Vehicle::getVehicle(VehicleType t) { return headDescriptionText(static_cast<int>(t)); }

std::string Vehicle::getPartVehicle(const std::string& key) { return trailerDescriptionText(key); }

std::string Vehicle::getLoadVehicle(const std::string& key) { return loadDescriptionText(key); }

void Vehicle::split(const std::string& text, char separator, std::vector<std::string>& out) {
    // The output is cleared before the text is read, so the text must not be an element of it.
    // Empty fields are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty
    // field.
    out.clear();
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> Vehicle::split(const std::string& text, char separator) {
    std::vector<std::string> out;
    split(text, separator, out);
    return out;
}

float Vehicle::twoDecimal(float x) { return roundToTwoDecimals(x); }

// Fills a record that addPartVehicle or the constructor has already put in the list. False does
// not always mean that no body exists: a trailer lacking a hitch point is built first and refused
// at the end.
bool Vehicle::parseSVG(VehicleType partType, const std::string& key, int index, b2Vec2 position,
                       float density, float restitution) {
    if (!world || index < 0 || static_cast<size_t>(index) >= parts.size()) return false;
    VehiclePart* part = parts[index];
    if (part->body) return false;  // already built

    const std::string text = partType == VehicleType::Trailer ? getPartVehicle(key) : getVehicle(partType);
    std::string error;
    // The whole text is read and checked before anything is created, so a bad description leaves
    // the record and the world as they were.
    const std::optional<ShapeDescription> read = readVehicleDescription(text, VehicleBody::Part, error);
    if (!read) return false;
    const ShapeDescription& d = *read;

    part->width = d.width;
    part->height = d.height;
    part->body = createPartBody(world);

    const b2Filter filter = collision::kVehiclePart.toB2();
    // Rectangles go before circles to match the order in which bodyIsBuildable tested the pieces.
    for (const SVGrect& r : d.rects)
        if (isBodyPiece(VehicleBody::Part, r)) attachBox(part->body, r, density, restitution, filter);
    for (const SVGcircle& c : d.circles) {
        if (isBodyPiece(VehicleBody::Part, c)) {
            attachCircle(part->body, c, density, restitution, filter);
        } else if (c.id == "anchor_rear") {
            part->anchorRear.Set(c.x, c.y);
        } else if (c.id == "anchor_front") {
            part->anchorFront.Set(c.x, c.y);
        } else if (int number = 0; readLoadSlotNumber(c.id, number)) {
            // Slots are appended as they come, repeated numbers included; addPartLoad settles
            // which of them is used. A circle with any other id is ignored.
            auto* slot = new VehicleLoad();
            slot->slotNumber = number;
            slot->slotPosition.Set(c.x, c.y);
            part->loadSlots.push_back(slot);
        }
    }

    // The body origin is the part's left edge. Driving right, that edge is the rear end and goes
    // on the marker; driving left, the rear is the right edge, so a head 4 wide with its marker at
    // x = 20 starts at x = 16.
    if (index == 0) {
        // The start marker is the head's rear end whichever way it drives.
        part->startPosition = movesRight ? position : b2Vec2(position.x - part->width, position.y);
        return true;
    }

    // The trailer's front hitch sits under the previous part's rear hitch.
    const VehiclePart* previous = parts[index - 1];
    // With the previous part at x = 10, its rear hitch at 0.2 and this front hitch at 3.8, the
    // trailer starts at 6.4, and both hitch points meet at 10.2. The height is simply taken over
    // from the previous part.
    part->startPosition.Set(previous->startPosition.x + previous->anchorRear.x - part->anchorFront.x,
                            previous->startPosition.y);
    part->body->SetTransform(part->startPosition, 0.0f);
    const b2Vec2 none(0.0f, 0.0f);
    // An anchor the description does not name keeps its (0, 0) default, so the exact comparison
    // finds it.
    return !(previous->anchorRear == none || part->anchorFront == none);
}

// The slot's body pointer is overwritten here, so the caller must have destroyed an earlier body.
// Making the picture and marking the slot loaded are left to addPartLoad.
bool Vehicle::parseLoadSVG(const std::string& key, int slotIndex, float density, float restitution) {
    if (!world || parts.empty()) return false;
    std::vector<VehicleLoad*>& slots = parts.back()->loadSlots;
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= slots.size()) return false;
    VehicleLoad* load = slots[slotIndex];

    std::string error;
    const std::optional<ShapeDescription> read =
        readVehicleDescription(getLoadVehicle(key), VehicleBody::Load, error);
    if (!read) return false;
    const ShapeDescription& d = *read;

    load->width = d.width;
    load->height = d.height;
    load->body = createPartBody(world);

    const b2Filter filter = collision::kVehicleLoad.toB2();
    for (const SVGrect& r : d.rects)
        if (isBodyPiece(VehicleBody::Load, r)) attachBox(load->body, r, density, restitution, filter);
    for (const SVGcircle& c : d.circles)
        if (isBodyPiece(VehicleBody::Load, c)) attachCircle(load->body, c, density, restitution, filter);
    return true;
}
