// The float sine, cosine and arc tangent as musl (the browser's C library)
// computes them, for the margin check: a reference bridge must also win
// with these. They are FreeBSD's msun kernels: sine and cosine reduced by
// multiples of pi/2 in double with short polynomials, the arc tangent with
// a five-term polynomial in float.
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business. Permission to
//   use, copy, modify, and distribute this software is freely granted,
//   provided that this notice is preserved.
//   Conversion to float by Ian Lance Taylor, Cygnus Support; optimized by
//   Bruce D. Evans.
// Beyond 2^28 * pi/2 (no body of the game turns that far) these give the
// game's own sine and cosine instead of musl's long reduction.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "bits.h"
#include "fdlibm_atan.h"
#include "floatmath/floatmath.h"

namespace floatmath::musl {
namespace {

float sinKernel(double x) {  // |x| <= pi/4
    constexpr double S1 = -0x15555554cbac77.0p-55, S2 = 0x111110896efbb2.0p-59, S3 = -0x1a00f9e2cae774.0p-65,
                     S4 = 0x16cd878c3b46a7.0p-71;
    const double z = x * x;
    const double w = z * z;
    const double r = S3 + z * S4;
    const double s = z * x;
    return static_cast<float>((x + s * (S1 + z * S2)) + s * w * r);
}

float cosKernel(double x) {  // |x| <= pi/4
    constexpr double C0 = -0x1ffffffd0c5e81.0p-54, C1 = 0x155553e1053a42.0p-57, C2 = -0x16c087e80f1e27.0p-62,
                     C3 = 0x199342e0ee5069.0p-68;
    const double z = x * x;
    const double w = z * z;
    const double r = C2 + z * C3;
    return static_cast<float>(((1.0 + z * C0) + w * C1) + (w * z) * r);
}

// x minus the nearest multiple n of pi/2, in y; false when x is too large.
bool reduce(float x, double& y, int& n) {
    constexpr double toint = 1.5 / DBL_EPSILON;
    constexpr double pio4 = 0x1.921fb6p-1;
    constexpr double invpio2 = 6.36619772367581382433e-01;
    constexpr double pio2_1 = 1.57079631090164184570e+00;  // the first 25 bits of pi/2
    constexpr double pio2_1t = 1.58932547735281966916e-08;  // pi/2 - pio2_1
    const uint32_t ix = bitsAs<uint32_t>(x) & 0x7fffffff;
    if (ix < 0x4dc90fdb) {  // |x| ~< 2^28 * pi/2
        double fn = static_cast<double>(x) * invpio2 + toint - toint;  // rint

        n = static_cast<int32_t>(fn);
        y = x - fn * pio2_1 - fn * pio2_1t;
        if (y < -pio4) {
            n--;
            fn--;
            y = x - fn * pio2_1 - fn * pio2_1t;
        } else if (y > pio4) {
            n++;
            fn++;
            y = x - fn * pio2_1 - fn * pio2_1t;
        }
        return true;
    }
    return false;
}

constexpr double k1pio2 = 1 * M_PI_2, k2pio2 = 2 * M_PI_2, k3pio2 = 3 * M_PI_2, k4pio2 = 4 * M_PI_2;

float atan(float x) {
    using fdlibm::kAtanHi;
    using fdlibm::kAtanLo;
    constexpr float aT[] = {3.3333328366e-01f, -1.9999158382e-01f, 1.4253635705e-01f, -1.0648017377e-01f,
                            6.1687607318e-02f};
    uint32_t ix = bitsAs<uint32_t>(x);
    const uint32_t sign = ix >> 31;
    ix &= 0x7fffffff;
    int id;
    if (ix >= 0x4c800000) {  // |x| >= 2^26
        if (std::isnan(x)) return x;
        const float z = kAtanHi[3] + 0x1p-120f;
        return sign ? -z : z;
    }
    if (ix < 0x3ee00000) {  // |x| < 0.4375
        if (ix < 0x39800000) return x;  // |x| < 2^-12
        id = -1;
    } else {
        x = fdlibm::reduceAtan(x, ix, id);
    }
    const float z = x * x;
    const float w = z * z;
    const float s1 = z * (aT[0] + w * (aT[2] + w * aT[4]));
    const float s2 = w * (aT[1] + w * aT[3]);
    if (id < 0) return x - x * (s1 + s2);
    const float r = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
    return sign ? -r : r;
}

} // namespace

float sin(float x) {
    uint32_t ix = bitsAs<uint32_t>(x);
    const bool sign = ix >> 31;
    ix &= 0x7fffffff;
    if (ix <= 0x3f490fda) {  // |x| ~<= pi/4
        if (ix < 0x39800000) return x;  // |x| < 2^-12
        return sinKernel(x);
    }
    if (ix <= 0x407b53d1) {  // |x| ~<= 5pi/4
        if (ix <= 0x4016cbe3)  // |x| ~<= 3pi/4
            return sign ? -cosKernel(x + k1pio2) : cosKernel(x - k1pio2);
        return sinKernel(sign ? -(x + k2pio2) : -(x - k2pio2));
    }
    if (ix <= 0x40e231d5) {  // |x| ~<= 9pi/4
        if (ix <= 0x40afeddf)  // |x| ~<= 7pi/4
            return sign ? cosKernel(x + k3pio2) : -cosKernel(x - k3pio2);
        return sinKernel(sign ? x + k4pio2 : x - k4pio2);
    }
    if (ix >= 0x7f800000) return x - x;
    double y;
    int n;
    if (!reduce(x, y, n)) return floatmath::glibc::sin(x);
    switch (n & 3) {
    case 0: return sinKernel(y);
    case 1: return cosKernel(y);
    case 2: return sinKernel(-y);
    default: return -cosKernel(y);
    }
}

float cos(float x) {
    uint32_t ix = bitsAs<uint32_t>(x);
    const bool sign = ix >> 31;
    ix &= 0x7fffffff;
    if (ix <= 0x3f490fda) {
        if (ix < 0x39800000) return 1.0f;
        return cosKernel(x);
    }
    if (ix <= 0x407b53d1) {
        if (ix > 0x4016cbe3) return -cosKernel(sign ? x + k2pio2 : x - k2pio2);
        return sign ? sinKernel(x + k1pio2) : sinKernel(k1pio2 - x);
    }
    if (ix <= 0x40e231d5) {
        if (ix > 0x40afeddf) return cosKernel(sign ? x + k4pio2 : x - k4pio2);
        return sign ? sinKernel(-x - k3pio2) : sinKernel(x - k3pio2);
    }
    if (ix >= 0x7f800000) return x - x;
    double y;
    int n;
    if (!reduce(x, y, n)) return floatmath::glibc::cos(x);
    switch (n & 3) {
    case 0: return cosKernel(y);
    case 1: return sinKernel(-y);
    case 2: return -cosKernel(y);
    default: return sinKernel(y);
    }
}

float atan2(float y, float x) {
    constexpr float pi = 3.1415927410e+00f;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    uint32_t ix = bitsAs<uint32_t>(x);
    uint32_t iy = bitsAs<uint32_t>(y);
    if (ix == 0x3f800000) return atan(y);
    const uint32_t m = ((iy >> 31) & 1) | ((ix >> 30) & 2);
    ix &= 0x7fffffff;
    iy &= 0x7fffffff;
    if (iy == 0) {
        switch (m) {
        case 0:
        case 1: return y;
        case 2: return pi;
        default: return -pi;
        }
    }
    if (ix == 0) return m & 1 ? -pi / 2 : pi / 2;
    if (ix == 0x7f800000) {
        if (iy == 0x7f800000) {
            switch (m) {
            case 0: return pi / 4;
            case 1: return -pi / 4;
            case 2: return 3 * pi / 4;
            default: return -3 * pi / 4;
            }
        }
        switch (m) {
        case 0: return 0.0f;
        case 1: return -0.0f;
        case 2: return pi;
        default: return -pi;
        }
    }
    if (ix + (26 << 23) < iy || iy == 0x7f800000) return m & 1 ? -pi / 2 : pi / 2;
    float z;
    if ((m & 2) && iy + (26 << 23) < ix)
        z = 0.0f;
    else
        z = atan(std::fabs(y / x));
    return fdlibm::atan2FromQuadrant(z, m);
}

} // namespace floatmath::musl
