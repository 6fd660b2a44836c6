#pragma once
// A real Box2D world for vehicle tests, with every vehicle picture available
// from a small test sprite sheet, and the silent audio engine recording the
// engine sounds.

#include <memory>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/headless_audio.h"
#include "vehicles/Vehicle.h"

// Loads the test sheet once per test program.
void loadTestVehiclePictures();

class VehicleTestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Built like a schedule row: the vehicle is deleted with the fixture.
    Vehicle* make(VehicleType type, b2Vec2 start, b2Vec2 cruise, float hitchBreakForce = 800.0f,
                  b2Vec2 finish = b2Vec2(40.0f, 1.0f), bool movesRight = true,
                  float minSpeed = 1.0f, float stallSpeed = 1.0f, float density = 45.0f);
    Vehicle* truckWithLoads(b2Vec2 start, b2Vec2 finish = b2Vec2(40.0f, 1.0f));
    // A flat ground road at height y from x0 to x1.
    void addGroundRoad(float y, float x0, float x1);
    void step(int steps = 1);
    int bodyCount() const { return world->GetBodyCount(); }
    // Looping effects playing in the silent audio engine.
    size_t enginesPlaying() const;

    std::unique_ptr<b2World> world;
    std::vector<Vehicle*> vehicles;
    engine::HeadlessAudio* audio = nullptr;
};
