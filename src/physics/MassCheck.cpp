#include "physics/MassCheck.h"

bool keepsRotationalInertia(const std::vector<const b2Shape*>& shapes) {
    if (shapes.empty()) return true;
    float mass = 0.0f, inertia = 0.0f;
    b2Vec2 centre(0.0f, 0.0f);
    for (const b2Shape* shape : shapes) {
        b2MassData data;
        shape->ComputeMass(&data, 1.0f);
        mass += data.mass;
        centre += data.mass * data.center;
        inertia += data.I;
    }
    if (!(mass > 0.0f)) return false;
    centre *= 1.0f / mass;
    const float own = inertia - mass * b2Dot(centre, centre);
    // A float holds about seven digits. Keeping two of them for the body's
    // own inertia leaves the physics' version of these sums, at any density,
    // well clear of zero.
    return own > 1e-5f * inertia;
}
