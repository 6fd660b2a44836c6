// Creating the level's vehicles at the start of a run.

#include <cstdio>

#include "VehicleSchedule.h"
#include "camera/PanZoomLayer.h"
#include "engine/sprite.h"
#include "scene/GameScene.h"
#include "vehicles/Vehicle.h"

void GameScene::addVehicles() {
    // Levels outside 2 to 50 use the row of level 1, so 0 and 51 both do.
    const int level = levelNumber >= 2 && levelNumber <= 50 ? levelNumber : 1;
    for (const VehicleEntry& e : scheduleRow(level)) {
        // A row naming a marker the level lacks is a data error: skip it.
        if (e.startMarker < 0 || e.startMarker >= static_cast<int>(vehicleStartPoints.size()) ||
            e.finishMarker < 0 || e.finishMarker >= static_cast<int>(vehicleFinishPoints.size())) {
            std::fprintf(stderr, "spanwright: level %d has no marker %d for its vehicle\n", level,
                         e.startMarker);
            continue;
        }
        auto* v = new Vehicle(world, e.type, e.density, e.restitution, vehicleStartPoints[e.startMarker],
                              e.cruiseVelocity, e.minSpeed, e.stallSpeed, e.hitchBreakForce,
                              vehicleFinishPoints[e.finishMarker], e.drivesRight);
        // A part or load that could not be built has a null picture, which is passed over here.
        // The vehicle holds its own reference to each picture, besides the layer's.
        auto attach = [this](engine::Sprite* s) {
            if (s && panZoomLayer) panZoomLayer->addChild(s, 204);
        };
        if (!v->parts.empty()) attach(v->parts[0]->sprite);
        // All trailers come before the loads, because addPartLoad fills slots of the last part
        // only; loads added earlier would land on a part further forward.
        for (const TrailerEntry& t : e.trailers) {
            const size_t before = v->parts.size();
            v->addPartVehicle(t.number, t.density, t.restitution);
            if (v->parts.size() > before) attach(v->parts.back()->sprite);
        }
        int loadIndex = 0;
        for (const LoadEntry& l : e.loads) {
            v->addPartLoad(l.slot, l.load, l.density, l.restitution);
            if (!v->parts.empty()) {
                VehiclePart* last = v->parts.back();
                if (loadIndex < static_cast<int>(last->loadSlots.size()))
                    attach(last->loadSlots[loadIndex]->sprite);
            }
            ++loadIndex;
        }
        // The vehicle is kept even when its head could not be built, so code that walks this list
        // must allow for a part without a body.
        vehicles.push_back(v);
    }
}
