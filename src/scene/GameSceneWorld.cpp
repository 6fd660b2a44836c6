// Rebuilding the physics world from the scene's object lists, and letting
// go of them. A world is never patched: every run gets a new one.

#include "scene/GameScene.h"

#include "camera/PanZoomLayer.h"
#include "engine/sprite.h"
#include "physics/Anchor.h"
#include "physics/Conn.h"
#include "physics/StageJoint.h"
#include "physics/StaticBody.h"
#include "vehicles/Vehicle.h"

namespace {

void detach(engine::Node* node) {
    if (node) node->removeFromParent();
}

// Takes the vehicle's pictures off the display, then destroys its bodies
// and the record.
void disposeVehicle(Vehicle* vehicle) {
    for (VehiclePart* part : vehicle->parts) {
        for (VehicleLoad* load : part->loadSlots) detach(load->sprite);
        detach(part->sprite);
    }
    vehicle->dispose();
    delete vehicle;
}

} // namespace

void GameScene::resetWorld() {
    if (world) {
        clearJoints();
        for (Conn* c : conns) {
            detach(c->sprite);
            detach(c->endMarkerA);
            detach(c->endMarkerB);
            c->removeFromWorld(world);
        }
        for (StaticBody* s : staticBodies) s->removeFromWorld(world);
        for (Anchor* a : anchors) {
            detach(a->sprite);
            a->sprite = nullptr;
            a->removeFromWorld(world);
        }
        for (Vehicle* v : vehicles) disposeVehicle(v);
        vehicles.clear();
        delete world;
        world = nullptr;
    }

    world = new b2World(b2Vec2(0.0f, -gravity));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    // The frame step clears forces itself, once per frame.
    world->SetAutoClearForces(false);

    for (Conn* c : conns) {
        c->addToWorld(world, 6000);
        if (panZoomLayer && c->sprite) {
            panZoomLayer->addChild(c->sprite, 202);
            if (c->endMarkerA) panZoomLayer->addChild(c->endMarkerA, 202);
            if (c->endMarkerB) panZoomLayer->addChild(c->endMarkerB, 202);
        }
    }
    for (StaticBody* s : staticBodies) s->addToWorld(world);
    for (Anchor* a : anchors) {
        a->addToWorld(world);
        if (panZoomLayer) panZoomLayer->addChild(a->sprite, 203);
    }
}

void GameScene::clearObjects() {
    for (StageJoint* j : stageJoints) delete j;
    stageJoints.clear();
    for (Conn* c : conns) delete c;
    conns.clear();
    for (StaticBody* s : staticBodies) delete s;
    staticBodies.clear();
    for (Anchor* a : anchors) delete a;
    anchors.clear();
    for (b2PolygonShape* shape : blockedAreas) delete shape;
    blockedAreas.clear();
    for (Vehicle* v : vehicles) disposeVehicle(v);
    vehicles.clear();
    vehicleStartPoints.clear();
    vehicleFinishPoints.clear();
}
