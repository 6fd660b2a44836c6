// The game's float sine, cosine and arc tangent give glibc's bits (the
// desktop the golden runs were recorded on) on every platform, and the musl
// variant gives the browser C library's, for the margin check.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "floatmath/floatmath.h"

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

namespace {

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float fromBits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Inputs where the two libraries round apart, with what each gives
// (glibc 2.36 on x86-64 with FMA, and musl's sources).
struct Differs {
    const char* function;
    float y, x;  // x only for atan2
    float glibc, musl;
};

const Differs kDiffers[] = {
    {"sin", 0x1.33334ep-2f, 0, 0x1.2e9cf4p-2f, 0x1.2e9cf2p-2f},
    {"sin", 0x1.40048p+1f, 0, 0x1.325c84p-1f, 0x1.325c86p-1f},
    {"sin", -0x1.8001b6p+1f, 0, -0x1.20e86ep-3f, -0x1.20e86cp-3f},
    {"sin", 0x1.90001ap+5f, 0, -0x1.0c9f74p-2f, -0x1.0c9f72p-2f},
    {"sin", -0x1.5e001ep+9f, 0, -0x1.161e94p-1f, -0x1.161e96p-1f},
    {"cos", 0x1.000026p+0f, 0, 0x1.14a24p-1f, 0x1.14a242p-1f},
    {"cos", 0x1.986862p+5f, 0, 0x1.6a01c8p-1f, 0x1.6a01cap-1f},
    {"cos", -0x1.5eae42p+9f, 0, -0x1.69bd02p-1f, -0x1.69bd04p-1f},
    {"atan2", 0x1.9999bp-3f, 0x1.b33334p+0f, 0x1.dfad86p-4f, 0x1.dfad84p-4f},
    {"atan2", -0x1.4c465ap+0f, -0x1.19999ap+1f, -0x1.4de5d2p+1f, -0x1.4de5dp+1f},
    {"atan2", 0x1.000176p+2f, -0x1.333334p-1f, 0x1.b83d26p+0f, 0x1.b83d24p+0f},
    {"atan2", -0x1.994acap-5f, 0x1.8p+1f, -0x1.10d61p-6f, -0x1.10d612p-6f},
};

// What the game calls, through the variant chosen.
float call(const Differs& d) {
    const std::string f = d.function;
    if (f == "sin") return spanwright_sinf(d.y);
    if (f == "cos") return spanwright_cosf(d.y);
    return spanwright_atan2f(d.y, d.x);
}

class VariantGuard {
public:
    explicit VariantGuard(floatmath::Variant v) { floatmath::useVariant(v); }
    ~VariantGuard() { floatmath::useVariant(floatmath::Variant::Glibc); }
};

} // namespace

TEST(FloatMath, EachVariantRoundsLikeItsLibrary) {
    for (const Differs& d : kDiffers) {
        {
            VariantGuard glibc(floatmath::Variant::Glibc);
            EXPECT_EQ(bits(call(d)), bits(d.glibc)) << d.function << " " << d.y << " " << d.x;
        }
        {
            VariantGuard musl(floatmath::Variant::Musl);
            EXPECT_EQ(bits(call(d)), bits(d.musl)) << d.function << " " << d.y << " " << d.x << " (musl)";
        }
    }
    EXPECT_EQ(floatmath::variant(), floatmath::Variant::Glibc) << "the game's own is the default";
}

// Angles near a zero of the sine or cosine, where the reduction's product
// cancels against the angle: there glibc's FMA build and a multiply and an
// add that round apart give other bits (these are 6 of the 34 floats where
// they differ), and the game's must be glibc's.
TEST(FloatMath, NearAZeroTheReductionRoundsOnce) {
    const struct {
        bool cos;
        float x, glibc;
    } cases[] = {
        {false, 0x1.ab6152p+5f, -0x1.fa1152p-7f}, {false, 0x1.46b80ep+6f, -0x1.b54768p-10f},
        {false, -0x1.d0f4aap+6f, 0x1.a44af8p-20f}, {true, 0x1.1475b6p+4f, -0x1.69eeep-16f},
        {true, -0x1.019c5p+6f, 0x1.fbace4p-22f},   {true, 0x1.b1a47cp+6f, -0x1.a4bd5p-6f},
    };
    for (const auto& c : cases) {
        const float got = c.cos ? spanwright_cosf(c.x) : spanwright_sinf(c.x);
        EXPECT_EQ(bits(got), bits(c.glibc)) << (c.cos ? "cos " : "sin ") << c.x;
    }
}

TEST(FloatMath, EdgesAreTheLibraries) {
    const float inf = INFINITY, pi = 0x1.921fb6p+1f;
    for (auto v : {floatmath::Variant::Glibc, floatmath::Variant::Musl}) {
        VariantGuard guard(v);
        EXPECT_TRUE(std::isnan(spanwright_sinf(inf)));
        EXPECT_TRUE(std::isnan(spanwright_cosf(-inf)));
        EXPECT_TRUE(std::isnan(spanwright_sinf(NAN)));
        EXPECT_EQ(bits(spanwright_sinf(-0.0f)), bits(-0.0f));
        EXPECT_EQ(spanwright_cosf(0.0f), 1.0f);
        EXPECT_EQ(spanwright_sinf(0x1p-130f), 0x1p-130f) << "a tiny sine is its angle";
        EXPECT_EQ(spanwright_atan2f(0.0f, -1.0f), pi);
        EXPECT_EQ(spanwright_atan2f(-0.0f, -1.0f), -pi);
        EXPECT_EQ(bits(spanwright_atan2f(-0.0f, 1.0f)), bits(-0.0f));
        EXPECT_EQ(spanwright_atan2f(1.0f, 0.0f), pi / 2);
        EXPECT_EQ(spanwright_atan2f(inf, -inf), 3 * (pi / 4));
        EXPECT_TRUE(std::isnan(spanwright_atan2f(NAN, 1.0f)));
        // Far out, where the reduction needs 4/pi's later bits.
        EXPECT_NEAR(spanwright_sinf(0x1p100f), std::sin(static_cast<double>(0x1p100f)), 1e-6);
        EXPECT_NEAR(spanwright_cosf(-1e30f), std::cos(static_cast<double>(-1e30f)), 1e-6);
    }
}

// On glibc with FMA (the desktop the runs were recorded on) the C library
// is the reference itself: every 1021st float and a million angle pairs
// give its bits exactly (a sixteenth of that under the sanitizers, which
// are slow). Every float is compared by spanwright-floatmath-compare
// (minutes, so not here).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLOATMATH_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(FLOATMATH_TEST_SANITIZED)
constexpr uint64_t kStride = 1021 * 16;
#else
constexpr uint64_t kStride = 1021;
#endif

TEST(FloatMath, GivesThisCLibrarysBits) {
#if defined(__GLIBC__) && defined(__x86_64__)
    if (!__builtin_cpu_supports("fma")) GTEST_SKIP() << "glibc without FMA rounds its own way; the game's are glibc's FMA build";
    if (std::string(gnu_get_libc_version()) < "2.28") GTEST_SKIP() << "glibc before 2.28 has other sines";
    long differ = 0;
    for (uint64_t u = 0; u <= 0xffffffffULL; u += kStride) {
        const float x = fromBits(static_cast<uint32_t>(u));
        if (std::isnan(x)) continue;
        differ += bits(floatmath::glibc::sin(x)) != bits(::sinf(x));
        differ += bits(floatmath::glibc::cos(x)) != bits(::cosf(x));
        differ += bits(floatmath::glibc::atan2(x, 1.0f)) != bits(::atan2f(x, 1.0f));
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> metres(-200.0f, 200.0f);
    for (int i = 0; i < 1000000 / static_cast<int>(kStride / 1021); ++i) {
        const float y = metres(random), x = metres(random);
        differ += bits(floatmath::glibc::atan2(y, x)) != bits(::atan2f(y, x));
    }
    EXPECT_EQ(differ, 0);
#else
    GTEST_SKIP() << "not glibc on x86-64: the reference values above stand for it";
#endif
}
