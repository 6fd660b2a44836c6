#pragma once
// The two roundings every length, angle and coordinate of the game goes
// through. Both round half away from zero.

#include <cmath>

// To two decimals: the product by 100 is taken in single precision, the rest
// in double, so results match the saved and compared values bit for bit.
inline float roundToTwoDecimals(float x) {
    const float scaled = x * 100.0f;
    return static_cast<float>(std::round(static_cast<double>(scaled)) / 100.0);
}

// To a whole number (grid points and anchors).
inline float roundToWhole(float x) {
    return static_cast<float>(std::round(static_cast<double>(x)));
}
