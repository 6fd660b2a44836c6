/*
 * Maps a level number to the vehicles that level sends across and hands out references into that
 * table. The table is built on the first lookup and stays constant afterwards, so callers may keep
 * the references. A level without an entry gets one shared fallback row, which means a lookup has
 * no failure case; hasOwnScheduleRow tells the fallback from a real row.
 */
#include "VehicleSchedule.h"

#include <map>

namespace {

using VT = VehicleType;

const ScheduleRow kDefaultRow = {
    {VT::Truck, 45, 0.1f, 0, {6, 0}, 1, 1, 800, 0, true, {}, {}},
};

// The rows of levels 17 and 20 both copy this entry, so a change here alters both levels.
const VehicleEntry kTruckWithTrailer17 = {VT::Truck, 45, 0.1f, 0, {6, 0}, 0.8f, 0.6f, 1100, 0, true,
                                          {{1, 20, 0.1f}},
                                          {{0, 2, 10, 0.3f}, {1, 3, 10, 0.5f}}};

const std::map<int, ScheduleRow>& rows() {
    // Entries are filled by position, so adding or moving a field in VehicleEntry shifts the
    // values here. For level 5, 10 is the density, {18, 0} the cruise velocity and 500 the hitch
    // break force. Keep the sign of the x velocity in step with drivesRight: the flipped types
    // have a negative x and false. Start and finish markers are equal within each entry, but their
    // order is free, as level 45 lists marker 1 before marker 0. A level number listed twice would
    // keep just its first row, because std::map ignores later duplicates.
    static const std::map<int, ScheduleRow> table = {
        {2, {{VT::Truck, 45, 0.1f, 0, {6, 0}, 1, 1, 800, 0, true, {{1, 20, 0.1f}},
              {{0, 1, 10, 0.1f}, {1, 1, 10, 0.1f}}}}},
        {3, {{VT::Truck, 45, 0.1f, 0, {6, 0}, 1, 1, 800, 0, true, {}, {}}}},
        {4, {{VT::Truck, 45, 0.1f, 0, {6, 0}, 1, 1, 1100, 0, true, {{1, 20, 0.1f}}, {{0, 3, 10, 0.1f}, {1, 3, 10, 0.1f}}}}},
        {5, {{VT::Car, 10, 0.1f, 0, {18, 0}, 1, 1, 500, 0, true, {}, {}}}},
        {6, {{VT::Train, 28, 0.1f, 0, {6, 0}, 1, 1, 7000, 0, true, {{1, 5, 0.1f}}, {}}}},
        {8, {{VT::Truck, 45, 0.1f, 0, {6, 0}, 1.5f, 1, 1500, 0, true, {{1, 20, 0.1f}}, {{0, 1, 10, 0.1f}, {1, 2, 10, 0.3f}}}}},
        {9, {{VT::Truck, 45, 0.1f, 0, {6, 0}, 2, 1, 800, 0, true, {}, {}}}},
        {10, {{VT::Truck, 37, 0.1f, 0, {6, 0}, 1, 1, 800, 0, true, {}, {}}}},
        {11, {{VT::Truck, 35, 0.1f, 0, {6, 0}, 1, 1, 800, 0, true, {}, {}}}},
        {12, {{VT::Car, 20, 0.1f, 0, {10, 0}, 1.5f, 1, 600, 0, true, {}, {}}}},
        {13, {{VT::Train, 18, 0.1f, 0, {6, 0}, 1, 1, 7000, 0, true, {{1, 5, 0.1f}}, {}}}},
        {14, {{VT::Train, 15, 0.1f, 0, {6, 0}, 1, 1, 7000, 0, true, {{1, 5, 0.1f}}, {}}}},
        {15, {{VT::CarFlipped, 10, 0.1f, 0, {-16, 0}, 1, 1, 500, 0, false, {}, {}}}},
        {17, {kTruckWithTrailer17}},
        {18, {{VT::Truck, 45, 0.1f, 0, {6, 0}, 1, 1, 1500, 0, true, {{1, 20, 0.1f}}, {{0, 2, 10, 0.1f}, {1, 3, 10, 0.1f}}},
              {VT::Truck, 45, 0.1f, 1, {6, 0}, 1, 1, 1500, 1, true, {{1, 20, 0.1f}}, {{0, 2, 10, 0.1f}, {1, 3, 10, 0.1f}}},
              {VT::Truck, 45, 0.1f, 2, {6, 0}, 1, 1, 1500, 2, true, {{1, 20, 0.1f}}, {{0, 2, 10, 0.1f}, {1, 3, 10, 0.1f}}}}},
        {20, {kTruckWithTrailer17}},
        {22, {{VT::Truck, 15, 0.1f, 0, {6, 0}, 1, 1, 800, 0, true, {}, {}},
              {VT::TruckFlippedSlow, 15, 0.1f, 1, {-6, 0}, 1, 1, 800, 1, false, {}, {}},
              {VT::Truck, 15, 0.1f, 2, {6, 0}, 1, 1, 800, 2, true, {}, {}}}},
        {24, {{VT::Car, 10, 0.1f, 0, {12, 0}, 1, 1, 600, 0, true, {}, {}}}},
        {25, {{VT::Train, 18, 0.1f, 0, {6, 0}, 1, 1, 14000, 0, true,
               {{1, 15, 0.1f}, {2, 6, 0.1f}, {2, 6, 0.1f}, {2, 6, 0.1f}}, {}}}},
        {27, {{VT::Truck, 45, 0.1f, 0, {6, 0}, 1, 1, 800, 0, true, {}, {}}}},
        {30, {{VT::Car, 15, 0.1f, 0, {6, 0}, 1, 1, 600, 0, true, {}, {}},
              {VT::Truck, 25, 0.1f, 1, {6, 0}, 1, 1, 800, 1, true, {}, {}},
              {VT::Car, 15, 0.1f, 2, {6, 0}, 1, 1, 600, 2, true, {}, {}},
              {VT::Truck, 25, 0.1f, 3, {6, 0}, 1, 1, 800, 3, true, {}, {}}}},
        {31, {{VT::Truck, 35, 0.1f, 0, {6, 0}, 1.5f, 1, 1500, 0, true, {{1, 20, 0.1f}}, {{0, 3, 10, 0.1f}, {1, 2, 10, 0.3f}}}}},
        {32, {{VT::Truck, 25, 0.1f, 0, {6, 0}, 1, 1, 800, 0, true, {}, {}},
              {VT::Car, 15, 0.1f, 1, {6, 0}, 1, 1, 600, 1, true, {}, {}}}},
        {35, {{VT::Truck, 45, 0.1f, 0, {6, 0}, 1, 1, 1500, 0, true, {{1, 20, 0.1f}}, {{0, 3, 10, 0.1f}, {1, 3, 10, 0.3f}}},
              {VT::Truck, 20, 0.1f, 1, {6, 0}, 1, 1, 800, 1, true, {}, {}}}},
        {40, {{VT::Truck, 45, 0.1f, 0, {6, 0}, 1, 1, 1500, 0, true, {{1, 20, 0.1f}}, {{0, 3, 10, 0.1f}, {1, 3, 10, 0.3f}}},
              {VT::Truck, 45, 0.1f, 1, {6, 0}, 1, 1, 800, 1, true, {}, {}}}},
        {44, {{VT::Truck, 45, 0.1f, 0, {3, 0}, 1, 1, 30000, 0, true, {{1, 20, 0.1f}}, {{0, 2, 10, 0.1f}, {1, 3, 10, 0.1f}}}}},
        {45, {{VT::Car, 20, 0.1f, 1, {14, 0}, 1, 1, 600, 1, true, {}, {}},
              {VT::TruckFlipped, 15, 0.1f, 0, {-8, 0}, 1, 1, 800, 0, false, {}, {}}}},
        {46, {{VT::Car, 20, 0.1f, 0, {14, 0}, 1, 1, 600, 0, true, {}, {}},
              {VT::CarFlipped, 20, 0.1f, 1, {-14, 0}, 1, 1, 600, 1, false, {}, {}},
              {VT::Car, 20, 0.1f, 2, {14, 0}, 1, 1, 600, 2, true, {}, {}},
              {VT::CarFlipped, 20, 0.1f, 3, {-14, 0}, 1, 1, 600, 3, false, {}, {}}}},
    };
    return table;
}

} // namespace

const ScheduleRow& defaultScheduleRow() { return kDefaultRow; }

// True for levels 3 and 27 too, although their rows hold the same values as the default row.
bool hasOwnScheduleRow(int level) { return rows().count(level) > 0; }

// Takes any number: level 7 is not in the table and yields the default row, as do zero and
// negative levels.
const ScheduleRow& scheduleRow(int level) {
    auto it = rows().find(level);
    return it == rows().end() ? kDefaultRow : it->second;
}
