// Driving a vehicle through a run: the speed law of the head, hitches that
// break when pulled too hard, arrival at the finish line and loss below the
// bottom of the level.

#include <cmath>

#include "vehicles/Vehicle.h"
#include "state/GameManager.h"

void Vehicle::checkJoints(float inverseTimeStep, HitchBreak* firstBreak, RunMoment now) {
    bool brokeOne = true;
    while (brokeOne) {
        brokeOne = false;
        for (auto it = hitchJoints.begin(); it != hitchJoints.end(); ++it) {
            b2RevoluteJoint* hitch = *it;
            const float force = twoDecimal(hitch->GetReactionForce(inverseTimeStep).Length());
            if (force <= hitchBreakForce) continue;
            if (firstBreak && !firstBreak->happened) *firstBreak = {true, hitch->GetAnchorA(), now, force, hitchBreakForce};
            // The part left behind loses some of its way.
            b2Body* rear = hitch->GetBodyB();
            const b2Vec2 v = rear->GetLinearVelocity();
            rear->SetLinearVelocity(b2Vec2(0.9f * v.x, v.y));
            world->DestroyJoint(hitch);
            hitchJoints.erase(it);
            brokeOne = true;
            break;
        }
    }
}

void Vehicle::checkSpeed(float timeStep) {
    if (parts.empty() || !parts[0]->body) return;
    b2Body* head = parts[0]->body;
    const b2Vec2 v = head->GetLinearVelocity();
    const float speed = twoDecimal(v.Length());
    if (speed <= stallSpeed) {
        // The engine gives up; only gravity or a push moves it on.
        stopSound();
        return;
    }

    const float gain = timeStep * acceleration;
    b2Vec2 next = v;
    if (movesRight) {
        const bool belowCruise = v.x < 0.0f || speed < minSpeed || v.x <= cruiseVelocity.x;
        if (belowCruise) {
            const float base = speed <= minSpeed ? minSpeed : std::fabs(v.x);
            next.Set(base + gain, v.y + gain);
        } else if (v.y > cruiseVelocity.y) {
            next.Set(v.x, cruiseVelocity.y);
        } else {
            next.Set(cruiseVelocity.x, v.y);
        }
    } else {
        const bool belowCruise = v.x > 0.0f || speed < minSpeed || v.x >= cruiseVelocity.x;
        if (belowCruise) {
            const float base = speed <= minSpeed ? -minSpeed : -std::fabs(v.x);
            next.Set(base - gain, v.y + gain);
        } else if (v.y > cruiseVelocity.y) {
            next.Set(v.x, cruiseVelocity.y);
        } else {
            next.Set(cruiseVelocity.x, v.y);
        }
    }
    head->SetLinearVelocity(next);
}

int Vehicle::checkWinState() {
    // A trailer that came loose never arrives.
    if (parts.empty() || hitchJoints.size() != parts.size() - 1) return 0;
    for (const VehiclePart* part : parts) {
        if (!part->body) return 0;
        const float x = part->body->GetPosition().x;
        if (movesRight ? x < finishPoint.x : x + part->width > finishPoint.x) return 0;
    }
    stopSound();
    return 1;
}

int Vehicle::checkLoseState() {
    for (const VehiclePart* part : parts) {
        if (part->body) {
            const b2Vec2 p = part->body->GetPosition();
            const bool shortOfFinish = movesRight ? p.x < finishPoint.x : p.x > finishPoint.x;
            if (p.y < 0.0f && shortOfFinish) return 1;
        }
        for (const VehicleLoad* load : part->loadSlots) {
            if (!load->loaded || !load->body) continue;
            const b2Vec2 p = load->body->GetPosition();
            // Like the parts: below the bottom before the finish line is lost.
            const bool shortOfFinish = movesRight ? p.x <= finishPoint.x : p.x >= finishPoint.x;
            if (p.y < 0.0f && shortOfFinish) return 1;
        }
    }
    return 0;
}

void Vehicle::stopSound() {
    if (soundId != -1) GameManager::MyApplication()->stopVehicleMusic(soundId);
    soundId = -1;
}

float Vehicle::getCurrentSpeed() const {
    if (parts.empty() || !parts[0]->body) return 0.0f;
    return twoDecimal(parts[0]->body->GetLinearVelocity().Length());
}
