#pragma once
// Who touches whom, for the whole world. Categories and masks are bit sets;
// two fixtures with the same negative group never touch, with the same
// positive group always touch, otherwise each category must be in the
// other's mask.
//
//   anchors touch nothing;
//   beams never touch other beams (same negative group);
//   wood and steel beams touch only the ground, so vehicles pass through them;
//   vehicles ride on decks, ground roads and the terrain.

#include <cstdint>

#include <box2d/box2d.h>

struct CollisionFilter {
    uint16_t category;
    uint16_t mask;
    int16_t group;

    b2Filter toB2() const {
        b2Filter f;
        f.categoryBits = category;
        f.maskBits = mask;
        f.groupIndex = group;
        return f;
    }
};

namespace collision {

constexpr uint16_t kGroundCategory = 0x0001;
constexpr uint16_t kBeamCategory = 0x0002;     // wood and steel
constexpr uint16_t kDeckCategory = 0x0004;     // road and rail decks
constexpr uint16_t kVehicleCategory = 0x0008;  // heads and trailers
constexpr uint16_t kLoadCategory = 0x0009;

constexpr CollisionFilter kAnchor{kGroundCategory, 0x0000, 1};
constexpr CollisionFilter kGroundSegment{kGroundCategory, 0x000F, 1};
constexpr CollisionFilter kGroundRoad{kGroundCategory, 0xFFFF, -2};  // GroundRoad and GroundRail
constexpr CollisionFilter kBeam{kBeamCategory, 0x0009, -1};          // WoodBeam and SteelBeam
constexpr CollisionFilter kDeck{kDeckCategory, 0x0009, -1};          // RoadBeam and RailBeam
constexpr CollisionFilter kVehiclePart{kVehicleCategory, 0x000D, 8};
constexpr CollisionFilter kVehicleLoad{kLoadCategory, 0x000D, 9};

// What a fixture carries before its filter is replaced.
constexpr CollisionFilter kDefault{0x0001, 0xFFFF, 0};

inline void apply(b2Fixture* fixture, const CollisionFilter& filter) {
    fixture->SetFilterData(filter.toB2());
}

} // namespace collision
