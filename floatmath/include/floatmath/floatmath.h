#pragma once

// The float sine, cosine and arc tangent of the game and of Box2D, the
// same to the last bit on every platform. The C libraries round these
// differently in the last bit (the browser's musl against the desktop's
// glibc), and one bit is enough to change whether a bridge holds; so the
// physics never calls the platform's own.
//
// The functions compute in the same steps as glibc on x86-64 with FMA
// (the desktop the golden runs were recorded on): sine and cosine in
// double with one rounding at the end, the arc tangent in float.

#ifdef __cplusplus
extern "C" {
#endif

// Box2D's calls land here: its sources and headers are compiled with
// floatmath/box2d_calls.h, which names these in place of sinf, cosf and atan2f.
float spanwright_sinf(float x);
float spanwright_cosf(float x);
float spanwright_atan2f(float y, float x);

#ifdef __cplusplus
}

namespace floatmath {

inline float sin(float x) { return spanwright_sinf(x); }
inline float cos(float x) { return spanwright_cosf(x); }
inline float atan2(float y, float x) { return spanwright_atan2f(y, x); }

// Which rounding the functions above give. `Glibc` is the game's own;
// `Musl` gives what the browser's C library gave before, for checking that
// a bridge wins with a margin and not by the last bit of one library.
enum class Variant { Glibc, Musl };

// Set before any physics runs (the simulator does it at start-up).
void useVariant(Variant v);
Variant variant();

// The two variants, called directly (the comparison tool uses them).
namespace glibc {
float sin(float x);
float cos(float x);
float atan2(float y, float x);
} // namespace glibc

namespace musl {
float sin(float x);
float cos(float x);
float atan2(float y, float x);
} // namespace musl

} // namespace floatmath

#endif
