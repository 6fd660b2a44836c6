/*
 * Turns description text into checked element records, and single records into Box2D shapes.
 * readVehicleDescription parses the text, rounds the elements and then runs bodyIsBuildable, so
 * the check sees the sizes that will really be built. That check and the code that attaches
 * fixtures share isBodyPiece, circleShape and boxShape, and must go on sharing them, or a body
 * could pass here and differ when built.
 */
#include "vehicles/VehicleDescription.h"

#include <cmath>

#include "physics/MassCheck.h"
#include "vehicles/Vehicle.h"

bool isBodyPiece(VehicleBody body, const SVGcircle& c) { return body == VehicleBody::Load || c.id == "vehicle"; }

bool isBodyPiece(VehicleBody body, const SVGrect& r) {
    return r.id == (body == VehicleBody::Load ? "load" : "vehicle");
}

b2CircleShape circleShape(const SVGcircle& c) {
    b2CircleShape circle;
    circle.m_radius = c.r;
    circle.m_p.Set(c.x, c.y);
    return circle;
}

b2PolygonShape boxShape(const SVGrect& r) {
    b2PolygonShape box;
    // SetAsBox wants half extents, so a 3 x 1 rectangle passes 1.5 and 0.5; x and y are the box's
    // centre, not a corner.
    box.SetAsBox(r.width / 2.0f, r.height / 2.0f, b2Vec2(r.x, r.y), r.angle);
    return box;
}

namespace {

// The physics aborts on boxes without area, and a wheel needs a size.
bool bodyIsBuildable(const ShapeDescription& d, VehicleBody body, std::string& error) {
    std::vector<b2CircleShape> circles;
    std::vector<b2PolygonShape> boxes;
    for (const SVGcircle& c : d.circles) {
        if (!isBodyPiece(body, c)) continue;
        // Written as a negation so that NaN is refused too. Rounding came earlier, so a radius of
        // 0.004 arrives here as 0 and fails.
        if (!(c.r > 0.0f)) {
            error = "circle \"" + c.id + "\" has no size";
            return false;
        }
        circles.push_back(circleShape(c));
    }
    for (const SVGrect& r : d.rects) {
        if (!isBodyPiece(body, r)) continue;
        if (!(r.width > 0.0f && r.height > 0.0f)) {
            error = "rectangle \"" + r.id + "\" has no area";
            return false;
        }
        boxes.push_back(boxShape(r));
    }
    // In the order the body is built.
    std::vector<const b2Shape*> shapes;
    // Pointers are taken only now that both vectors are full, since a later push_back could move
    // the shapes they point to.
    for (const b2PolygonShape& b : boxes) shapes.push_back(&b);
    for (const b2CircleShape& c : circles) shapes.push_back(&c);
    if (!keepsRotationalInertia(shapes)) {
        error = "the pieces lie too far from the body's origin to turn";
        return false;
    }
    return true;
}

} // namespace

std::optional<ShapeDescription> readVehicleDescription(const std::string& text, VehicleBody body,
                                                       std::string& error) {
    std::optional<ShapeDescription> d = parseShapeDescription(text, error);
    if (!d) return std::nullopt;
    for (SVGcircle& c : d->circles) {
        c.x = Vehicle::twoDecimal(c.x);
        c.y = Vehicle::twoDecimal(c.y);
        c.r = Vehicle::twoDecimal(c.r);
    }
    for (SVGrect& r : d->rects) {
        r.x = Vehicle::twoDecimal(r.x);
        r.y = Vehicle::twoDecimal(r.y);
        r.width = Vehicle::twoDecimal(r.width);
        r.height = Vehicle::twoDecimal(r.height);
        r.angle = Vehicle::twoDecimal(r.angle);
    }
    for (SVGpoly& p : d->polys) {
        if (p.points.size() < 2) {
            error = "polygon \"" + p.id + "\" has fewer than two points";
            return std::nullopt;
        }
        for (b2Vec2& v : p.points) v.Set(Vehicle::twoDecimal(v.x), Vehicle::twoDecimal(v.y));
    }
    if (!bodyIsBuildable(*d, body, error)) return std::nullopt;
    return d;
}

bool readLoadSlotNumber(const std::string& id, int& slotNumber) {
    // The length test comes first so that id[5] exists. "load_3" gives 3, "load_12" gives 1, and
    // "load_" is refused.
    if (id.size() < 6 || id.compare(0, 5, "load_") != 0 || id[5] < '0' || id[5] > '9') return false;
    slotNumber = id[5] - '0';
    return true;
}
