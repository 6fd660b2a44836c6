#pragma once
// Material classes for the strength of a pin.

enum ObjectType : int {
    WoodObject = 0,
    SteelObject = 1,
    RoadObject = 2,
    RailObject = 3,
    ReservedObject = 4,
    AnchorObject = 5,
    GroundObject = 6,
};
