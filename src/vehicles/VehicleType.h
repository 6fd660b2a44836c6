#pragma once
// Kinds of vehicle head. The values are those the level tables use; 3, 7 and
// 8 name nothing.

enum class VehicleType : int {
    Car = 0,
    CarFlipped = 1,
    Truck = 2,
    TruckFlippedSlow = 4,
    Train = 5,
    TruckFlipped = 6,
    Trailer = 9,  // selects the trailer shapes, never a head
};
