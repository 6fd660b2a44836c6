#pragma once
// A vehicle: a head, optionally trailers behind it and loads in the
// trailers' slots, built in a Box2D world from the built-in descriptions.
// The world owns the bodies and hitch joints; the vehicle owns its part and
// load records. Every body's user data is its picture.

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "physics/PinBreak.h"
#include "vehicles/VehicleLoad.h"
#include "vehicles/VehiclePart.h"
#include "vehicles/VehicleType.h"

class Vehicle {
public:
    Vehicle(b2World* world, VehicleType type, float density, float restitution, b2Vec2 startPoint,
            b2Vec2 cruiseVelocity, float minSpeed, float stallSpeed, float hitchBreakForce,
            b2Vec2 finishPoint, bool movesRight);
    // Frees the records only; the world may already be gone. Call dispose()
    // first while the world lives.
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    // Assembly.
    void addPartVehicle(int trailerNumber, float density, float restitution);
    void addPartLoad(int slotNumber, int loadNumber, float density, float restitution);
    void resetToStart(bool running);
    void dispose();

    // Per-frame driving and outcome. The first hitch to break, if none has
    // yet, is written to `firstBreak` as of `now`.
    void checkJoints(float inverseTimeStep, HitchBreak* firstBreak = nullptr, RunMoment now = {});
    void checkSpeed(float timeStep);
    int checkWinState();
    int checkLoseState();
    void stopSound();
    float getCurrentSpeed() const;

    // Descriptions and parsing.
    static std::string getVehicle(VehicleType type);
    static std::string getPartVehicle(const std::string& key);
    static std::string getLoadVehicle(const std::string& key);
    static std::vector<std::string> split(const std::string& text, char separator);
    static void split(const std::string& text, char separator, std::vector<std::string>& out);
    static float twoDecimal(float x);
    bool parseSVG(VehicleType partType, const std::string& key, int index, b2Vec2 position,
                  float density, float restitution);
    bool parseLoadSVG(const std::string& key, int slotIndex, float density, float restitution);

    int soundId = -1;
    std::string soundFile;
    float acceleration = 0.0f;
    std::vector<b2RevoluteJoint*> hitchJoints;
    bool movesRight = true;
    float hitchBreakForce = 0.0f;
    float minSpeed = 0.0f;
    float stallSpeed = 0.0f;
    b2Vec2 cruiseVelocity{0.0f, 0.0f};
    std::string namePrefix;
    b2Vec2 finishPoint{0.0f, 0.0f};
    b2World* world = nullptr;
    std::vector<VehiclePart*> parts;
    VehicleType type = VehicleType::Car;

private:
    void destroyHitches();
    void coupleParts();
    void deleteRecords();
};
