#pragma once
// The game screen: owner of the level's world (anchors, terrain, approach
// roads), the player's construction, the physics world and the vehicles of
// a run. Each subsystem defines its own operations in its own folder; keep
// members and declarations in the block of the subsystem they belong to.

#include <cstdint>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/input.h"
#include "engine/scene.h"
#include "engine/types.h"
#include "physics/ConnType.h"
#include "physics/ObjectType.h"

class Anchor;
class Conn;
class PanZoomLayer;
class StaticBody;
class Vehicle;
struct StageJoint;

class GameScene : public engine::Layer {
public:
    GameScene();
    ~GameScene() override;

    // ---- Shared state -------------------------------------------------------
    int levelNumber = 1;
    int sceneMode = 1;  // 0 run in progress, 1 construction, 2 won, 3 lost
    engine::Size visibleSize{0.0f, 0.0f};
    PanZoomLayer* panZoomLayer = nullptr;
    engine::TouchListener* touchListener = nullptr;
    bool isPopupOpen = false;

    // ---- World (scene/GameSceneWorld.cpp) -----------------------------------
    // The scene owns every object in these lists and the world; the world
    // owns bodies and joints.
    b2World* world = nullptr;
    std::vector<Anchor*> anchors;
    std::vector<StaticBody*> staticBodies;
    std::vector<Conn*> conns;  // in creation order
    std::vector<StageJoint*> stageJoints;
    std::vector<Vehicle*> vehicles;
    float gravity = 9.81f;

    // Rebuilds the physics world: every object gets a fresh body.
    void resetWorld();
    // Deletes every world object; the physics world is not touched.
    void clearObjects();

    // ---- Level (level/) -----------------------------------------------------
    std::vector<b2Vec2> vehicleStartPoints;
    std::vector<b2Vec2> vehicleFinishPoints;
    std::vector<b2PolygonShape*> blockedAreas;  // terrain the editor keeps beam ends out of
    float levelWidth = 0.0f;
    float levelHeight = 0.0f;
    float gridTop = 0.0f;
    float gridBottom = 0.0f;
    int wayType = 0;  // approach roads are road (0) or rail (1)

    static std::string getLevel(int level);
    // Loads the level's description into the scene. A malformed description
    // loads nothing and returns false.
    bool parseSVG(int level, float groundRestitution);
    // Same, from a description text.
    bool parseSVGText(const std::string& description, float groundRestitution);
    static bool replaceFirst(std::string& s, const std::string& from, const std::string& to);
    static float twoDecimal(float x);

    // ---- Pins and breaking (physics/) ---------------------------------------
    float anchorDiameter = 0.5f;
    float woodStrength = 0.5f;
    float steelStrength = 0.9f;
    float roadStrength = 0.6f;
    float railStrength = 0.7f;
    float reservedStrength = 0.4f;
    float forceFactor = 8600.0f;
    float jointStretchLimit = 0.5f;
    float reactionRate = 50.0f;  // inverse physics step, turns impulses into forces
    float lastJointForce = 0.0f;
    float peakJointForce = 0.0f;

    ObjectType ConTypetoObjectType(Conn* conn);
    double getMaxForce(ObjectType a, ObjectType b);
    b2RevoluteJoint* addJoint(b2Body* bodyA, b2Body* bodyB, b2Vec2 point, double maxForce, bool);
    void updateJoints();
    void clearJoints();
    // After every physics step of a run: breaks overloaded and stretched pins.
    void checkStageJoints();

    // ---- Run (scene/) -------------------------------------------------------
    float speedStep = 0.02f;
    float stepSeconds = 0.02f;
    double stepAccumulator = 0.0;
    int runLost = 0;
    int finishedVehicles = 0;
    uint8_t lastWinState = 0;
    int failedRuns = 0;
    engine::Vec2 savedCameraPosition{0.0f, 0.0f};
    float savedCameraScale = 1.0f;

    // ---- Editor (editor/) ---------------------------------------------------
    float gridDotSize = 0.1f;
    float gridStep = 1.0f;
    bool showGrid = true;
    int beamBudget = 0;
    int beamsUsed = 0;
    std::vector<b2Vec2> existingWoodBeams;
    std::vector<b2Vec2> existingRoadBeams;
    std::vector<b2Vec2> existingRailBeams;
    std::vector<b2Vec2> existingSteelBeams;

    // ---- Tutorials (ui/) ----------------------------------------------------
    bool tutorialOneActive = false;
    bool tutorialTwoActive = false;
    int tutorialStep = 0;
};
