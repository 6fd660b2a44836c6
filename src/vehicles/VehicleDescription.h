#pragma once
// A vehicle description read into element records. Vehicles compare and
// draw their shapes at two decimals, so every element number is rounded
// while reading; the header's width and height are kept as read.

#include <optional>
#include <string>

#include "level/ShapeDescription.h"

// Nothing, with the reason in `error`, when the text is empty, a count runs
// past the fields, a number is out of range or a polygon has fewer than
// two points.
std::optional<ShapeDescription> readVehicleDescription(const std::string& text, std::string& error);

// A circle id "load_" + digit names a load slot; only the one character
// after "load_" is the slot number. False for any other id.
bool readLoadSlotNumber(const std::string& id, int& slotNumber);
