#pragma once
// Which vehicles each level sends across, in the order the run checks them.

#include <vector>

#include <box2d/box2d.h>

#include "vehicles/VehicleType.h"

struct TrailerEntry {
    int number;
    float density;
    float restitution;
};

struct LoadEntry {
    int slot;
    int load;
    float density;
    float restitution;
};

struct VehicleEntry {
    VehicleType type;
    float density;
    float restitution;
    int startMarker;
    b2Vec2 cruiseVelocity;
    float minSpeed;
    float stallSpeed;
    float hitchBreakForce;
    int finishMarker;
    bool drivesRight;
    std::vector<TrailerEntry> trailers;
    std::vector<LoadEntry> loads;  // for the last trailer
};

using ScheduleRow = std::vector<VehicleEntry>;

// The row of a level (1-based); levels without one get the default row.
const ScheduleRow& scheduleRow(int level);
const ScheduleRow& defaultScheduleRow();
// True when the level has a row of its own.
bool hasOwnScheduleRow(int level);
