// The vehicles a run starts with: which row, which markers, which pictures.

#include <gtest/gtest.h>

#include "camera/PanZoomLayer.h"
#include "scene_fixture.h"
#include "vehicles/Vehicle.h"

namespace {

// Pictures of the run's vehicles that sit in the camera layer at z 204.
int vehiclePicturesShown(GameScene* game) {
    // Looks at each part's own sprite and at the sprites of the loads in its slots. One that is
    // missing, hangs under another parent or has a different z is not counted.
    int n = 0;
    for (Vehicle* v : game->vehicles)
        for (VehiclePart* part : v->parts) {
            if (part->sprite && part->sprite->getParent() == game->panZoomLayer &&
                part->sprite->getLocalZOrder() == 204)
                ++n;
            for (VehicleLoad* load : part->loadSlots)
                if (load->sprite && load->sprite->getParent() == game->panZoomLayer &&
                    load->sprite->getLocalZOrder() == 204)
                    ++n;
        }
    return n;
}

int movingBodies(GameScene* game) {
    int n = 0;
    // Walks Box2D's linked list of bodies. Static bodies and those without user data are skipped,
    // so the ground does not count.
    for (b2Body* b = game->world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->GetUserData().pointer) ++n;
    return n;
}

} // namespace

TEST_F(SceneTest, LevelsOneAndSevenSendTheSameSingleTruck) {
    struct Seen {
        VehicleType type;
        size_t parts;
        b2Vec2 cruise;
        float hitch;
    } seen[2];
    int i = 0;
    for (int level : {1, 7}) {
        GameScene* game = openPastTutorial(level);
        ASSERT_NE(game, nullptr);
        // Called directly rather than through ActionPlay, as just the vehicles it creates matter
        // here.
        game->startSimulation();
        ASSERT_EQ(game->vehicles.size(), 1u) << level;
        const Vehicle* v = game->vehicles[0];
        // Copied as plain values, because the vehicle may not outlive the scene that is ended at
        // the bottom of the loop.
        seen[i++] = {v->type, v->parts.size(), v->cruiseVelocity, v->hitchBreakForce};
        EXPECT_EQ(v->type, VehicleType::Truck) << level;
        EXPECT_EQ(v->parts.size(), 1u) << level;
        EXPECT_EQ(v->cruiseVelocity, b2Vec2(6, 0)) << level;
        EXPECT_FLOAT_EQ(v->minSpeed, 1.0f) << level;
        EXPECT_FLOAT_EQ(v->stallSpeed, 1.0f) << level;
        EXPECT_FLOAT_EQ(v->hitchBreakForce, 800.0f) << level;
        EXPECT_TRUE(v->movesRight) << level;
        EXPECT_EQ(v->finishPoint, game->vehicleFinishPoints[0]) << level;
        engine::Director::instance().end();
    }
    EXPECT_EQ(seen[0].type, seen[1].type);
    EXPECT_EQ(seen[0].parts, seen[1].parts);
}

TEST_F(SceneTest, LevelTwosTruckCarriesTwoLoadsInItsTrailer) {
    GameScene* game = openPastTutorial(2);
    ASSERT_NE(game, nullptr);
    game->ActionPlay(nullptr);
    ASSERT_EQ(game->sceneMode, 0);
    ASSERT_EQ(game->vehicles.size(), 1u);
    const Vehicle* truck = game->vehicles[0];
    ASSERT_EQ(truck->parts.size(), 2u) << "truck and trailer";
    // Summed over both parts, so the check holds for the total and not for how the loads are
    // shared out between them.
    EXPECT_EQ(truck->parts[0]->loadSlots.size() + truck->parts[1]->loadSlots.size(), 2u);
    EXPECT_EQ(vehiclePicturesShown(game), 4) << "truck, trailer and two loads, over the beams";
    // Truck, trailer and two loads make four; it is a lower bound, since further bodies may move
    // too.
    EXPECT_GE(movingBodies(game), 4);
}

TEST_F(SceneTest, EveryRunStartsWithFreshVehiclesFromTheSameRow) {
    GameScene* game = openPastTutorial(2);
    ASSERT_NE(game, nullptr);
    game->ActionPlay(nullptr);
    ASSERT_EQ(game->vehicles.size(), 1u);
    // Lets the first run play for a while, so the second one does not start from an untouched
    // world.
    engine::Director::instance().advance(0.5);
    game->ActionCancel(nullptr);
    gm->fuel = 100.0;
    game->ActionPlay(nullptr);
    ASSERT_EQ(game->vehicles.size(), 1u) << "the last run's truck is gone";
    EXPECT_EQ(game->vehicles[0]->parts.size(), 2u);
    // Four again, not eight: the pictures of the first run have left the camera layer.
    EXPECT_EQ(vehiclePicturesShown(game), 4);
    // A body's user data holds the address of its sprite, so this counts the bodies tied to the
    // new truck's picture. More than one would mean the truck was built twice.
    int truckBodies = 0;
    for (b2Body* b = game->world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->GetUserData().pointer == reinterpret_cast<uintptr_t>(game->vehicles[0]->parts[0]->sprite))
            ++truckBodies;
    EXPECT_EQ(truckBodies, 1);
}

TEST_F(SceneTest, ARowUsesItsOwnMarkersInItsOwnOrder) {
    // Level 45's car starts at marker 1 and its truck at marker 0; the car
    // comes first. The markers are set by hand on a loaded level.
    GameScene* game = openPastTutorial(1);
    ASSERT_NE(game, nullptr);
    // Changed on the loaded level so that addVehicles picks the row of level 45. The two marker
    // lists are indexed together: start 1 at x = -6 belongs to finish 1 at x = 34.
    game->levelNumber = 45;
    game->vehicleStartPoints = {b2Vec2(30, 6), b2Vec2(-6, 6)};
    game->vehicleFinishPoints = {b2Vec2(-2, 6), b2Vec2(34, 6)};
    // Empties the world first, so that the vehicles counted below come from addVehicles alone.
    game->resetWorld();
    game->addVehicles();
    ASSERT_EQ(game->vehicles.size(), 2u);
    EXPECT_EQ(game->vehicles[0]->type, VehicleType::Car);
    // Finish 1, to the right of its start, so the car moves right. The truck goes from start 0 at
    // x = 30 to finish 0 at x = -2 and so moves left.
    EXPECT_EQ(game->vehicles[0]->finishPoint, b2Vec2(34, 6));
    EXPECT_TRUE(game->vehicles[0]->movesRight);
    EXPECT_EQ(game->vehicles[1]->type, VehicleType::TruckFlipped);
    EXPECT_EQ(game->vehicles[1]->finishPoint, b2Vec2(-2, 6));
    EXPECT_FALSE(game->vehicles[1]->movesRight);
    EXPECT_LT(game->vehicles[0]->parts[0]->startPosition.x, 0.0f) << "the car starts at marker 1, on the left";
    EXPECT_GT(game->vehicles[1]->parts[0]->startPosition.x, 20.0f) << "the truck at marker 0, on the right";

    // A row whose marker the level lacks reads nothing past the list.
    game->resetWorld();
    // With one marker left, index 1 is past the end: the car is skipped and the truck at index 0
    // is still made. The size of 1 also shows that the two earlier vehicles are gone.
    game->vehicleStartPoints = {b2Vec2(30, 6)};
    game->vehicleFinishPoints = {b2Vec2(-2, 6)};
    game->addVehicles();
    ASSERT_EQ(game->vehicles.size(), 1u);
    EXPECT_EQ(game->vehicles[0]->type, VehicleType::TruckFlipped);
    // Put back before TearDown ends the scene, since closing a level saves its construction.
    game->levelNumber = 1;
}
