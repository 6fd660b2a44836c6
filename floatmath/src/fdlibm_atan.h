#pragma once

// The parts of fdlibm's float arc tangent that glibc and musl share: the
// argument reduction around atan(0.5), atan(1), atan(1.5) and atan(inf),
// and the final step of atan2 from the quadrant. Each library has its own
// polynomial and its own edges.
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business. Permission to
//   use, copy, modify, and distribute this software is freely granted,
//   provided that this notice is preserved.

#include <cmath>
#include <cstdint>

namespace floatmath::fdlibm {

constexpr float kAtanHi[] = {4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f, 1.5707962513e+00f};
constexpr float kAtanLo[] = {5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f, 7.5497894159e-08f};

// For 0.4375 <= |x| < 2^26 (ix is |x|'s bits): the reduced argument, and in
// id which of the four points it is taken from.
inline float reduceAtan(float x, uint32_t ix, int& id) {
    x = std::fabs(x);
    if (ix < 0x3f980000) {  // |x| < 1.1875
        if (ix < 0x3f300000) {  // 7/16 <= |x| < 11/16
            id = 0;
            return (2.0f * x - 1.0f) / (2.0f + x);
        }
        id = 1;
        return (x - 1.0f) / (x + 1.0f);
    }
    if (ix < 0x401c0000) {  // |x| < 2.4375
        id = 2;
        return (x - 1.5f) / (1.0f + 1.5f * x);
    }
    id = 3;
    return -1.0f / x;
}

// atan2(y, x) from z = atan(|y / x|) and m = 2 * sign(x) + sign(y).
inline float atan2FromQuadrant(float z, unsigned m) {
    constexpr float pi = 3.1415927410e+00f;
    constexpr float pi_lo = -8.7422776573e-08f;
    switch (m) {
    case 0: return z;
    case 1: return -z;
    case 2: return pi - (z - pi_lo);
    default: return (z - pi_lo) - pi;
    }
}

} // namespace floatmath::fdlibm
