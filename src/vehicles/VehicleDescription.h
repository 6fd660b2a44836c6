#pragma once
// A vehicle description read into element records. Vehicles compare and
// draw their shapes at two decimals, so every element number is rounded
// while reading; the header's width and height are kept as read.

#include <optional>
#include <string>

#include "level/ShapeDescription.h"

// What a description becomes: a vehicle part (head or trailer), whose body
// is its circles and rectangles named "vehicle", or a load, whose body is its
// rectangles named "load" and every circle. A body is built rectangles
// first, then circles, each in the order written.
enum class VehicleBody { Part, Load };

bool isBodyPiece(VehicleBody body, const SVGcircle& c);
bool isBodyPiece(VehicleBody body, const SVGrect& r);
b2CircleShape circleShape(const SVGcircle& c);
b2PolygonShape boxShape(const SVGrect& r);

// Nothing, with the reason in `error`, when the text is empty, a count runs
// past the fields, a number is out of range, a polygon has fewer than two
// points, or the physics could not build the body: a box without area, a
// circle without a size, or pieces so far from the body's origin that its
// rotational inertia is lost.
std::optional<ShapeDescription> readVehicleDescription(const std::string& text, VehicleBody body,
                                                       std::string& error);

// A circle id "load_" + digit names a load slot; only the one character
// after "load_" is the slot number. False for any other id.
bool readLoadSlotNumber(const std::string& id, int& slotNumber);
