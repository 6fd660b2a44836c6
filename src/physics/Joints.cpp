// The pins of a run: every beam to the anchors it ends on, and every pair
// of beams that share an end. A pin breaks when its force exceeds what the
// two materials bear, or when it has been pulled apart.

#include <algorithm>

#include "physics/Anchor.h"
#include "physics/Conn.h"
#include "physics/StageJoint.h"
#include "scene/GameScene.h"

// The mapping has to be spelled out because the two enums number their members differently:
// RailBeam is 2 while RailObject is 3, so a plain cast would give a rail beam the strength of a
// road.
ObjectType GameScene::ConTypetoObjectType(Conn* conn) {
    switch (conn->type) {
    case WoodBeam: return WoodObject;
    case SteelBeam: return SteelObject;
    case RailBeam: return RailObject;
    case RoadBeam: return RoadObject;
    case ReservedConn: return ReservedObject;
    default: return conn->isStatic() ? GroundObject : WoodObject;
    }
}

// The limit is forceFactor times the mean strength of the two sides. With forceFactor 10 and
// strengths 2 and 4, two like sides of strength 2 bear 20 and the mixed pair bears (2 + 4) * 10 *
// 0.5 = 30. Argument order matters: an anchor may stand on either side, but ground counts only as
// `b`. A pair no branch covers gets 0.
double GameScene::getMaxForce(ObjectType a, ObjectType b) {
    // Single precision throughout, as the strengths were tuned with it.
    auto strength = [this](ObjectType t) {
        switch (t) {
        case WoodObject: return woodStrength;
        case SteelObject: return steelStrength;
        case RoadObject: return roadStrength;
        case RailObject: return railStrength;
        default: return reservedStrength;
        }
    };
    auto isMaterial = [](ObjectType t) { return t >= WoodObject && t <= ReservedObject; };
    auto isFixed = [](ObjectType t) { return t == AnchorObject || t == GroundObject; };

    float force = 0.0f;
    if (isMaterial(a) && isMaterial(b)) {
        if (a == b) {
            force = forceFactor * strength(a);
        } else {
            force = (strength(a) + strength(b)) * forceFactor * 0.5f;
        }
    } else if (isMaterial(a) && isFixed(b)) {
        // A fixed side counts as strength 1, so a beam of strength 4 on an anchor bears (4 + 1) *
        // 10 * 0.5 = 25 when forceFactor is 10.
        force = (strength(a) + 1.0f) * forceFactor * 0.5f;
    } else if (a == AnchorObject && isMaterial(b)) {
        force = (1.0f + strength(b)) * forceFactor * 0.5f;
    }
    return static_cast<double>(force);
}

// Returns null when no pin was made. Callers may touch stageJoints.back() only after a non-null
// result, or they would relabel an older pin.
b2RevoluteJoint* GameScene::addJoint(b2Body* bodyA, b2Body* bodyB, b2Vec2 point, double maxForce, bool) {
    // A body cannot be pinned to itself, and two bodies share at most one pin.
    if (!world || !bodyA || !bodyB || bodyA == bodyB) return nullptr;
    // This loop finds a pin made with bodyB as its body A; the next one finds a pin made the other
    // way round.
    for (b2JointEdge* e = bodyA->GetJointList(); e; e = e->next) {
        if (e->joint->GetBodyA() == bodyB) return nullptr;
    }
    for (b2JointEdge* e = bodyB->GetJointList(); e; e = e->next) {
        if (e->joint->GetBodyA() == bodyA) return nullptr;
    }

    b2RevoluteJointDef def;
    // Initialize turns the point into local anchors using the bodies' present poses, so both must
    // stand at their start pose when pins are made.
    def.Initialize(bodyA, bodyB, point);
    def.collideConnected = false;
    def.enableLimit = false;
    def.enableMotor = false;
    auto* joint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
    joint->SetMotorSpeed(0.0f);
    joint->SetMaxMotorTorque(0.0f);
    joint->EnableLimit(false);
    joint->EnableMotor(false);
    stageJoints.push_back(new StageJoint(joint, maxForce, point));
    return joint;
}

// Must run while the pinned bodies still exist: Box2D destroys a body's joints along with it,
// which would leave the pointers in these records dangling.
void GameScene::clearJoints() {
    for (StageJoint* j : stageJoints) {
        if (world) world->DestroyJoint(j->joint);
        delete j;
    }
    stageJoints.clear();
}

// Rebuilds the whole list, anchors first and then pairs of beams. The exact float comparisons work
// because the ends lie on whole numbers.
void GameScene::updateJoints() {
    clearJoints();
    for (Anchor* anchor : anchors) {
        if (!anchor->body) continue;
        const b2Vec2 point = anchor->body->GetPosition();
        for (Conn* beam : conns) {
            if (beam->isStatic() || !beam->body) continue;
            if (point == beam->endA || point == beam->endB) {
                const ObjectType side = ConTypetoObjectType(beam);
                if (addJoint(anchor->body, beam->body, point, getMaxForce(AnchorObject, side), false)) {
                    stageJoints.back()->sideA = AnchorObject;
                    stageJoints.back()->sideB = side;
                    stageJoints.back()->beamB = beam;
                }
            }
        }
    }
    for (size_t i = 0; i < conns.size(); ++i) {
        Conn* later = conns[i];
        if (!later->body) continue;
        // Going only up to `i` visits each pair once. A static beam is skipped as the earlier one,
        // so ground reaches getMaxForce only as its second argument.
        for (size_t j = 0; j < i; ++j) {
            Conn* earlier = conns[j];
            if (earlier->isStatic() || !earlier->body) continue;
            b2Vec2 shared;
            if (later->endA == earlier->endA || later->endA == earlier->endB) {
                shared = later->endA;
            } else if (later->endB == earlier->endA || later->endB == earlier->endB) {
                shared = later->endB;
            } else {
                continue;
            }
            const ObjectType a = ConTypetoObjectType(earlier), b = ConTypetoObjectType(later);
            // The joint's body A is the later beam, whereas sideA and beamA describe the earlier
            // one. Do not match a record's sides to the joint's bodies by letter.
            if (addJoint(later->body, earlier->body, shared, getMaxForce(a, b), true)) {
                stageJoints.back()->sideA = a;
                stageJoints.back()->sideB = b;
                stageJoints.back()->beamA = earlier;
                stageJoints.back()->beamB = later;
            }
        }
    }
}

// Call after a physics step, since the reaction forces come from the impulses of the last one
// solved.
void GameScene::checkStageJoints() {
    // All pins are judged on this step's forces before any is removed.
    std::vector<StageJoint*> kept;
    std::vector<StageJoint*> broken;
    kept.reserve(stageJoints.size());
    // Of the pins giving way on the run's first breaking step, the one most
    // over its limit is the first break.
    StageJoint* first = nullptr;
    float firstOver = 0.0f, firstStretch = 0.0f;
    for (StageJoint* j : stageJoints) {
        const float force = twoDecimal(j->joint->GetReactionForce(reactionRate).Length());
        j->force = force;
        lastJointForce = force;
        if (force > peakJointForce) peakJointForce = force;
        const float load = j->load();
        peakPinLoad = std::max(peakPinLoad, load);
        // A force exactly at the limit still holds. Stretch is measured only for pins that pass
        // this test.
        bool breaks = force > j->maxForce;
        float stretch = 0.0f;
        if (!breaks) {
            stretch = twoDecimal((j->joint->GetAnchorA() - j->joint->GetAnchorB()).Length());
            breaks = stretch > jointStretchLimit;
        }
        (breaks ? broken : kept).push_back(j);
        if (breaks && !firstPinBreak.happened) {
            // Both causes become a ratio to their own limit so they can be compared: a force of
            // 150 against 100 gives 1.5, and a stretch of 0.3 against 0.1 gives 3 and wins. On a
            // tie the earlier pin in the list stays.
            const float over = force > j->maxForce ? load : stretch / jointStretchLimit;
            if (!first || over > firstOver) {
                first = j;
                firstOver = over;
                firstStretch = stretch;
            }
        }
    }
    if (broken.empty()) return;
    // The record reads the joint's anchor, so it must be filled before the joints are destroyed
    // below.
    if (first) recordFirstPinBreak(*first, firstStretch);
    stageJoints = std::move(kept);
    for (StageJoint* j : broken) {
        world->DestroyJoint(j->joint);
        delete j;
    }
}

void GameScene::recordFirstPinBreak(const StageJoint& j, float stretch) {
    PinBreak& b = firstPinBreak;
    b.happened = true;
    b.sideA = j.sideA;
    b.sideB = j.sideB;
    b.point = j.point;
    b.brokeAt = j.joint->GetAnchorA();
    b.when = runMoment();
    b.force = j.force;
    b.limit = j.maxForce;
    b.pulledApart = !(j.force > j.maxForce);
    b.stretch = b.pulledApart ? stretch : 0.0f;
    b.stretchLimit = jointStretchLimit;
}
