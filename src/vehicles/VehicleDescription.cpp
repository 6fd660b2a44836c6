#include "vehicles/VehicleDescription.h"

#include <cmath>

#include "vehicles/Vehicle.h"

std::optional<ShapeDescription> readVehicleDescription(const std::string& text, std::string& error) {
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
    return d;
}

bool readLoadSlotNumber(const std::string& id, int& slotNumber) {
    if (id.size() < 6 || id.compare(0, 5, "load_") != 0 || id[5] < '0' || id[5] > '9') return false;
    slotNumber = id[5] - '0';
    return true;
}
