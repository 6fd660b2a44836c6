/*
 * Keeps vehicle, trailer and load descriptions as comma-separated texts and hands them out by
 * number or by key. Heads are chosen by a switch on the vehicle type, trailers and loads by a map
 * search in lookUp. All three functions return references to constants in this file, so nothing is
 * copied, and an unknown type or key gives the shared empty string.
 */
#include "VehicleDescriptions.h"

#include <map>

namespace {

// A named constant and not a temporary, because the functions below return it by reference.
const std::string kEmpty;

// Adjacent literals are joined with nothing between them, so the comma at the end of a piece has
// to stay, or two fields would run together. In the texts here, the third field equals the number
// of named entries with three numbers that follow it, and the next count does the same for entries
// with five numbers; adding an entry means raising its count.
const std::string kCar =
    "3.66,1.83,4,vehicle,1.5123991,0.8938428,0.503183,vehicle,3.2389402,0.41300786,0.413,"
    "vehicle,0.67935467,0.41300786,0.413,anchor_rear,0.14535645,0.62760746,0.1,1,vehicle,"
    "1.8203129,0.67570317,3.3046875,0.640625,-0.0,1,exhaust,2,0.0045,0.42382813,0.405,0.42382813";

const std::string kCarFlipped =
    "3.66,1.83,4,vehicle,2.1616178,0.8938428,0.503183,vehicle,2.9842534,0.41300786,0.413,"
    "vehicle,0.42466712,0.41300786,0.413,anchor_rear,3.5195708,0.62760746,0.1,1,vehicle,"
    "1.8203129,0.67570317,3.3046875,0.640625,-0.0,1,exhaust,2,3.262312,0.42382813,3.662812,"
    "0.42382813";

const std::string kTruck =
    "4.0,2.0,3,vehicle,0.56,0.45,0.45,vehicle,3.57,0.41,0.41,anchor_rear,0.14,0.70,0.1,2,"
    "vehicle,2.11,0.73,3.086,1.03,-0.0,vehicle,1.63,1.47,1.13,0.47,-0.0,1,exhaust,2,0.0,0.5,"
    "0.2,0.5";

const std::string kTruckFlipped =
    "4.0,2.0,3,vehicle,0.45895028,0.41345215,0.4135,vehicle,3.277344,0.41345215,0.4135,"
    "anchor_rear,3.817263,0.58654785,0.1,3,vehicle,2.0039063,0.7792969,3.640625,0.89453125,"
    "-0.0,vehicle,2.6347656,1.4355469,2.0351563,0.48828125,-0.0,vehicle,2.0097656,1.7460938,"
    "0.18359375,0.171875,-0.0,1,exhaust,2,3.40625,0.43676758,4.0,0.34191895";

const std::string kTrain =
    "8.0,4.0,8,anchor_rear,0.09112072,0.4189453,0.1,vehicle,7.2378025,0.97229004,0.7559061,"
    "vehicle,6.148327,2.758789,0.5769654,vehicle,3.7591567,2.7471924,0.40841255,vehicle,"
    "1.3997087,0.83251953,0.83250004,vehicle,3.6926775,0.83251953,0.83250004,vehicle,5.512989,"
    "0.45751953,0.4575,vehicle,6.8989263,0.45751953,0.4575,1,vehicle,3.6013446,1.5543213,"
    "6.968313,2.5064888,-0.0,1,exhaust,2,6.148327,3.3187256,6.148327,2.3217773";

// Keys are matched exactly, with case and the .svg ending included.
const std::map<std::string, std::string> kTrailers = {
    {"thc_ps1.svg",
     "2.34,1.17,4,vehicle,0.62,0.30,0.30,anchor_front,2.30,0.66,0.1,load_0,0.35,0.67,0.05,"
     "load_1,0.35,0.99,0.05,3,vehicle,1.30,0.58,2.10,0.0625,0.07,vehicle,0.173,0.72,0.17,0.49,"
     "0.07,vehicle,1.49,0.83,0.47,0.074,1.65,0"},
    {"t_ps1.svg",
     "5.62,2.81,5,anchor_rear,0.0,0.82,0.1,anchor_front,5.62,0.42,0.1,vehicle,1.45,0.53,0.533,"
     "vehicle,2.90,0.53,0.533,vehicle,4.40,0.53,0.533,1,vehicle,2.90,1.27,5.0,2.12,-0.0,0"},
    {"t_ps2.svg",
     "14.97,3.74,7,anchor_rear,0.0,0.816,0.1,anchor_front,14.96,0.81,0.1,vehicle,7.47,1.39,1.33,"
     "vehicle,1.63,0.44,0.445,vehicle,3.54,0.44,0.445,vehicle,13.33,0.44,0.445,vehicle,11.42,"
     "0.44,0.445,1,vehicle,7.48,1.69,14.15,2.07,-0.0,0"},
};

const std::string kSmallLoad = "1.0,0.5,0,1,load,0.5,0.15,1.0,0.3,-0.0,0";
// Differs from kSmallLoad in two fields only: 0.25 for 0.15 and 0.5 for 0.3.
const std::string kTallLoad = "1.0,0.5,0,1,load,0.5,0.25,1.0,0.5,-0.0,0";

// The map copies these strings while it is being built, so kSmallLoad and kTallLoad have to be
// defined above it.
const std::map<std::string, std::string> kLoads = {
    {"thc_ls1.svg", kSmallLoad},
    {"thc_ls2.svg", kSmallLoad},
    {"thc_ls3.svg", kTallLoad},
};

const std::string& lookUp(const std::map<std::string, std::string>& table, const std::string& key) {
    auto it = table.find(key);
    // Both branches are const std::string objects that live as long as the program, so the result
    // refers to one of them and not to a temporary.
    return it == table.end() ? kEmpty : it->second;
}

} // namespace

const std::string& headDescriptionText(int vehicleType) {
    // Type 3 has no case and gets the empty text, like any number outside 0 to 6. Types 4 and 6
    // return the very same string, so an edit to kTruckFlipped changes both.
    switch (vehicleType) {
    case 0: return kCar;
    case 1: return kCarFlipped;
    case 2: return kTruck;
    case 4: return kTruckFlipped;  // the slow mirrored truck shares the shape
    case 5: return kTrain;
    case 6: return kTruckFlipped;
    default: return kEmpty;
    }
}

const std::string& trailerDescriptionText(const std::string& key) { return lookUp(kTrailers, key); }

const std::string& loadDescriptionText(const std::string& key) { return lookUp(kLoads, key); }
