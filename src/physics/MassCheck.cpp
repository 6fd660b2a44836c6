#include "physics/MassCheck.h"

bool keepsRotationalInertia(const std::vector<const b2Shape*>& shapes) {
    float mass = 0.0f, inertia = 0.0f;
    b2Vec2 moment(0.0f, 0.0f);
    for (const b2Shape* shape : shapes) {
        b2MassData data;
        shape->ComputeMass(&data, 1.0f);
        mass += data.mass;
        moment += data.mass * data.center;
        inertia += data.I;
        if (!(mass > 0.0f)) return false;
        const b2Vec2 centre = (1.0f / mass) * moment;
        const float own = inertia - mass * b2Dot(centre, centre);
        // A float holds about seven digits. Keeping two of them for the
        // body's own inertia leaves the physics' version of these sums, at
        // any density, well clear of zero.
        if (!(own > 1e-5f * inertia)) return false;
    }
    return true;
}
