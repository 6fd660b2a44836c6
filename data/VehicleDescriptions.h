#pragma once
// The built-in shapes of every vehicle head, trailer and load, as
// comma-separated descriptions. Unknown names give the empty text.

#include <string>

// Head by the numeric value of its vehicle type.
const std::string& headDescriptionText(int vehicleType);
// Trailer or wagon by key, e.g. "thc_ps1.svg".
const std::string& trailerDescriptionText(const std::string& key);
// Load by key, e.g. "thc_ls3.svg".
const std::string& loadDescriptionText(const std::string& key);
