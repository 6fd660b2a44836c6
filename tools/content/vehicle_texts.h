// The vehicle descriptions the pictures are drawn from.
#pragma once

#include <string>

namespace content {

enum class VehicleText { Car, CarFlipped, Truck, TruckFlipped, Train, TruckTrailer, Wagon1, Wagon2, Load1, Load2, Load3 };

std::string vehicleText(VehicleText which);

}  // namespace content
