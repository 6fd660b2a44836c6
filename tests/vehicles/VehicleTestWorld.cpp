/*
 * Gives each test its own physics world, a recording audio engine and vehicles that are cleaned up
 * for it. Pictures are loaded before anything is built, and make() notes each vehicle so that
 * TearDown can dispose it while the world still exists. Automatic force clearing is off, so step()
 * clears the forces itself after each 0.02 s. Sound and scale are set anew for every test, which
 * may therefore change them freely.
 */
#include "VehicleTestWorld.h"

#include "engine/node.h"
#include "physics/CollisionFilter.h"
#include "state/GameManager.h"

void VehicleTestWorld::SetUp() {
    loadTestVehiclePictures();
    world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    world->SetAutoClearForces(false);
    auto headless = std::make_unique<engine::HeadlessAudio>();
    // The plain pointer is taken before install() receives the ownership; it is for looking only.
    audio = headless.get();
    engine::AudioEngine::install(std::move(headless));
    GameManager::MyApplication()->soundOn = true;
    GameManager::MyApplication()->pixelsPerMeter = 55.1f;
}

void VehicleTestWorld::TearDown() {
    for (Vehicle* v : vehicles) {
        v->dispose();
        delete v;
    }
    vehicles.clear();
    world.reset();
    engine::AudioEngine::install(nullptr);
    engine::NodePool::sweep();
}

Vehicle* VehicleTestWorld::make(VehicleType type, b2Vec2 start, b2Vec2 cruise,
                                float hitchBreakForce, b2Vec2 finish, bool movesRight,
                                float minSpeed, float stallSpeed, float density) {
    auto* v = new Vehicle(world.get(), type, density, 0.1f, start, cruise, minSpeed, stallSpeed,
                          hitchBreakForce, finish, movesRight);
    vehicles.push_back(v);
    return v;
}

Vehicle* VehicleTestWorld::truckWithLoads(b2Vec2 start, b2Vec2 finish) {
    Vehicle* truck = make(VehicleType::Truck, start, b2Vec2(6.0f, 0.0f), 800.0f, finish);
    // The trailer must come before the loads, because the truck's head has no slots to take them.
    truck->addPartVehicle(1, 20.0f, 0.1f);
    truck->addPartLoad(0, 1, 10.0f, 0.1f);
    truck->addPartLoad(1, 1, 10.0f, 0.1f);
    return truck;
}

void VehicleTestWorld::addGroundRoad(float y, float x0, float x1) {
    b2BodyDef def;
    b2Body* ground = world->CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(x0, y), b2Vec2(x1, y));
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.friction = 0.0f;
    fixture.restitution = 0.1f;
    fixture.filter = collision::kGroundRoad.toB2();
    ground->CreateFixture(&fixture);
}

void VehicleTestWorld::step(int steps) {
    for (int i = 0; i < steps; ++i) {
        world->Step(0.02f, 8, 3);
        world->ClearForces();
    }
}

size_t VehicleTestWorld::enginesPlaying() const { return audio->loopingEffects().size(); }
