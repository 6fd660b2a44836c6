#pragma once
// What gave way in a run, as the checks saw it at that moment: the first pin,
// the first hitch, and the vehicle that fell. The result panel, the marker
// and the simulator's report all read these records.

#include <string>

#include <box2d/box2d.h>

#include "physics/ObjectType.h"

// A moment of a run: physics steps since play, this one included, and the
// simulated seconds they make.
struct RunMoment {
    long step = 0;
    double seconds = 0.0;
};

struct PinBreak {
    bool happened = false;
    ObjectType sideA = WoodObject;
    ObjectType sideB = WoodObject;
    b2Vec2 point{0.0f, 0.0f};    // the grid point the pin was made at
    b2Vec2 brokeAt{0.0f, 0.0f};  // where the pin was when it broke
    RunMoment when;
    float force = 0.0f;
    float limit = 0.0f;
    // Pulled apart rather than overloaded: how far, against the limit.
    bool pulledApart = false;
    float stretch = 0.0f;
    float stretchLimit = 0.0f;
};

// A hitch between two parts of a vehicle that was pulled too hard.
struct HitchBreak {
    bool happened = false;
    b2Vec2 at{0.0f, 0.0f};
    RunMoment when;
    float force = 0.0f;
    float limit = 0.0f;
};

// A vehicle part or load that went below the bottom before the finish.
struct VehicleFall {
    bool happened = false;
    b2Vec2 at{0.0f, 0.0f};  // the head of the vehicle when the run was lost
    RunMoment when;
};

// Stable English names of the pin sides ("wood", "anchor", ...), as the
// simulator reports them.
const char* materialName(ObjectType t);
// "wood-wood", "anchor-steel": the pin's kind in the simulator's report.
std::string pinKindName(const PinBreak& b);
