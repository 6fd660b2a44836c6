// Driving: the head's speed law, hitches that break, arrival at the finish
// line and loss below the bottom of the level, and whole runs on a road.

#include <gtest/gtest.h>

#include "VehicleTestWorld.h"

namespace {

using Driving = VehicleTestWorld;

// Each row sets a velocity on the head, calls checkSpeed once and compares the result. No physics
// step runs in between, so neither gravity nor contact enters the numbers. Turning and the speed
// floor come before the gain: a car rolling back at -3 ends at 3 + 0.022, and a truck at 1.5 with
// a floor of 2 ends at 2 + 0.202.
TEST_F(Driving, SpeedLaw) {
    struct Case {
        const char* what;
        VehicleType type;
        bool movesRight;
        b2Vec2 cruise;
        float minSpeed;
        float stallSpeed;
        b2Vec2 velocity;
        b2Vec2 expected;
    };
    // The gain of one check is the time step times a rate that depends on the type: 0.02 * 1.1 =
    // 0.022 for the car and 0.02 * 10.1 = 0.202 for the truck. The upward component gains the same
    // amount whichever way the vehicle drives.
    const float car = 0.02f * 1.1f;
    const float truck = 0.02f * 10.1f;
    // Stalling is judged on the length of the velocity, and reaching stallSpeed exactly counts:
    // (0.6, 0.8) has length 1 and 1.004 rounds to 1.00, so both stay untouched, while 1.01 is
    // pushed. Above cruise only one component changes. The horizontal one is cut back to cruise,
    // unless the vehicle is climbing; then the climb is zeroed and the excess speed stays, as (15,
    // 0.3) giving (15, 0) shows.
    const Case cases[] = {
        {"below cruise gains forwards and upwards", VehicleType::Car, true, {14, 0}, 1, 1,
         {10.0f, 0.5f}, {10.0f + car, 0.5f + car}},
        {"right at cruise still counts as below", VehicleType::Car, true, {14, 0}, 1, 1,
         {14.0f, 0.0f}, {14.0f + car, car}},
        {"above cruise is clamped", VehicleType::Car, true, {14, 0}, 1, 1, {15.0f, -2.0f},
         {14.0f, -2.0f}},
        {"rising above cruise clamps the climb instead", VehicleType::Car, true, {14, 0}, 1, 1,
         {15.0f, 0.3f}, {15.0f, 0.0f}},
        {"rolling back is turned forwards", VehicleType::Car, true, {14, 0}, 1, 1,
         {-3.0f, 0.0f}, {3.0f + car, car}},
        {"slower than the floor starts from it", VehicleType::Truck, true, {6, 0}, 2, 1,
         {1.5f, 0.0f}, {2.0f + truck, truck}},
        {"at stall speed it is left alone", VehicleType::Car, true, {14, 0}, 1, 1,
         {0.6f, 0.8f}, {0.6f, 0.8f}},
        {"stall is judged on the rounded speed", VehicleType::Car, true, {14, 0}, 1, 1,
         {1.004f, 0.0f}, {1.004f, 0.0f}},
        {"just above stall is pushed", VehicleType::Car, true, {14, 0}, 1, 1, {1.01f, 0.0f},
         {1.01f + car, car}},
        {"left: rolling the wrong way", VehicleType::CarFlipped, false, {-16, 0}, 1, 1,
         {3.0f, 0.0f}, {-3.0f - car, car}},
        {"left: below cruise", VehicleType::CarFlipped, false, {-16, 0}, 1, 1, {-10.0f, 0.5f},
         {-10.0f - car, 0.5f + car}},
        {"left: slower than the floor", VehicleType::TruckFlipped, false, {-8, 0}, 2, 1,
         {-1.5f, 0.0f}, {-2.0f - truck, truck}},
        {"left: above cruise is clamped", VehicleType::CarFlipped, false, {-16, 0}, 1, 1,
         {-17.0f, -1.0f}, {-16.0f, -1.0f}},
        {"left: rising above cruise", VehicleType::CarFlipped, false, {-16, 0}, 1, 1,
         {-17.0f, 0.5f}, {-17.0f, 0.0f}},
        {"left: at stall speed", VehicleType::CarFlipped, false, {-16, 0}, 1, 1, {-1.0f, 0.0f},
         {-1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Vehicle* v = make(c.type, b2Vec2(0.0f, 10.0f), c.cruise, 800.0f, b2Vec2(100.0f, 0.0f),
                          c.movesRight, c.minSpeed, c.stallSpeed);
        v->parts[0]->body->SetLinearVelocity(c.velocity);
        v->checkSpeed(0.02f);
        const b2Vec2 got = v->parts[0]->body->GetLinearVelocity();
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.what;
    }
}

// The trailer must still have exactly the speed it had after resetToStart. A push on every part
// would show up here as a change from (6, 0), since nothing steps the world before the comparison.
TEST_F(Driving, OnlyTheHeadIsDriven) {
    Vehicle* truck = truckWithLoads(b2Vec2(0.0f, 10.0f));
    truck->resetToStart(true);
    truck->parts[0]->body->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    truck->checkSpeed(0.02f);
    EXPECT_GT(truck->parts[0]->body->GetLinearVelocity().x, 3.0f);
    EXPECT_EQ(truck->parts[1]->body->GetLinearVelocity(), b2Vec2(6.0f, 0.0f));
}

TEST_F(Driving, StallingStopsTheEngineForGood) {
    Vehicle* car = make(VehicleType::Car, b2Vec2(0.0f, 10.0f), b2Vec2(14.0f, 0.0f));
    car->resetToStart(true);
    ASSERT_EQ(enginesPlaying(), 1u);
    car->checkSpeed(0.02f);
    EXPECT_EQ(enginesPlaying(), 1u);
    // Sitting exactly at the stall speed is enough to silence the engine. The first checkSpeed, at
    // starting speed, proves that an ordinary check leaves the sound running.
    car->parts[0]->body->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    car->checkSpeed(0.02f);
    EXPECT_EQ(car->soundId, -1);
    EXPECT_EQ(enginesPlaying(), 0u);
    // Pushed faster again, it drives on without its sound.
    car->parts[0]->body->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
    car->checkSpeed(0.02f);
    EXPECT_GT(car->parts[0]->body->GetLinearVelocity().x, 5.0f);
    EXPECT_EQ(enginesPlaying(), 0u);
}

TEST_F(Driving, CurrentSpeedIsRounded) {
    Vehicle* car = make(VehicleType::Car, b2Vec2(0.0f, 10.0f), b2Vec2(14.0f, 0.0f));
    // The length is the root of 9 + 16.032, about 5.003, which two decimals turn into 5.00.
    car->parts[0]->body->SetLinearVelocity(b2Vec2(3.0f, 4.004f));
    EXPECT_FLOAT_EQ(car->getCurrentSpeed(), 5.0f);
}

// A truck pulling its trailer on a road, a few frames into the run.
class Hitches : public VehicleTestWorld {
protected:
    // The base SetUp has to run first, as the road and the truck are built on what it prepares.
    // The ten frames let the solver load the hitch: Box2D reports a joint's reaction from the
    // impulses of the last step, so before any step there would be nothing to measure.
    void SetUp() override {
        VehicleTestWorld::SetUp();
        addGroundRoad(1.0f, -10.0f, 200.0f);
        truck = truckWithLoads(b2Vec2(2.0f, 1.0f));
        truck->resetToStart(true);
        for (int i = 0; i < 10; ++i) {
            step();
            truck->checkSpeed(0.02f);
        }
        ASSERT_EQ(truck->hitchJoints.size(), 1u);
        // GetReactionForce takes the inverse time step, and 50 is 1 / 0.02. The tests use the
        // rounded value as the limit, which relies on checkJoints rounding the force too: a raw
        // 123.454 would exceed a limit of 123.45 and break a hitch that should hold.
        pull = Vehicle::twoDecimal(truck->hitchJoints[0]->GetReactionForce(50.0f).Length());
        ASSERT_GT(pull, 0.0f);
    }
    Vehicle* truck = nullptr;
    // Load on the hitch at the end of SetUp. It serves as a limit only while the world is not
    // stepped again, because the next step changes the reaction force.
    float pull = 0.0f;
};

TEST_F(Hitches, HoldsAtItsLimit) {
    truck->hitchBreakForce = pull;
    truck->checkJoints(50.0f);
    EXPECT_EQ(truck->hitchJoints.size(), 1u);
    EXPECT_EQ(world->GetJointCount(), 1);
}

TEST_F(Hitches, BreaksAboveItsLimitAndTheTrailerLosesATenth) {
    b2Body* trailer = truck->parts[1]->body;
    const b2Vec2 before = trailer->GetLinearVelocity();
    ASSERT_GT(before.x, 1.0f);
    // One hundredth is the smallest difference that survives rounding to two decimals, so this
    // test and HoldsAtItsLimit pin the comparison from both sides: equal holds, just above breaks.
    truck->hitchBreakForce = pull - 0.01f;
    truck->checkJoints(50.0f);
    EXPECT_TRUE(truck->hitchJoints.empty());
    EXPECT_EQ(world->GetJointCount(), 0);
    EXPECT_FLOAT_EQ(trailer->GetLinearVelocity().x, 0.9f * before.x);
    EXPECT_FLOAT_EQ(trailer->GetLinearVelocity().y, before.y);
    // The head keeps its speed.
    EXPECT_GT(truck->parts[0]->body->GetLinearVelocity().x, 0.9f * before.x);
}

// Both hitches have to go in a single call, so removing one joint must not make the check skip the
// next. Each wagon is slowed once, for its own hitch: the last one ends at 0.9 of its speed, not
// at 0.81.
TEST_F(Driving, EveryOverloadedHitchOfATrainBreaksInOneCheck) {
    addGroundRoad(1.0f, -50.0f, 200.0f);
    Vehicle* train = make(VehicleType::Train, b2Vec2(40.0f, 1.0f), b2Vec2(6.0f, 0.0f), 7000.0f);
    train->addPartVehicle(1, 5.0f, 0.1f);
    train->addPartVehicle(2, 5.0f, 0.1f);
    train->resetToStart(true);
    step(5);
    std::vector<float> before;
    for (const VehiclePart* part : train->parts) before.push_back(part->body->GetLinearVelocity().x);
    // A force has no negative length, so a limit of -1 breaks every hitch, even one that carries
    // no load at all.
    train->hitchBreakForce = -1.0f;
    train->checkJoints(50.0f);
    EXPECT_TRUE(train->hitchJoints.empty());
    EXPECT_EQ(world->GetJointCount(), 0);
    EXPECT_FLOAT_EQ(train->parts[0]->body->GetLinearVelocity().x, before[0]);
    EXPECT_FLOAT_EQ(train->parts[1]->body->GetLinearVelocity().x, 0.9f * before[1]);
    EXPECT_FLOAT_EQ(train->parts[2]->body->GetLinearVelocity().x, 0.9f * before[2]);
}

// Moves the body's origin directly and sets its angle to zero. The velocity is kept and no step
// follows by itself, so the checks see exactly these coordinates.
void place(const VehiclePart* part, float x, float y) {
    part->body->SetTransform(b2Vec2(x, y), 0.0f);
}

// The part that lags behind decides: with the line at x = 40, a trailer at 39.99 holds back a head
// at 45, and 40.0 lets both through. Arrival also stops the engine sound, which is why the sound
// is counted before and after.
TEST_F(Driving, ArrivalNeedsEveryPartPastTheLine) {
    Vehicle* truck = truckWithLoads(b2Vec2(2.0f, 1.0f), b2Vec2(40.0f, 1.0f));
    truck->resetToStart(true);
    ASSERT_EQ(enginesPlaying(), 1u);
    EXPECT_EQ(truck->checkWinState(), 0);

    place(truck->parts[0], 45.0f, 1.0f);
    place(truck->parts[1], 39.99f, 1.0f);
    EXPECT_EQ(truck->checkWinState(), 0) << "the trailer has not crossed";
    EXPECT_EQ(enginesPlaying(), 1u);

    place(truck->parts[1], 40.0f, 1.0f);
    EXPECT_EQ(truck->checkWinState(), 1) << "on the line counts";
    EXPECT_EQ(truck->soundId, -1);
    EXPECT_EQ(enginesPlaying(), 0u);

    // Judged afresh each frame: rolling back undoes it.
    place(truck->parts[0], 39.0f, 1.0f);
    EXPECT_EQ(truck->checkWinState(), 0);
    place(truck->parts[0], 45.0f, 1.0f);
    EXPECT_EQ(truck->checkWinState(), 1);

    // The loads do not matter here, nor does the height.
    place(truck->parts[1], 41.0f, -5.0f);
    truck->parts[1]->loadSlots[0]->body->SetTransform(b2Vec2(10.0f, 1.0f), 0.0f);
    EXPECT_EQ(truck->checkWinState(), 1);
}

// Both parts are past the line here, so only the broken hitch can keep checkWinState at 0. The
// engine goes on playing because the sound stops on arrival, not on the loss of a trailer.
TEST_F(Driving, ALooseTrailerNeverArrives) {
    Vehicle* truck = truckWithLoads(b2Vec2(2.0f, 1.0f), b2Vec2(40.0f, 1.0f));
    truck->resetToStart(true);
    step();
    truck->hitchBreakForce = -1.0f;
    truck->checkJoints(50.0f);
    ASSERT_TRUE(truck->hitchJoints.empty());
    place(truck->parts[0], 50.0f, 1.0f);
    place(truck->parts[1], 45.0f, 1.0f);
    EXPECT_EQ(truck->checkWinState(), 0);
    EXPECT_EQ(enginesPlaying(), 1u);
}

TEST_F(Driving, LeftDriverArrivesWhenItsFrontEndIsPast) {
    Vehicle* car = make(VehicleType::CarFlipped, b2Vec2(30.0f, 1.0f), b2Vec2(-14.0f, 0.0f), 500.0f,
                        b2Vec2(10.0f, 1.0f), false);
    // For a left driver the width is added to the position before comparing with the line at x =
    // 10: 6.35 + 3.66 = 10.01 is still short, while 6.34 + 3.66 = 10.00 counts as across.
    place(car->parts[0], 6.35f, 1.0f);
    EXPECT_EQ(car->checkWinState(), 0);
    place(car->parts[0], 10.0f - 3.66f, 1.0f);
    EXPECT_EQ(car->checkWinState(), 1);
}

// A body is lost when it is strictly below y = 0 and has not passed the finish line. The line
// itself is treated differently by kind: a head at x = 20 counts as past it, but a load at x = 20
// is still lost. Keep the two comparisons apart when changing checkLoseState.
TEST_F(Driving, LossRules) {
    enum Body { Head, Trailer, Load0 };
    struct Case {
        const char* what;
        bool movesRight;
        Body moved;
        b2Vec2 to;
        int lost;
    };
    // The finish line is x = 20; everything else stays well above y = 0.
    const Case cases[] = {
        {"head falls before the line", true, Head, {10.0f, -0.1f}, 1},
        {"head falls after the line", true, Head, {25.0f, -0.1f}, 0},
        {"head falls on the line", true, Head, {20.0f, -0.1f}, 0},
        {"head at the bottom line itself", true, Head, {10.0f, 0.0f}, 0},
        {"trailer falls before the line", true, Trailer, {10.0f, -3.0f}, 1},
        {"load falls before the line", true, Load0, {10.0f, -0.1f}, 1},
        {"load falls on the line", true, Load0, {20.0f, -0.1f}, 1},
        {"load falls after the line", true, Load0, {21.0f, -0.1f}, 0},
        {"left: head falls before the line", false, Head, {25.0f, -0.1f}, 1},
        {"left: head falls after the line", false, Head, {15.0f, -0.1f}, 0},
        {"left: load falls before the line", false, Load0, {25.0f, -0.1f}, 1},
        {"left: load falls after the line", false, Load0, {15.0f, -0.1f}, 0},
    };
    for (const Case& c : cases) {
        Vehicle* truck = truckWithLoads(b2Vec2(2.0f, 50.0f), b2Vec2(20.0f, 1.0f));
        // Only the direction flag is switched on an otherwise unchanged truck, so the left rows
        // test the mirrored comparison alone: 25 is then before the line and 15 after it.
        truck->movesRight = c.movesRight;
        b2Body* body = c.moved == Head      ? truck->parts[0]->body
                       : c.moved == Trailer ? truck->parts[1]->body
                                            : truck->parts[1]->loadSlots[0]->body;
        body->SetTransform(c.to, 0.0f);
        EXPECT_EQ(truck->checkLoseState(), c.lost) << c.what;
    }
}

// The two checks are independent and can both return 1 in the same frame, here with a load at (12,
// -0.5) behind a truck that is across. Whoever calls them has to decide which result counts.
TEST_F(Driving, ALostLoadLosesEvenThoughTheTruckArrives) {
    Vehicle* truck = truckWithLoads(b2Vec2(2.0f, 1.0f), b2Vec2(20.0f, 1.0f));
    place(truck->parts[0], 30.0f, 1.0f);
    place(truck->parts[1], 25.0f, 1.0f);
    truck->parts[1]->loadSlots[1]->body->SetTransform(b2Vec2(12.0f, -0.5f), 0.0f);
    EXPECT_EQ(truck->checkWinState(), 1);
    EXPECT_EQ(truck->checkLoseState(), 1);
}

// Both flags stay false when the run uses up its frames. A run that ends early does not count its
// final frame, because the break skips the increment.
struct Outcome {
    bool arrived = false;
    bool lost = false;
    int frames = 0;
};

class Runs : public VehicleTestWorld {
protected:
    // Frame by frame, as the scene runs it: physics, then the checks.
    Outcome run(Vehicle* v, int maxFrames) {
        v->resetToStart(true);
        Outcome out;
        for (; out.frames < maxFrames; ++out.frames) {
            step();
            v->checkJoints(50.0f);
            v->checkSpeed(0.02f);
            // Arrival is asked first and ends the loop, so a frame in which both checks would
            // return 1 is reported as arrived, with lost left false.
            if (v->checkWinState()) {
                out.arrived = true;
                break;
            }
            if (v->checkLoseState()) {
                out.lost = true;
                break;
            }
        }
        return out;
    }
};

TEST_F(Runs, TruckWithTrailerAndLoadsCrossesAFlatRoad) {
    addGroundRoad(1.0f, -10.0f, 200.0f);
    Vehicle* truck = truckWithLoads(b2Vec2(2.0f, 1.0f), b2Vec2(40.0f, 1.0f));
    // At 0.02 s a frame, 38 m at 6 m/s takes about 317 frames. The limit of 1500 leaves so much
    // room that running out means the truck got stuck, not that it was slow.
    const Outcome out = run(truck, 1500);
    ASSERT_TRUE(out.arrived) << "after " << out.frames << " frames the head is at "
                             << truck->parts[0]->body->GetPosition().x;
    EXPECT_FALSE(out.lost);
    // About 38 m at up to 6 m/s.
    EXPECT_GT(out.frames, 300);
    EXPECT_EQ(truck->hitchJoints.size(), 1u);
    EXPECT_EQ(enginesPlaying(), 0u);
    EXPECT_NEAR(truck->getCurrentSpeed(), 6.0f, 0.5f);

    const VehiclePart* trailer = truck->parts[1];
    const b2Vec2 t = trailer->body->GetPosition();
    // The trailer's own position is the reference, as it has moved with the truck. A load's x is
    // its left edge, so its width is added for the right one; 0.1 of slack at both ends allows for
    // slight sliding.
    for (const VehicleLoad* load : trailer->loadSlots) {
        const b2Vec2 p = load->body->GetPosition();
        EXPECT_GT(p.x, t.x - 0.1f) << "load still on the trailer";
        EXPECT_LT(p.x + load->width, t.x + trailer->width + 0.1f);
        EXPECT_GT(p.y, t.y + 0.3f);
        EXPECT_LT(p.y, t.y + 1.5f);
    }
    // run stops at arrival without asking for a loss in that frame, so the question is put here
    // separately.
    EXPECT_EQ(truck->checkLoseState(), 0);
}

TEST_F(Runs, EveryKindOfHeadCrossesAFlatRoad) {
    struct Case {
        VehicleType type;
        bool movesRight;
        float cruise;
        int wagons;
        float hitch;
    };
    const Case cases[] = {
        {VehicleType::Car, true, 14.0f, 0, 500.0f},
        {VehicleType::CarFlipped, false, -14.0f, 0, 500.0f},
        {VehicleType::TruckFlippedSlow, false, -6.0f, 0, 800.0f},
        {VehicleType::Train, true, 6.0f, 2, 14000.0f},
    };
    // The road reaches far to the left of x = 0, where the train starts with its wagons behind it,
    // and far beyond both finish lines, so no run can fail for lack of road.
    addGroundRoad(1.0f, -100.0f, 200.0f);
    for (const Case& c : cases) {
        const b2Vec2 start(c.movesRight ? 0.0f : 60.0f, 1.0f);
        const b2Vec2 finish(c.movesRight ? 40.0f : 20.0f, 1.0f);
        Vehicle* v = make(c.type, start, b2Vec2(c.cruise, 0.0f), c.hitch, finish, c.movesRight,
                          1.0f, 1.0f, 20.0f);
        for (int i = 0; i < c.wagons; ++i) v->addPartVehicle(i + 1, 5.0f, 0.1f);
        const Outcome out = run(v, 2000);
        EXPECT_TRUE(out.arrived) << v->namePrefix << " at "
                                 << v->parts[0]->body->GetPosition().x;
        // Counts surviving hitches: two for the train, none for the heads that pull nothing.
        EXPECT_EQ(v->hitchJoints.size(), static_cast<size_t>(c.wagons));
        v->dispose();  // the next one has the road to itself
    }
}

TEST_F(Runs, ADropWithoutABridgeLosesTheRun) {
    // The gap opens at x = 10, well before the line at 40, so whatever falls below y = 0 there is
    // lost rather than past the finish.
    addGroundRoad(1.0f, -10.0f, 10.0f);  // the road ends at a gap
    Vehicle* truck = truckWithLoads(b2Vec2(2.0f, 1.0f), b2Vec2(40.0f, 1.0f));
    const Outcome out = run(truck, 1500);
    EXPECT_TRUE(out.lost);
    EXPECT_FALSE(out.arrived);
}

} // namespace
