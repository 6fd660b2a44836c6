#pragma once
// Beam kinds. Stored as an int in saves and tables, so the values are fixed.

enum ConnType : int {
    WoodBeam = 0,
    SteelBeam = 1,
    RailBeam = 2,
    RoadBeam = 3,
    ReservedConn = 4,  // never created; has no body or picture
    GroundRoad = 5,
    GroundRail = 6,
};
