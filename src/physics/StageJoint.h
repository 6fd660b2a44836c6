#pragma once
// One pin of a run and the force that breaks it. The joint belongs to the
// world; this record belongs to the scene's list.

#include <box2d/box2d.h>

#include "physics/ObjectType.h"

class Conn;

struct StageJoint {
    StageJoint(b2RevoluteJoint* j, double force, b2Vec2 at = b2Vec2(0.0f, 0.0f))
        : joint(j), maxForce(static_cast<float>(force)), point(at) {}

    b2RevoluteJoint* joint;
    float maxForce;
    b2Vec2 point;  // the grid point it was made at
    // The materials it holds together, as its breaking force was chosen.
    ObjectType sideA = WoodObject;
    ObjectType sideB = WoodObject;
    // The beams it holds; null for an anchor's side.
    Conn* beamA = nullptr;
    Conn* beamB = nullptr;
    // The force the break check measured on the last physics step, so the
    // stress view and the read-outs never ask the world again.
    float force = 0.0f;

    float load() const { return maxForce > 0.0f ? force / maxForce : 0.0f; }
};
