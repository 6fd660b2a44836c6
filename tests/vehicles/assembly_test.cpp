// Building vehicles in a world: parts, hitch points, load slots, start
// positions, hitches, pictures, engine sound and disposal.

#include <cmath>

#include <gtest/gtest.h>

#include "VehicleTestWorld.h"
#include "engine/sprite.h"
#include "physics/CollisionFilter.h"
#include "state/GameManager.h"

namespace {

using Assembly = VehicleTestWorld;

// Box2D offers no public count of a body's fixtures, so the list is walked.
int fixtureCount(b2Body* body) {
    int n = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

TEST_F(Assembly, TruckTrailerParsesIntoWheelHitchAndSlots) {
    Vehicle* truck = make(VehicleType::Truck, b2Vec2(10.0f, 5.0f), b2Vec2(6.0f, 0.0f));
    // The density 20 and restitution 0.3 given here must turn up on every fixture of the trailer
    // below.
    truck->addPartVehicle(1, 20.0f, 0.3f);
    ASSERT_EQ(truck->parts.size(), 2u);
    const VehiclePart* trailer = truck->parts[1];
    ASSERT_NE(trailer->body, nullptr);
    EXPECT_FLOAT_EQ(trailer->width, 2.34f);
    EXPECT_FLOAT_EQ(trailer->height, 1.17f);
    EXPECT_EQ(trailer->anchorFront, b2Vec2(2.3f, 0.66f));
    // A zero rear anchor means that this trailer has no hitch point for another part behind it.
    EXPECT_EQ(trailer->anchorRear, b2Vec2(0.0f, 0.0f));
    ASSERT_EQ(trailer->loadSlots.size(), 2u);
    EXPECT_EQ(trailer->loadSlots[0]->slotNumber, 0);
    EXPECT_EQ(trailer->loadSlots[0]->slotPosition, b2Vec2(0.35f, 0.67f));
    EXPECT_EQ(trailer->loadSlots[1]->slotNumber, 1);
    EXPECT_EQ(trailer->loadSlots[1]->slotPosition, b2Vec2(0.35f, 0.99f));
    // A slot exists before it is filled: it knows its number and place, but has no body yet.
    EXPECT_FALSE(trailer->loadSlots[0]->loaded);
    EXPECT_EQ(trailer->loadSlots[0]->body, nullptr);

    int circles = 0, boxes = 0;
    std::vector<float> angles;
    for (b2Fixture* f = trailer->body->GetFixtureList(); f; f = f->GetNext()) {
        EXPECT_EQ(f->GetFriction(), 0.0f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.3f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 20.0f);
        EXPECT_EQ(f->GetFilterData().categoryBits, 0x0008);
        EXPECT_EQ(f->GetFilterData().maskBits, 0x000D);
        // Box2D's default filter lets two fixtures with the same positive group collide whatever
        // their masks say; the masks decide only between different groups.
        EXPECT_EQ(f->GetFilterData().groupIndex, 8);
        if (f->GetType() == b2Shape::e_circle) {
            ++circles;
            auto* c = static_cast<b2CircleShape*>(f->GetShape());
            EXPECT_FLOAT_EQ(c->m_radius, 0.3f);
            EXPECT_EQ(c->m_p, b2Vec2(0.62f, 0.3f));
        } else {
            ++boxes;
            // A box's first edge runs along its rotated x axis.
            auto* p = static_cast<b2PolygonShape*>(f->GetShape());
            const b2Vec2 e = p->m_vertices[1] - p->m_vertices[0];
            angles.push_back(std::atan2(e.y, e.x));
        }
    }
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(boxes, 3);
    // Box2D puts each new fixture at the head of the body's list, so the order found depends on
    // the order of building. Sorting makes the check independent of it.
    std::sort(angles.begin(), angles.end());
    ASSERT_EQ(angles.size(), 3u);
    // Two boxes lean by 0.07 rad, about 4 degrees, and one stands at 1.65 rad, a little past
    // upright at about 94.5 degrees.
    EXPECT_NEAR(angles[0], 0.07f, 1e-5);
    EXPECT_NEAR(angles[1], 0.07f, 1e-5);
    EXPECT_NEAR(angles[2], 1.65f, 1e-5);
}

TEST_F(Assembly, CarWheelsAreRounded) {
    Vehicle* car = make(VehicleType::Car, b2Vec2(0.0f, 2.0f), b2Vec2(14.0f, 0.0f));
    const VehiclePart* head = car->parts[0];
    EXPECT_FLOAT_EQ(head->width, 3.66f);
    EXPECT_EQ(fixtureCount(head->body), 4);  // three circles and one box
    // Without this flag the test would pass even if no circle had the expected centre, since the
    // radius is checked only on a match.
    bool found = false;
    for (b2Fixture* f = head->body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetType() != b2Shape::e_circle) continue;
        auto* c = static_cast<b2CircleShape*>(f->GetShape());
        // Exact comparison works because the expected number goes through the same rounding as the
        // built one. A bare 3.24f might differ in its last bits.
        if (c->m_p.x == Vehicle::twoDecimal(3.24f)) {
            found = true;
            EXPECT_EQ(c->m_radius, Vehicle::twoDecimal(0.41f));
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(head->anchorRear, b2Vec2(0.15f, 0.63f));
    EXPECT_EQ(head->anchorFront, b2Vec2(0.0f, 0.0f));
}

// The two flipped trucks share prefix and sound and differ in acceleration, 1.1 against 10.1, so a
// mix-up between them shows only there.
TEST_F(Assembly, TypeConstants) {
    struct Case {
        VehicleType type;
        const char* prefix;
        float acceleration;
        const char* sound;
        bool movesRight;
    };
    const Case cases[] = {
        {VehicleType::Car, "rc_", 1.1f, "sound2.mp3", true},
        {VehicleType::CarFlipped, "rc_flip_", 1.1f, "sound2.mp3", false},
        {VehicleType::Truck, "thc_", 10.1f, "sound1.mp3", true},
        {VehicleType::TruckFlippedSlow, "thc_flip_", 1.1f, "sound1.mp3", false},
        {VehicleType::Train, "t_", 1.1f, "sound3.mp3", true},
        {VehicleType::TruckFlipped, "thc_flip_", 10.1f, "sound1.mp3", false},
    };
    for (const Case& c : cases) {
        // The sign of the cruise speed has to agree with movesRight, so both come from the same
        // table entry.
        Vehicle* v = make(c.type, b2Vec2(10.0f, 5.0f), b2Vec2(c.movesRight ? 6.0f : -6.0f, 0.0f),
                          800.0f, b2Vec2(0.0f, 0.0f), c.movesRight);
        EXPECT_EQ(v->namePrefix, c.prefix);
        EXPECT_FLOAT_EQ(v->acceleration, c.acceleration);
        EXPECT_EQ(v->soundFile, c.sound);
        // -1 stands for no sound playing: building a vehicle is silent, and its picture stays
        // hidden until a run starts.
        EXPECT_EQ(v->soundId, -1);
        ASSERT_NE(v->parts[0]->body, nullptr);
        ASSERT_NE(v->parts[0]->sprite, nullptr) << c.prefix;
        // The picture name is the prefix plus mb.png, as in thc_flip_mb.png. A new prefix needs
        // its frame in the test sheet too, or the sprite is null.
        EXPECT_EQ(v->parts[0]->sprite->getFrameName(), std::string(c.prefix) + "mb.png");
        EXPECT_FALSE(v->parts[0]->sprite->isVisible());
    }
}

TEST_F(Assembly, HeadStartsWithItsRearOnTheMarker) {
    Vehicle* right = make(VehicleType::Car, b2Vec2(10.0f, 5.0f), b2Vec2(14.0f, 0.0f));
    Vehicle* left = make(VehicleType::CarFlipped, b2Vec2(10.0f, 5.0f), b2Vec2(-14.0f, 0.0f), 500.0f,
                         b2Vec2(0.0f, 0.0f), false);
    EXPECT_EQ(right->parts[0]->startPosition, b2Vec2(10.0f, 5.0f));
    // A body's origin is its left end. The flipped car has its rear on the right, so it is shifted
    // left by its width: 10 - 3.66 = 6.34.
    EXPECT_FLOAT_EQ(left->parts[0]->startPosition.x, 6.34f);
    EXPECT_FLOAT_EQ(left->parts[0]->startPosition.y, 5.0f);
    // Reset puts the bodies there, at angle 0.
    EXPECT_EQ(right->parts[0]->body->GetPosition(), b2Vec2(10.0f, 5.0f));
    EXPECT_FLOAT_EQ(left->parts[0]->body->GetPosition().x, 6.34f);
    EXPECT_EQ(left->parts[0]->body->GetAngle(), 0.0f);
}

TEST_F(Assembly, PictureCoversThePartAndIsTheBodysUserData) {
    // Changed before the truck is built, since the picture gets its place and scale during
    // building. At 20 pixels per meter the start (3, 2) becomes (60, 40).
    GameManager::MyApplication()->pixelsPerMeter = 20.0f;
    Vehicle* truck = make(VehicleType::Truck, b2Vec2(3.0f, 2.0f), b2Vec2(6.0f, 0.0f));
    engine::Sprite* picture = truck->parts[0]->sprite;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(truck->parts[0]->body->GetUserData().pointer, reinterpret_cast<uintptr_t>(picture));
    EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(picture->getPositionX(), 60.0f);
    EXPECT_FLOAT_EQ(picture->getPositionY(), 40.0f);
    const engine::Size content = picture->getContentSize();
    // Scale times content size gives the shown size: the head of 4 by 2 meters must cover 80 by 40
    // pixels, whatever size its frame has in the sheet.
    EXPECT_FLOAT_EQ(picture->getScaleX() * content.width, 4.0f * 20.0f);
    EXPECT_FLOAT_EQ(picture->getScaleY() * content.height, 2.0f * 20.0f);
}

TEST_F(Assembly, WagonHangsBehindTheLocomotive) {
    Vehicle* train = make(VehicleType::Train, b2Vec2(30.0f, 4.0f), b2Vec2(6.0f, 0.0f), 7000.0f);
    train->addPartVehicle(1, 5.0f, 0.1f);
    ASSERT_EQ(train->parts.size(), 2u);
    const VehiclePart* wagon = train->parts[1];
    // The wagon is placed so that the hitch points meet: the locomotive's lies 0.09 from its
    // origin and the wagon's 5.62 from its own, which gives 30 + 0.09 - 5.62 = 24.47.
    EXPECT_FLOAT_EQ(wagon->startPosition.x, 30.0f + 0.09f - 5.62f);
    EXPECT_FLOAT_EQ(wagon->startPosition.y, 4.0f);
    EXPECT_EQ(wagon->body->GetPosition(), wagon->startPosition);
    ASSERT_NE(wagon->sprite, nullptr);
    EXPECT_EQ(wagon->sprite->getFrameName(), "t_pb1.png");
    ASSERT_EQ(train->hitchJoints.size(), 1u);
    // The hitch sits on the locomotive's rear hitch point.
    const b2Vec2 anchor = train->hitchJoints[0]->GetAnchorA();
    EXPECT_NEAR(anchor.x, 30.09f, 1e-4);
    EXPECT_NEAR(anchor.y, 4.42f, 1e-4);
    // Coupled parts must not collide with each other, or contacts near the hitch would work
    // against the joint.
    EXPECT_FALSE(train->hitchJoints[0]->GetCollideConnected());
}

TEST_F(Assembly, TrainWithFiveWagonsGetsFiveLimitedHitches) {
    Vehicle* train = make(VehicleType::Train, b2Vec2(60.0f, 4.0f), b2Vec2(6.0f, 0.0f), 14000.0f);
    train->addPartVehicle(1, 15.0f, 0.1f);
    // Wagon shapes 1 and 2 are mixed, so the hitches are checked between unlike neighbours as well
    // as like ones.
    for (int i = 0; i < 4; ++i) train->addPartVehicle(2, 6.0f, 0.1f);
    ASSERT_EQ(train->parts.size(), 6u);
    ASSERT_EQ(train->hitchJoints.size(), 5u);
    for (size_t k = 0; k < train->hitchJoints.size(); ++k) {
        b2RevoluteJoint* hitch = train->hitchJoints[k];
        // Hitch k joins part k as body A to part k + 1 as body B. The joint angle is therefore
        // that of the rear part relative to the one ahead, and swapping the bodies would turn the
        // limits round.
        EXPECT_EQ(hitch->GetBodyA(), train->parts[k]->body);
        EXPECT_EQ(hitch->GetBodyB(), train->parts[k + 1]->body);
        EXPECT_TRUE(hitch->IsLimitEnabled());
        EXPECT_FALSE(hitch->IsMotorEnabled());
        // The limits are -0.1 pi and 0.8 pi, or -18 and 144 degrees.
        EXPECT_FLOAT_EQ(hitch->GetLowerLimit(), -0.3141593f);
        EXPECT_FLOAT_EQ(hitch->GetUpperLimit(), 2.513274f);
        // Each wagon's front hitch meets the rear hitch of the part before it.
        const b2Vec2 front = train->parts[k]->startPosition + train->parts[k]->anchorRear;
        // Here front is the rear hitch of the part ahead, and rear is the front hitch of the wagon
        // behind it. Parts start at angle 0, so local points can simply be added to the start
        // positions.
        const b2Vec2 rear = train->parts[k + 1]->startPosition + train->parts[k + 1]->anchorFront;
        EXPECT_NEAR(front.x, rear.x, 1e-4);
    }
}

TEST_F(Assembly, TruckHitchLimits) {
    Vehicle* truck = truckWithLoads(b2Vec2(10.0f, 1.0f));
    ASSERT_EQ(truck->hitchJoints.size(), 1u);
    // A truck's hitch has its own range, -0.5 pi to 0.4 pi, or -90 to 72 degrees.
    EXPECT_FLOAT_EQ(truck->hitchJoints[0]->GetLowerLimit(), -1.570796f);
    EXPECT_FLOAT_EQ(truck->hitchJoints[0]->GetUpperLimit(), 1.256637f);
}

TEST_F(Assembly, NothingCouplesBehindTheTruckTrailer) {
    Vehicle* truck = truckWithLoads(b2Vec2(10.0f, 1.0f));
    const size_t bodies = bodyCount();
    truck->addPartVehicle(1, 20.0f, 0.1f);  // the trailer has no rear hitch point
    ASSERT_EQ(truck->parts.size(), 3u);
    const VehiclePart* extra = truck->parts[2];
    ASSERT_NE(extra->body, nullptr);  // built and placed all the same
    EXPECT_EQ(extra->sprite, nullptr);
    // One body more than before: the extra trailer is in the world although it has no picture.
    EXPECT_EQ(bodyCount(), static_cast<int>(bodies) + 1);
    EXPECT_FLOAT_EQ(extra->startPosition.x,
                    truck->parts[1]->startPosition.x + 0.0f - extra->anchorFront.x);
    // Its hitch uses the zero hitch point at the next reset.
    truck->resetToStart(false);
    // After the reset both neighbouring pairs among the three parts are hitched, the pair without
    // a rear hitch point included.
    ASSERT_EQ(truck->hitchJoints.size(), 2u);
    const b2Vec2 anchor = truck->hitchJoints[1]->GetAnchorA();
    // A zero hitch point is the trailer's own origin, so the anchor falls exactly on its start
    // position.
    EXPECT_NEAR(anchor.x, truck->parts[1]->startPosition.x, 1e-4);
    EXPECT_NEAR(anchor.y, truck->parts[1]->startPosition.y, 1e-4);
}

TEST_F(Assembly, LoadsSitInTheirSlotsAndStartWithTheTruck) {
    Vehicle* truck = truckWithLoads(b2Vec2(10.0f, 1.0f));
    const VehiclePart* trailer = truck->parts[1];
    ASSERT_EQ(trailer->loadSlots.size(), 2u);
    for (const VehicleLoad* load : trailer->loadSlots) {
        ASSERT_TRUE(load->loaded);
        ASSERT_NE(load->body, nullptr);
        EXPECT_FLOAT_EQ(load->width, 1.0f);
        EXPECT_FLOAT_EQ(load->height, 0.5f);
        ASSERT_NE(load->sprite, nullptr);
        EXPECT_EQ(load->sprite->getFrameName(), "thc_lb1.png");
        EXPECT_EQ(load->body->GetUserData().pointer, reinterpret_cast<uintptr_t>(load->sprite));
        for (b2Fixture* f = load->body->GetFixtureList(); f; f = f->GetNext()) {
            // Loads are in group 9 and the trailer in group 8, so the masks decide between them.
            // 0x000D & 0x0008 and 0x000D & 0x0009 are both nonzero, so a load rests on its trailer
            // instead of falling through.
            EXPECT_EQ(f->GetFilterData().categoryBits, 0x0009);
            EXPECT_EQ(f->GetFilterData().maskBits, 0x000D);
            EXPECT_EQ(f->GetFilterData().groupIndex, 9);
            EXPECT_FLOAT_EQ(f->GetDensity(), 10.0f);
            EXPECT_EQ(f->GetFriction(), 0.0f);
        }
    }
    const b2Vec2 s = trailer->startPosition;
    // Nothing has been stepped yet, so each load is exactly at the trailer's start plus its slot
    // position.
    EXPECT_NEAR(trailer->loadSlots[0]->body->GetPosition().x, s.x + 0.35f, 1e-5);
    EXPECT_NEAR(trailer->loadSlots[0]->body->GetPosition().y, s.y + 0.67f, 1e-5);
    EXPECT_NEAR(trailer->loadSlots[1]->body->GetPosition().x, s.x + 0.35f, 1e-5);
    EXPECT_NEAR(trailer->loadSlots[1]->body->GetPosition().y, s.y + 0.99f, 1e-5);

    // Starting must give the loads the cruise speed too. They and the trailer have zero friction,
    // so the trailer could not drag them along, and they would slide back over it.
    truck->resetToStart(true);
    const b2Vec2 cruise(6.0f, 0.0f);
    EXPECT_EQ(truck->parts[0]->body->GetLinearVelocity(), cruise);
    EXPECT_EQ(trailer->body->GetLinearVelocity(), cruise);
    for (const VehicleLoad* load : trailer->loadSlots) {
        EXPECT_EQ(load->body->GetLinearVelocity(), cruise);
        EXPECT_TRUE(load->sprite->isVisible());
    }
    EXPECT_TRUE(truck->parts[0]->sprite->isVisible());
    EXPECT_TRUE(trailer->sprite->isVisible());
}

TEST_F(Assembly, LoadsGoOnlyIntoSlotsThatExist) {
    Vehicle* truck = make(VehicleType::Truck, b2Vec2(10.0f, 1.0f), b2Vec2(6.0f, 0.0f));
    // Bodies are counted because a refused load gives no other sign: the call returns normally and
    // must leave the world as it was.
    const int headOnly = bodyCount();
    truck->addPartLoad(0, 1, 10.0f, 0.1f);  // the head has no slots
    EXPECT_EQ(bodyCount(), headOnly);
    truck->addPartVehicle(1, 20.0f, 0.1f);
    truck->addPartLoad(2, 1, 10.0f, 0.1f);  // no slot 2
    truck->addPartLoad(0, 4, 10.0f, 0.1f);  // no load 4
    // The one added body is the trailer; the three refused loads have added none.
    EXPECT_EQ(bodyCount(), headOnly + 1);
    EXPECT_FALSE(truck->parts[1]->loadSlots[0]->loaded);
    EXPECT_EQ(truck->parts[1]->loadSlots[0]->sprite, nullptr);
    truck->addPartLoad(0, 3, 10.0f, 0.5f);
    EXPECT_EQ(bodyCount(), headOnly + 2);
    EXPECT_TRUE(truck->parts[1]->loadSlots[0]->loaded);
    EXPECT_EQ(truck->parts[1]->loadSlots[0]->sprite->getFrameName(), "thc_lb3.png");
    // Filling it again swaps the load rather than leaving the old one behind.
    truck->addPartLoad(0, 2, 10.0f, 0.5f);
    // Still one load body: the old one must leave the world when its slot is filled again, or it
    // would lie unowned inside the new one.
    EXPECT_EQ(bodyCount(), headOnly + 2);
    EXPECT_EQ(truck->parts[1]->loadSlots[0]->sprite->getFrameName(), "thc_lb2.png");
}

TEST_F(Assembly, UnknownShapesBuildNoBodyAndDoNotCrash) {
    // None of these values has a shape to build. The vehicle still keeps one part with a null
    // body, so every call made on it below has to cope with that.
    for (int value : {3, 7, 8, 9, -1, 42}) {
        Vehicle* v = make(static_cast<VehicleType>(value), b2Vec2(0.0f, 1.0f), b2Vec2(6.0f, 0.0f));
        ASSERT_EQ(v->parts.size(), 1u);
        EXPECT_EQ(v->parts[0]->body, nullptr);
        EXPECT_EQ(v->parts[0]->sprite, nullptr);
        v->addPartVehicle(1, 20.0f, 0.1f);
        v->addPartLoad(0, 1, 10.0f, 0.1f);
        v->resetToStart(true);
        v->checkJoints(50.0f);
        v->checkSpeed(0.02f);
        EXPECT_EQ(v->getCurrentSpeed(), 0.0f);
        EXPECT_EQ(v->checkWinState(), 0);
        EXPECT_EQ(v->checkLoseState(), 0);
        v->resetToStart(false);
    }
    // Six vehicles exist by now, each also asked for a trailer and a load, and still no body was
    // made.
    EXPECT_EQ(bodyCount(), 0);

    // Cars take no trailers: the part stays, unbuilt and uncoupled.
    Vehicle* car = make(VehicleType::Car, b2Vec2(0.0f, 1.0f), b2Vec2(14.0f, 0.0f));
    car->addPartVehicle(1, 20.0f, 0.1f);
    ASSERT_EQ(car->parts.size(), 2u);
    EXPECT_EQ(car->parts[1]->body, nullptr);
    // A hitch needs a body at both ends, so the unbuilt part gets none, and the one body counted
    // below is the car itself.
    EXPECT_TRUE(car->hitchJoints.empty());
    EXPECT_EQ(bodyCount(), 1);
}

TEST_F(Assembly, EngineSoundStartsOnceAndStopsOnReset) {
    Vehicle* truck = truckWithLoads(b2Vec2(10.0f, 1.0f));
    EXPECT_EQ(enginesPlaying(), 0u);
    // Starting a run starts the looping sound. The id is kept on the vehicle so that the later
    // reset can stop that same loop.
    truck->resetToStart(true);
    ASSERT_NE(truck->soundId, -1);
    ASSERT_EQ(enginesPlaying(), 1u);
    EXPECT_EQ(audio->loopingEffects().begin()->second.file, "sound1.mp3");
    const int first = truck->soundId;
    truck->resetToStart(true);
    // A second start without a stop must keep the running loop. A new one would change the id and
    // bring the count to 2.
    EXPECT_EQ(truck->soundId, first);
    EXPECT_EQ(enginesPlaying(), 1u);
    truck->resetToStart(false);
    EXPECT_EQ(truck->soundId, -1);
    EXPECT_EQ(enginesPlaying(), 0u);
}

TEST_F(Assembly, NoEngineSoundWhileSoundIsOff) {
    // The setting is shared by the whole program; SetUp switches it on again for the next test.
    GameManager::MyApplication()->soundOn = false;
    Vehicle* car = make(VehicleType::Car, b2Vec2(0.0f, 1.0f), b2Vec2(14.0f, 0.0f));
    car->resetToStart(true);
    EXPECT_EQ(car->soundId, -1);
    EXPECT_EQ(enginesPlaying(), 0u);
}

TEST_F(Assembly, StoppingARunPutsEverythingBackHiddenAndRecoupled) {
    addGroundRoad(1.0f, -10.0f, 100.0f);
    Vehicle* truck = truckWithLoads(b2Vec2(2.0f, 1.0f));
    truck->resetToStart(true);
    // 30 steps of 0.02 s are 0.6 s. At 6 meters per second on a road without friction the head
    // goes about 3.6 meters from x = 2, well past the 3.0 asked for below.
    step(30);
    // Break the hitch as a run might.
    truck->hitchBreakForce = -1.0f;
    // With a limit of -1 the hitch breaks whatever force it bears, since the size of a force is
    // not negative. The test needs no real overload.
    truck->checkJoints(50.0f);
    ASSERT_TRUE(truck->hitchJoints.empty());
    truck->hitchBreakForce = 800.0f;
    // Shows that the truck really left its start; otherwise the position checks after the reset
    // would prove nothing.
    ASSERT_GT(truck->parts[0]->body->GetPosition().x, 3.0f);

    truck->resetToStart(false);
    // The broken hitch is made anew, so one run's damage does not reach the next.
    EXPECT_EQ(truck->hitchJoints.size(), 1u);
    EXPECT_EQ(truck->soundId, -1);
    EXPECT_EQ(enginesPlaying(), 0u);
    for (const VehiclePart* part : truck->parts) {
        // Compared exactly, because the reset sets the stored start position rather than steering
        // the body back to it.
        EXPECT_EQ(part->body->GetPosition(), part->startPosition);
        EXPECT_EQ(part->body->GetAngle(), 0.0f);
        EXPECT_EQ(part->body->GetAngularVelocity(), 0.0f);
        EXPECT_FALSE(part->sprite->isVisible());
        EXPECT_EQ(part->sprite->getRotation(), 0.0f);
        // The head has no slots and both of the trailer's are filled, so body and sprite can be
        // used here without a null check.
        for (const VehicleLoad* load : part->loadSlots) {
            EXPECT_EQ(load->body->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
            EXPECT_FALSE(load->sprite->isVisible());
        }
    }
}

TEST_F(Assembly, DisposeLeavesNothingInTheWorld) {
    addGroundRoad(1.0f, -10.0f, 100.0f);
    const int groundOnly = bodyCount();
    Vehicle* train = make(VehicleType::Train, b2Vec2(60.0f, 1.0f), b2Vec2(6.0f, 0.0f), 14000.0f);
    train->addPartVehicle(1, 15.0f, 0.1f);
    train->addPartVehicle(2, 6.0f, 0.1f);
    truckWithLoads(b2Vec2(2.0f, 1.0f));
    // The train brings 3 bodies, a locomotive and two wagons; the truck brings 4, its head, the
    // trailer and two loads.
    EXPECT_EQ(bodyCount(), groundOnly + 3 + 4);
    // Two hitches in the train and one in the truck. Loads lie loose in their slots and add no
    // joint.
    EXPECT_EQ(world->GetJointCount(), 3);
    // The vehicles stay in the list, and TearDown disposes them once more before deleting them, so
    // dispose() has to bear a second call.
    for (Vehicle* v : vehicles) v->dispose();
    EXPECT_EQ(bodyCount(), groundOnly);
    EXPECT_EQ(world->GetJointCount(), 0);
    // The lists must be emptied as well, since pointers left in them would lead to destroyed
    // bodies and joints.
    for (Vehicle* v : vehicles) {
        EXPECT_TRUE(v->parts.empty());
        EXPECT_TRUE(v->hitchJoints.empty());
    }
}

} // namespace
