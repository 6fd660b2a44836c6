// The entry points Box2D and the game call, on the chosen variant.

#include "floatmath/floatmath.h"

namespace floatmath {
namespace {
Variant current = Variant::Glibc;
}

void useVariant(Variant v) { current = v; }
Variant variant() { return current; }

} // namespace floatmath

using floatmath::Variant;

extern "C" float spanwright_sinf(float x) {
    return floatmath::current == Variant::Glibc ? floatmath::glibc::sin(x) : floatmath::musl::sin(x);
}

extern "C" float spanwright_cosf(float x) {
    return floatmath::current == Variant::Glibc ? floatmath::glibc::cos(x) : floatmath::musl::cos(x);
}

extern "C" float spanwright_atan2f(float y, float x) {
    return floatmath::current == Variant::Glibc ? floatmath::glibc::atan2(y, x) : floatmath::musl::atan2(y, x);
}
