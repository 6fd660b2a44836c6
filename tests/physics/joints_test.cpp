// Pins between beams and anchors, their strengths and how they break, in a
// real world that steps.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "physics/Anchor.h"
#include "physics/CollisionFilter.h"
#include "physics/Conn.h"
#include "physics/StageJoint.h"
#include "physics/StaticBody.h"
#include "physics/WorldScale.h"
#include "support/world_scene.h"

#include "support/b2_print.h"

TEST(BreakingForce, ByMaterialPairInSinglePrecision) {
    GameScene scene;
    struct Case {
        ObjectType a, b;
        double force;
    };
    // Products of floats: 0.9f + 0.7f is a hair under 1.6, so steel with rail
    // holds a little less than 6880.
    const Case cases[] = {
        {WoodObject, WoodObject, 4300.0},
        {SteelObject, SteelObject, 7740.0},
        {RoadObject, RoadObject, 5160.0},
        {RailObject, RailObject, 6020.0},
        {ReservedObject, ReservedObject, 3440.0},
        {WoodObject, SteelObject, 6020.0},
        {SteelObject, WoodObject, 6020.0},
        {SteelObject, RailObject, 6879.99951171875},
        {WoodObject, RoadObject, 4730.0},
        {WoodObject, AnchorObject, 6450.0},
        {AnchorObject, WoodObject, 6450.0},
        {AnchorObject, SteelObject, 8170.0},
        {AnchorObject, RoadObject, 6880.0},
        {AnchorObject, RailObject, 7310.0},
        {RoadObject, GroundObject, 6880.0},
        {WoodObject, GroundObject, 6450.0},
        // No strength between two fixed things, or from the ground's side.
        {AnchorObject, AnchorObject, 0.0},
        {AnchorObject, GroundObject, 0.0},
        {GroundObject, WoodObject, 0.0},
        {GroundObject, GroundObject, 0.0},
        {WoodObject, static_cast<ObjectType>(7), 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scene.getMaxForce(c.a, c.b), c.force) << c.a << " with " << c.b;
    }
    EXPECT_LT(scene.getMaxForce(SteelObject, RailObject), 6880.0);
}

// Both fixed kinds map to GroundObject, so the strength table treats a ground road and a ground
// rail alike.
TEST(BreakingForce, MaterialOfEachBeamKind) {
    GameScene scene;
    struct Case {
        ConnType type;
        ObjectType object;
    };
    const Case cases[] = {
        {WoodBeam, WoodObject},         {SteelBeam, SteelObject},  {RailBeam, RailObject},
        {RoadBeam, RoadObject},         {ReservedConn, ReservedObject}, {GroundRoad, GroundObject},
        {GroundRail, GroundObject},
    };
    for (const Case& c : cases) {
        Conn conn(c.type, {0, 0}, {1, 0}, 20, false);
        EXPECT_EQ(scene.ConTypetoObjectType(&conn), c.object) << c.type;
    }
}

// The helpers put objects made with new on the scene's lists, and the tests never delete them.
// Bodies and pins exist only after startRun, so a test places its anchors and beams first and
// reads body pointers afterwards.
class Pins : public WorldSceneTest {
protected:
    void anchorAt(float x, float y) { scene->anchors.push_back(new Anchor(b2Vec2(x, y), scene->anchorDiameter)); }
    Conn* beam(ConnType type, b2Vec2 a, b2Vec2 b) {
        scene->conns.push_back(new Conn(type, a, b, 20.0f, false));
        return scene->conns.back();
    }
    // As a run starts: a new world, everything at its start, then the pins.
    void startRun() {
        // The order matters: pins join bodies, so the new world with its new bodies comes first.
        // The beams then go to their starting places, and only then are the pins made, because a
        // Box2D pin remembers its point relative to where the bodies are at that moment.
        scene->resetWorld();
        for (Conn* c : scene->conns) c->resetToStart(true);
        scene->updateJoints();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            scene->world->Step(scene->stepSeconds, 8, 3);
            // The check follows each step, so it reads the forces that step produced, and a pin
            // over its limit is gone before the next one.
            scene->checkStageJoints();
        }
    }
    int worldJoints() const { return scene->world->GetJointCount(); }
    StageJoint* pin(size_t i) { return scene->stageJoints.at(i); }
    // Where the pin sits on its first body, in the world.
    b2Vec2 pinPoint(size_t i) { return pin(i)->joint->GetAnchorA(); }
    // A pin's world point is worked out from a local point and the body's transform, so it can
    // differ from the whole-number end by a rounding error.
    static ::testing::AssertionResult near(b2Vec2 got, b2Vec2 want) {
        if (b2Distance(got, want) < 1e-5f) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", " << want.y << ")";
    }
};

TEST_F(Pins, TwoBeamsBetweenTwoAnchorsGetThreePins) {
    anchorAt(6, 6);
    anchorAt(12, 6);
    Conn* left = beam(WoodBeam, {6, 6}, {9, 6});
    Conn* right = beam(WoodBeam, {9, 6}, {12, 6});
    startRun();
    ASSERT_EQ(scene->stageJoints.size(), 3u);
    EXPECT_EQ(worldJoints(), 3);
    // Anchor pass first, in anchor order, then the beams to each other.
    EXPECT_EQ(pin(0)->joint->GetBodyB(), left->body);
    EXPECT_TRUE(near(pinPoint(0), b2Vec2(6, 6)));
    EXPECT_EQ(pin(0)->maxForce, 6450.0f);
    EXPECT_EQ(pin(1)->joint->GetBodyB(), right->body);
    EXPECT_TRUE(near(pinPoint(1), b2Vec2(12, 6)));
    EXPECT_EQ(pin(1)->maxForce, 6450.0f);
    // The Box2D joint and the pin's own record list the beams in opposite order: the joint has the
    // later beam, right, as body A, while beamA below is left, the earlier one.
    EXPECT_EQ(pin(2)->joint->GetBodyA(), right->body);
    EXPECT_EQ(pin(2)->joint->GetBodyB(), left->body);
    EXPECT_TRUE(near(pinPoint(2), b2Vec2(9, 6)));
    EXPECT_EQ(pin(2)->maxForce, 4300.0f);
    // Each pin knows the materials and the beams it holds, for the read-outs.
    EXPECT_EQ(pin(0)->sideA, AnchorObject);
    EXPECT_EQ(pin(0)->sideB, WoodObject);
    EXPECT_EQ(pin(0)->beamA, nullptr);
    EXPECT_EQ(pin(0)->beamB, left);
    EXPECT_EQ(pin(2)->beamA, left);
    EXPECT_EQ(pin(2)->beamB, right);
    EXPECT_EQ(pin(2)->point, b2Vec2(9, 6));
    // Pins turn freely and let their beams pass through each other.
    EXPECT_FALSE(pin(2)->joint->IsLimitEnabled());
    EXPECT_FALSE(pin(2)->joint->IsMotorEnabled());
    EXPECT_FALSE(pin(2)->joint->GetCollideConnected());

    // Rebuilding the pins replaces them.
    scene->updateJoints();
    EXPECT_EQ(scene->stageJoints.size(), 3u);
    EXPECT_EQ(worldJoints(), 3);

    // The bridge holds its own weight.
    step(100);
    EXPECT_EQ(scene->stageJoints.size(), 3u);
    // The peak is updated by the strength check, so a value above 0 shows that the pins were
    // really measured during those 100 steps.
    EXPECT_GT(scene->peakJointForce, 0.0f);
}

// Beams a and c share both ends, which could make two pins, but a pair gets just one, at endA,
// here (4, 4). The second beam meets them only at (2, 2), in the middle, and crossing does not
// count as sharing an end.
TEST_F(Pins, OnlySharedEndsArePinnedAndAPairOnlyOnce) {
    Conn* a = beam(WoodBeam, {0, 0}, {4, 4});
    beam(WoodBeam, {0, 4}, {4, 0});      // crosses a, shares no end
    Conn* c = beam(WoodBeam, {4, 4}, {0, 0});  // the same segment as a
    startRun();
    ASSERT_EQ(scene->stageJoints.size(), 1u);
    EXPECT_EQ(pin(0)->joint->GetBodyA(), c->body);
    EXPECT_EQ(pin(0)->joint->GetBodyB(), a->body);
    EXPECT_TRUE(near(pinPoint(0), c->endA));
}

TEST_F(Pins, SteelMeetingARailDeckHoldsTheSinglePrecisionForce) {
    beam(RailBeam, {3, 7}, {6, 7});
    beam(SteelBeam, {6, 7}, {6, 10});
    startRun();
    ASSERT_EQ(scene->stageJoints.size(), 1u);
    EXPECT_EQ(pin(0)->maxForce, 6879.9995f);
    EXPECT_LT(pin(0)->maxForce, 6880.0f);
}

// The road shares the point (6, 6) with both the anchor and the beam, so three pairs could be
// pinned there, yet only the anchor with the beam is.
TEST_F(Pins, GroundRoadsGetNoPinsAndAnchorsPinOnlyMovingBeams) {
    anchorAt(6, 6);
    scene->conns.push_back(new Conn(GroundRoad, {6, 6}, {-8, 6}, 20.0f, false));
    beam(WoodBeam, {6, 6}, {9, 6});
    startRun();
    // The anchor pins the beam; the road, created first, is never pinned.
    ASSERT_EQ(scene->stageJoints.size(), 1u);
    EXPECT_EQ(pin(0)->joint->GetBodyA(), scene->anchors[0]->body);
    EXPECT_EQ(pin(0)->joint->GetBodyB(), scene->conns[1]->body);
}

// A pair counts as the same whichever body is named first, and a refusal returns null without
// touching the list or the world. The last call has to be caught before Box2D sees it, since Box2D
// does not allow a joint from a body to itself.
TEST_F(Pins, AddJointRefusesAPairAlreadyPinnedAndABodyWithItself) {
    Conn* a = beam(WoodBeam, {0, 5}, {3, 5});
    Conn* b = beam(WoodBeam, {3, 5}, {6, 5});
    startRun();
    ASSERT_EQ(scene->stageJoints.size(), 1u);
    EXPECT_EQ(scene->addJoint(b->body, a->body, {3, 5}, 4300, true), nullptr);
    EXPECT_EQ(scene->addJoint(a->body, b->body, {3, 5}, 4300, true), nullptr);
    EXPECT_EQ(scene->addJoint(a->body, a->body, {0, 5}, 4300, true), nullptr);
    EXPECT_EQ(scene->stageJoints.size(), 1u);
    EXPECT_EQ(worldJoints(), 1);
}

TEST_F(Pins, APinAtItsLimitHoldsAndAboveItBreaks) {
    anchorAt(0, 10);
    beam(WoodBeam, {0, 10}, {3, 10});
    startRun();
    ASSERT_EQ(scene->stageJoints.size(), 1u);
    // Swinging down, the pin feels the beam's weight and more.
    scene->world->Step(scene->stepSeconds, 8, 3);
    // Box2D stores an impulse and multiplies it by the rate passed in to give a force. The test
    // uses the same rate and the same rounding as the check, so the two numbers can be compared
    // exactly.
    const float force = GameScene::twoDecimal(pin(0)->joint->GetReactionForce(scene->reactionRate).Length());
    ASSERT_GT(force, 10.0f);

    // The test steps the world itself instead of using step(), which leaves room to set the limit
    // between the solving and the check. A force equal to the limit holds, because only a greater
    // one breaks the pin.
    pin(0)->maxForce = force;
    scene->checkStageJoints();
    EXPECT_EQ(pin(0)->force, force);
    EXPECT_FLOAT_EQ(pin(0)->load(), 1.0f);
    EXPECT_FALSE(scene->firstPinBreak.happened);
    EXPECT_EQ(scene->lastJointForce, force);
    EXPECT_EQ(scene->peakJointForce, force);
    ASSERT_EQ(scene->stageJoints.size(), 1u);
    EXPECT_EQ(worldJoints(), 1);

    // No step has run in between, so the joint still reports the same force. One hundredth less on
    // the limit is enough to break it.
    pin(0)->maxForce = force - 0.01f;
    scene->checkStageJoints();
    EXPECT_TRUE(scene->stageJoints.empty());
    EXPECT_EQ(worldJoints(), 0);
    // The beam falls free.
    for (int i = 0; i < 50; ++i) scene->world->Step(scene->stepSeconds, 8, 3);
    EXPECT_LT(scene->conns[0]->body->GetPosition().y, 5.0f);
}

// When several pins fail in one check, the first break is chosen by load, the force divided by the
// limit, and not by list order. Wood is over by just 1 while steel is at twice its limit, so the
// steel pin is recorded although it comes second.
TEST_F(Pins, TheCheckKeepsEachForceAndTheFirstBreakOnce) {
    anchorAt(0, 10);
    anchorAt(10, 10);
    beam(WoodBeam, {0, 10}, {3, 10});
    beam(SteelBeam, {10, 10}, {13, 10});
    startRun();
    ASSERT_EQ(scene->stageJoints.size(), 2u);
    scene->world->Step(scene->stepSeconds, 8, 3);
    const float wood = GameScene::twoDecimal(pin(0)->joint->GetReactionForce(scene->reactionRate).Length());
    const float steel = GameScene::twoDecimal(pin(1)->joint->GetReactionForce(scene->reactionRate).Length());
    // Both give way on this step; the one further over its limit came first.
    pin(0)->maxForce = wood - 1.0f;
    pin(1)->maxForce = steel / 2.0f;
    scene->runSteps = 7;
    scene->checkStageJoints();
    EXPECT_TRUE(scene->stageJoints.empty());
    const PinBreak& first = scene->firstPinBreak;
    ASSERT_TRUE(first.happened);
    EXPECT_EQ(first.sideA, AnchorObject);
    EXPECT_EQ(first.sideB, SteelObject);
    EXPECT_EQ(pinKindName(first), "anchor-steel");
    EXPECT_EQ(first.point, b2Vec2(10, 10));
    EXPECT_EQ(first.force, steel);
    EXPECT_EQ(first.limit, steel / 2.0f);
    EXPECT_FALSE(first.pulledApart);
    EXPECT_EQ(first.when.step, 7);
    EXPECT_DOUBLE_EQ(first.when.seconds, 7 * static_cast<double>(scene->stepSeconds));

    // A later break leaves the first as it was.
    anchorAt(20, 10);
    beam(WoodBeam, {20, 10}, {23, 10});
    // Starting another run rebuilds all three pins but keeps the recorded break, so the break at
    // step 9 finds one already there and leaves it alone.
    startRun();
    scene->world->Step(scene->stepSeconds, 8, 3);
    ASSERT_EQ(scene->stageJoints.size(), 3u);
    ASSERT_EQ(pin(2)->beamB, scene->conns[2]);
    pin(2)->maxForce = 1.0f;
    scene->runSteps = 9;
    scene->checkStageJoints();
    EXPECT_EQ(scene->stageJoints.size(), 2u);
    EXPECT_EQ(scene->firstPinBreak.when.step, 7);
    EXPECT_EQ(scene->firstPinBreak.point, b2Vec2(10, 10));
}

// Take a raw force of 120.004 and a limit of 120.00: the raw value is greater, but it is rounded
// to 120.00 before the comparison, so the pin holds.
TEST_F(Pins, ForcesAreComparedAfterRoundingToHundredths) {
    anchorAt(0, 10);
    beam(WoodBeam, {0, 10}, {3, 10});
    startRun();
    // Swing until the pin's force has a third decimal that rounds down.
    for (int i = 0; i < 50; ++i) {
        scene->world->Step(scene->stepSeconds, 8, 3);
        const float raw = pin(0)->joint->GetReactionForce(scene->reactionRate).Length();
        const float rounded = GameScene::twoDecimal(raw);
        // Only a force that rounds down can show the difference, so other steps are passed over.
        // The check is not called while searching, so the pin cannot break before a suitable force
        // turns up.
        if (!(rounded < raw)) continue;
        // The raw force exceeds this limit, by less than the rounding: it holds.
        pin(0)->maxForce = rounded;
        scene->checkStageJoints();
        EXPECT_EQ(scene->stageJoints.size(), 1u) << raw << " against " << rounded;
        return;
    }
    FAIL() << "no force that rounds down in 50 steps";
}

TEST_F(Pins, APinPulledMoreThanHalfAUnitApartBreaks) {
    struct Case {
        float pull;
        bool breaks;
    };
    for (const Case& c : {Case{0.5f, false}, Case{0.504f, false}, Case{0.51f, true}, Case{2.0f, true}}) {
        SCOPED_TRACE(c.pull);
        scene->clearObjects();
        anchorAt(0, 10);
        Conn* b = beam(SteelBeam, {0, 10}, {3, 10});
        startRun();
        step();
        ASSERT_EQ(scene->stageJoints.size(), 1u);
        // Tear the beam off its anchor without any force on the pin.
        pin(0)->maxForce = 1e9f;
        // The whole beam moves sideways from its starting place with its angle at 0, so the gap at
        // the pin equals the pull.
        b->body->SetTransform(b->position + b2Vec2(c.pull, 0), 0.0f);
        // Only the first break is kept, so the record is emptied to let this pass write its own.
        scene->firstPinBreak = PinBreak{};
        scene->checkStageJoints();
        EXPECT_EQ(scene->stageJoints.empty(), c.breaks);
        EXPECT_EQ(scene->firstPinBreak.happened, c.breaks);
        if (c.breaks) {
            EXPECT_TRUE(scene->firstPinBreak.pulledApart);
            EXPECT_NEAR(scene->firstPinBreak.stretch, c.pull, 0.006f);
            EXPECT_EQ(scene->firstPinBreak.stretchLimit, 0.5f);
        }
    }
}

// Pins follow the order of the anchors, so the deck's two pins come at 0 and 2 and the hanging
// beams' at 1 and 3. That interleaving lets an overload remove pins from between others that must
// stay. The three beams share no ends, so there are no more than these four pins.
class DeckUnderLoad : public Pins {
protected:
    // A road deck across a gap, and two beams hanging from anchors of their own.
    void SetUp() override {
        Pins::SetUp();
        anchorAt(0, 5);
        anchorAt(20, 5);
        anchorAt(6, 5);
        anchorAt(25, 5);
        beam(RoadBeam, {0, 5}, {6, 5});
        beam(WoodBeam, {20, 5}, {20, 2});
        beam(WoodBeam, {25, 5}, {25, 2});
        startRun();
    }
    // A vehicle part of the given density resting on the middle of the deck.
    b2Body* loadDeck(float density) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // The deck is 0.4 thick, so its top is at 5.2. Half the box's height and a gap of 0.02 are
        // added, so the load starts just clear of the deck instead of overlapping it.
        def.position.Set(3, 5.2f + 0.5f + 0.02f);
        b2Body* weight = scene->world->CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(1.0f, 0.5f);
        collision::apply(weight->CreateFixture(&shape, density), collision::kVehiclePart);
        return weight;
    }
};

TEST_F(DeckUnderLoad, ALightLoadIsCarried) {
    ASSERT_EQ(scene->stageJoints.size(), 4u);
    // The box is 2 by 1, so density 20 gives 40 kg, about 392 newtons. Shared between two pins
    // that hold 6880 each, it is far below the limit even with the deck's own 24 kg added.
    b2Body* weight = loadDeck(20.0f);  // 40 kg
    step(100);
    EXPECT_EQ(scene->stageJoints.size(), 4u);
    EXPECT_GT(weight->GetPosition().y, 5.5f);
    EXPECT_LT(scene->peakJointForce, 6880.0f);
}

TEST_F(DeckUnderLoad, AnOverloadBreaksTheDeckPinsAndTheOthersKeepTheirOrder) {
    ASSERT_EQ(scene->stageJoints.size(), 4u);
    // The pointers are taken before the overload because the positions change: once pins 0 and 2
    // are gone, these two move from 1 and 3 to 0 and 1, in the same order.
    StageJoint* hangingA = pin(1);
    StageJoint* hangingB = pin(3);
    ASSERT_EQ(hangingA->joint->GetBodyA(), scene->anchors[1]->body);
    ASSERT_EQ(hangingB->joint->GetBodyA(), scene->anchors[3]->body);
    // 8000 kg weigh about 78,000 newtons, roughly 39,000 for each deck pin against a limit of
    // 6880.
    b2Body* weight = loadDeck(4000.0f);  // 8 t
    step(50);
    ASSERT_EQ(scene->stageJoints.size(), 2u);
    EXPECT_EQ(pin(0), hangingA);
    EXPECT_EQ(pin(1), hangingB);
    EXPECT_EQ(worldJoints(), 2);
    EXPECT_GT(scene->peakJointForce, 6880.0f);
    EXPECT_LT(weight->GetPosition().y, 4.0f);  // deck and load fall
}

// A pin lives both in the scene's list and as a joint in the Box2D world, so clearing has to empty
// the two together.
TEST_F(Pins, ClearJointsEmptiesTheListAndTheWorld) {
    anchorAt(6, 6);
    beam(WoodBeam, {6, 6}, {9, 6});
    startRun();
    ASSERT_EQ(worldJoints(), 1);
    scene->clearJoints();
    EXPECT_TRUE(scene->stageJoints.empty());
    EXPECT_EQ(worldJoints(), 0);
}

TEST_F(Pins, ResetWorldGivesEveryObjectAFreshBodyAndDropsThePins) {
    ASSERT_TRUE(scene->parseSVG(1, 0.1f)) << scene->levelLoadError;
    beam(WoodBeam, {9, 6}, {9, 9});
    startRun();
    ASSERT_FALSE(scene->stageJoints.empty());
    scene->resetWorld();
    ASSERT_NE(scene->world, nullptr);
    EXPECT_TRUE(scene->stageJoints.empty());
    EXPECT_TRUE(scene->vehicles.empty());
    EXPECT_EQ(scene->world->GetGravity(), b2Vec2(0.0f, -9.81f));
    // With automatic clearing off, Box2D keeps applied forces from one step to the next until
    // ClearForces is called.
    EXPECT_FALSE(scene->world->GetAutoClearForces());
    EXPECT_EQ(scene->world->GetJointCount(), 0);
    // Two anchors, four ground segments and five conns, the last including the beam added above.
    EXPECT_EQ(worldBodyCount(), 2 + 4 + 5);
    for (const Anchor* a : scene->anchors) EXPECT_NE(a->body, nullptr);
    for (const StaticBody* s : scene->staticBodies) EXPECT_NE(s->body, nullptr);
    for (const Conn* c : scene->conns) EXPECT_NE(c->body, nullptr);
    // Every beam and its markers are re-added at 202 (the level's too), anchors at 203.
    EXPECT_EQ(picturesAt(201), 0);
    // Two fixed roads show one picture each, and three beams show three each, the beam itself and
    // its two end markers, so 11 in all.
    EXPECT_EQ(picturesAt(202), 2 + 3 * 3);
    EXPECT_EQ(picturesAt(203), 2);
}
