// The game's float sine, cosine and arc tangent, computed in the same steps
// as glibc 2.36 on x86-64 with FMA, so that the desktop's recorded runs keep
// every bit while no platform's C library is asked.
//
// Sine and cosine follow the design of Arm's optimized routines (as in
// newlib and glibc): reduction by pi/2 in double, an even or odd polynomial
// in double, one rounding to float. glibc's FMA build fuses each multiply
// and add; where that shows in the result (the reduction, whose product
// cancels against the angle) fused() gives the same single rounding, on
// machines with or without FMA (WebAssembly has none, and its library's fma
// is slow). In the polynomials the fusing changes no float's result, so
// they round each step (spanwright-floatmath-compare checks every float).
//   Copyright (c) 2018 Arm Ltd. All rights reserved. SPDX-License-Identifier:
//   BSD-3-Clause (the polynomial coefficients and the 4/pi table).
//
// The arc tangent is fdlibm's float version, step for step in float.
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business. Permission to
//   use, copy, modify, and distribute this software is freely granted,
//   provided that this notice is preserved.

#include <cmath>
#include <cstdint>
#include <limits>

#include "bits.h"
#include "fdlibm_atan.h"
#include "floatmath/floatmath.h"

namespace floatmath::glibc {
namespace {

struct Polynomials {
    double sign[4];  // of the sine in each quadrant
    double c0, c1, c2, c3, c4;  // cosine
    double s1, s2, s3;  // sine
};

// The second set has the cosine negated (quadrants 2 and 3).
constexpr Polynomials kPoly[2] = {
    {{1.0, -1.0, -1.0, 1.0},
     0x1p0, -0x1.ffffffd0c621cp-2, 0x1.55553e1068f19p-5, -0x1.6c087e89a359dp-10, 0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
    {{1.0, -1.0, -1.0, 1.0},
     -0x1p0, 0x1.ffffffd0c621cp-2, -0x1.55553e1068f19p-5, 0x1.6c087e89a359dp-10, -0x1.99343027bf8c3p-16,
     -0x1.555545995a603p-3, 0x1.1107605230bc4p-7, -0x1.994eb3774cf24p-13},
};

constexpr double kHalfPiInvScaled = 0x1.45F306DC9C883p+23;  // 2/pi * 2^24
constexpr double kHalfPi = 0x1.921FB54442D18p0;
constexpr double kPi63 = 0x1.921FB54442D18p-62;  // 2pi * 2^-64
constexpr float kQuarterPi = 0x1.921FB6p-1f;

// 4/pi to 192 bits, 8 new bits per entry.
constexpr uint32_t kInvPio4[24] = {
    0xa2,       0xa2f9,     0xa2f983,   0xa2f9836e, 0xf9836e4e, 0x836e4e44, 0x6e4e4415, 0x4e441529,
    0x441529fc, 0x1529fc27, 0x29fc2757, 0xfc2757d1, 0x2757d1f5, 0x57d1f534, 0xd1f534dd, 0xf534ddc0,
    0x34ddc0db, 0xddc0db62, 0xc0db6295, 0xdb629599, 0x6295993c, 0x95993c43, 0x993c4390, 0x3c439041,
};

// a * b exactly, as hi + lo (Dekker's product; no overflow or underflow here).
void exactProduct(double a, double b, double& hi, double& lo) {
    constexpr double split = 134217729.0;  // 2^27 + 1
    const double ca = split * a, cb = split * b;
    const double ah = ca - (ca - a), al = a - ah;
    const double bh = cb - (cb - b), bl = b - bh;
    hi = a * b;
    lo = ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
}

// a + b exactly, as hi + lo (Knuth's sum).
void exactSum(double a, double b, double& hi, double& lo) {
    hi = a + b;
    const double bb = hi - a;
    lo = (a - (hi - bb)) + (b - bb);
}

// a * b + c with one rounding, as std::fma gives it. The small parts are
// added rounded to odd, so the last addition rounds once for all (Boldo and
// Melquiond). That holds where the product's low part is small beside the
// sum, or where c and the product cancel exactly, as in the reduction.
double fused(double a, double b, double c) {
#if defined(__FMA__) || defined(__ARM_FEATURE_FMA)
    return std::fma(a, b, c);  // one instruction, the same bits
#else
    double ph, pl, sh, sl, v, w;
    exactProduct(a, b, ph, pl);
    exactSum(c, ph, sh, sl);
    exactSum(sl, pl, v, w);
    if (w != 0.0) {
        uint64_t u = bitsAs<uint64_t>(v);
        if ((u & 1) == 0) {
            u += ((w > 0.0) == (v > 0.0)) ? 1 : -1;
            v = bitsAs<double>(u);
        }
    }
    return sh + v;
#endif
}

// The top 12 bits of a float without its sign: compares magnitudes coarsely.
uint32_t top12(float x) { return (bitsAs<uint32_t>(x) >> 20) & 0x7ff; }

// n odd: the cosine polynomial, else the sine's.
float poly(double x, double x2, const Polynomials& p, int n) {
    if ((n & 1) == 0) {
        const double x3 = x * x2;
        const double s1 = x2 * p.s3 + p.s2;
        const double x7 = x3 * x2;
        const double s = x3 * p.s1 + x;
        return static_cast<float>(x7 * s1 + s);
    }
    const double x4 = x2 * x2;
    const double c2 = x2 * p.c4 + p.c3;
    const double c1 = x2 * p.c1 + p.c0;
    const double x6 = x4 * x2;
    const double c = x4 * p.c2 + c1;
    return static_cast<float>(x6 * c2 + c);
}

// |x| < 120: x minus the nearest multiple of pi/2, and which multiple.
double reduceSmall(double x, int& n) {
    const double r = x * kHalfPiInvScaled;
    n = (static_cast<int32_t>(r) + 0x800000) >> 24;
    return fused(-static_cast<double>(n), kHalfPi, x);
}

// Larger x, from its bits: a 32 x 96 bit product with 4/pi, exact.
double reduceLarge(uint32_t xi, int& n) {
    const uint32_t* arr = &kInvPio4[(xi >> 26) & 15];
    const int shift = (xi >> 23) & 7;
    xi = (xi & 0xffffff) | 0x800000;
    xi <<= shift;
    uint64_t res0 = xi * arr[0];
    const uint64_t res1 = static_cast<uint64_t>(xi) * arr[4];
    const uint64_t res2 = static_cast<uint64_t>(xi) * arr[8];
    res0 = (res2 >> 32) | (res0 << 32);
    res0 += res1;
    const uint64_t q = (res0 + (1ULL << 61)) >> 62;
    res0 -= q << 62;
    n = static_cast<int>(q);
    return static_cast<double>(static_cast<int64_t>(res0)) * kPi63;
}

// sine (cos false) or cosine (cos true) of y.
float sinOrCos(float y, bool cos) {
    const int odd = cos ? 1 : 0;
    double x = y;
    if (top12(y) < top12(kQuarterPi)) {
        if (top12(y) < top12(0x1p-12f)) return cos ? 1.0f : y;
        return poly(x, x * x, kPoly[0], odd);
    }
    int n = 0;
    int quadrant = 0;
    if (top12(y) < top12(120.0f)) {
        x = reduceSmall(x, n);
        quadrant = n;
    } else if (top12(y) < top12(std::numeric_limits<float>::infinity())) {
        const uint32_t xi = bitsAs<uint32_t>(y);
        x = reduceLarge(xi, n);
        quadrant = n + static_cast<int>(xi >> 31);
    } else {
        return std::numeric_limits<float>::quiet_NaN();
    }
    const Polynomials& p = kPoly[(quadrant & 2) ? 1 : 0];
    const double s = p.sign[quadrant & 3];
    return poly(x * s, x * x, p, n ^ odd);
}

using fdlibm::kAtanHi;
using fdlibm::kAtanLo;
constexpr float kAtanT[] = {
    3.3333334327e-01f,  -2.0000000298e-01f, 1.4285714924e-01f,  -1.1111110449e-01f,
    9.0908870101e-02f,  -7.6918758452e-02f, 6.6610731184e-02f,  -5.8335702866e-02f,
    4.9768779427e-02f,  -3.6531571299e-02f, 1.6285819933e-02f,
};

float atan(float x) {
    const int32_t hx = bitsAs<int32_t>(x);
    const int32_t ix = hx & 0x7fffffff;
    int id;
    if (ix >= 0x4c000000) {  // |x| >= 2^25
        if (ix > 0x7f800000) return x + x;
        return hx > 0 ? kAtanHi[3] + kAtanLo[3] : -kAtanHi[3] - kAtanLo[3];
    }
    if (ix < 0x3ee00000) {  // |x| < 0.4375
        if (ix < 0x31000000) return x;  // |x| < 2^-29
        id = -1;
    } else {
        x = fdlibm::reduceAtan(x, static_cast<uint32_t>(ix), id);
    }
    const float z = x * x;
    const float w = z * z;
    const float* t = kAtanT;
    const float s1 = z * (t[0] + w * (t[2] + w * (t[4] + w * (t[6] + w * (t[8] + w * t[10])))));
    const float s2 = w * (t[1] + w * (t[3] + w * (t[5] + w * (t[7] + w * t[9]))));
    if (id < 0) return x - x * (s1 + s2);
    const float r = kAtanHi[id] - ((x * (s1 + s2) - kAtanLo[id]) - x);
    return hx < 0 ? -r : r;
}

} // namespace

float sin(float x) { return sinOrCos(x, false); }
float cos(float x) { return sinOrCos(x, true); }

float atan2(float y, float x) {
    constexpr float tiny = 1.0e-30f;
    constexpr float pi_o_4 = 7.8539818525e-01f;
    constexpr float pi_o_2 = 1.5707963705e+00f;
    constexpr float pi = 3.1415927410e+00f;
    constexpr float pi_lo = -8.7422776573e-08f;  // pi minus its float
    const int32_t hx = bitsAs<int32_t>(x);
    const int32_t ix = hx & 0x7fffffff;
    const int32_t hy = bitsAs<int32_t>(y);
    const int32_t iy = hy & 0x7fffffff;
    if (ix > 0x7f800000 || iy > 0x7f800000) return x + y;
    if (hx == 0x3f800000) return atan(y);
    const int m = ((hy >> 31) & 1) | ((hx >> 30) & 2);  // 2 * sign(x) + sign(y)
    if (iy == 0) {
        switch (m) {
        case 0:
        case 1: return y;
        case 2: return pi + tiny;
        default: return -pi - tiny;
        }
    }
    if (ix == 0) return hy < 0 ? -pi_o_2 - tiny : pi_o_2 + tiny;
    if (ix == 0x7f800000) {
        if (iy == 0x7f800000) {
            switch (m) {
            case 0: return pi_o_4 + tiny;
            case 1: return -pi_o_4 - tiny;
            case 2: return 3.0f * pi_o_4 + tiny;
            default: return -3.0f * pi_o_4 - tiny;
            }
        }
        switch (m) {
        case 0: return 0.0f;
        case 1: return -0.0f;
        case 2: return pi + tiny;
        default: return -pi - tiny;
        }
    }
    if (iy == 0x7f800000) return hy < 0 ? -pi_o_2 - tiny : pi_o_2 + tiny;
    const int32_t k = (iy - ix) >> 23;
    float z;
    if (k > 60)
        z = pi_o_2 + 0.5f * pi_lo;  // |y/x| > 2^60
    else if (hx < 0 && k < -60)
        z = 0.0f;  // |y|/x < -2^60
    else
        z = atan(std::fabs(y / x));
    return fdlibm::atan2FromQuadrant(z, static_cast<unsigned>(m));
}

} // namespace floatmath::glibc
