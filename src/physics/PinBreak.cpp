/*
 * Spells a pin's two sides with fixed words and joins them in record order; a value outside the
 * enum comes out as "unknown".
 */
#include "physics/PinBreak.h"

const char* materialName(ObjectType t) {
    switch (t) {
    case WoodObject: return "wood";
    case SteelObject: return "steel";
    case RoadObject: return "road";
    case RailObject: return "rail";
    case ReservedObject: return "reserved";
    case AnchorObject: return "anchor";
    case GroundObject: return "ground";
    }
    return "unknown";
}

std::string pinKindName(const PinBreak& b) {
    return std::string(materialName(b.sideA)) + "-" + materialName(b.sideB);
}
