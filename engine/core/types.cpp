/*
 * Builds, chains and inverts 2D affine transforms that map a point to (a*x + c*y + tx, b*x + d*y +
 * ty).
 */
#include "engine/types.h"

#include "floatmath/floatmath.h"

namespace engine {

Affine Affine::rotationClockwise(float degrees) {
    const float r = degrees * 0.017453292519943295f;
    const float c = floatmath::cos(r), s = floatmath::sin(r);
    Affine t;
    // Clockwise with y up: (1, 0) turns towards (0, -1).
    t.a = c;
    t.b = -s;
    t.c = s;
    t.d = c;
    return t;
}

// The right operand acts first: its translation passes through this transform's linear part before
// tx and ty are added.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    // A transform scaled to zero has no inverse; this avoids dividing by zero.
    if (det == 0.0f) return Affine::identity();
    const float inv = 1.0f / det;
    Affine r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

} // namespace engine
