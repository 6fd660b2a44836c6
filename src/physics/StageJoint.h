#pragma once
// One pin of a run and the force that breaks it. The joint belongs to the
// world; this record belongs to the scene's list.

#include <box2d/box2d.h>

struct StageJoint {
    StageJoint(b2RevoluteJoint* j, double force) : joint(j), maxForce(static_cast<float>(force)) {}

    b2RevoluteJoint* joint;
    float maxForce;
};
