#pragma once
// The lost panel's lines on what gave way, in the player's language: the
// first pin, the first hitch, the vehicle that fell; a line for each that
// happened, in that order.

#include <string>
#include <utility>
#include <vector>

#include "physics/PinBreak.h"

// `text` with every "{name}" replaced by its value.
std::string fillText(std::string text, const std::vector<std::pair<std::string, std::string>>& values);

std::vector<std::string> breakReportLines(const PinBreak& pin, const HitchBreak& hitch, const VehicleFall& fall);
