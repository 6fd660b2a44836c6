/*
 * Checks beams and roads in two stages, first as plain geometry and then as Box2D bodies with
 * sprites. The geometry tests build a Conn from raw coordinates and compare its snapped ends,
 * length, angle and visible part with worked tables, without a world. The tests on the fixture
 * install the picture atlas and the pixel scale, add a Conn to a world, and read its body,
 * fixture, sprite and end markers back. There addToWorld has to come before anything that reads
 * the body, and removeFromWorld has to come while the world still exists.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "physics/BodyUserData.h"
#include "physics/CollisionFilter.h"
#include "physics/Conn.h"
#include "physics/WorldScale.h"
#include "support/world_atlas.h"

#include "support/b2_print.h"

// Ends snap to whole numbers, halves away from zero, and are then sorted so that endA has the
// larger x, or the larger y when the x values match. Swapping the two points therefore changes
// nothing: (3.4, 7.6) and (1, 5) give (3, 8) and (1, 5) in either order. Length and angle come
// from the snapped ends and are rounded to hundredths: the root of 4 + 9 is 3.606, kept as 3.61,
// and the arctangent of 3/2 is kept as 0.98.
TEST(ConnGeometry, EndsLengthPositionAndAngle) {
    struct Case {
        ConnType type;
        b2Vec2 p1, p2;
        b2Vec2 endA, endB;
        float length;
        b2Vec2 position;
        float angle;
    };
    const Case cases[] = {
        {WoodBeam, {3.4f, 7.6f}, {1, 5}, {3, 8}, {1, 5}, 3.61f, {2, 6.5f}, 0.98f},
        {WoodBeam, {1, 5}, {3.4f, 7.6f}, {3, 8}, {1, 5}, 3.61f, {2, 6.5f}, 0.98f},
        {SteelBeam, {2, 5}, {2, 7}, {2, 7}, {2, 5}, 2.0f, {2, 6}, 1.57f},
        {SteelBeam, {2, 7}, {2, 5}, {2, 7}, {2, 5}, 2.0f, {2, 6}, 1.57f},
        {RoadBeam, {4, 4}, {4.4f, 3.6f}, {4, 4}, {4, 4}, 0.0f, {4, 4}, 0.0f},
        {RailBeam, {0, 0}, {-3, 3}, {0, 0}, {-3, 3}, 4.24f, {-1.5f, 1.5f}, -0.79f},
        {WoodBeam, {-2.5f, 0}, {0.5f, -1.5f}, {1, -2}, {-3, 0}, 4.47f, {-1, -1}, -0.46f},
    };
    for (const Case& c : cases) {
        const Conn conn(c.type, c.p1, c.p2, 20.0f, false);
        SCOPED_TRACE(testing::Message() << "(" << c.p1.x << "," << c.p1.y << ")-(" << c.p2.x << "," << c.p2.y << ")");
        EXPECT_EQ(conn.endA, c.endA);
        EXPECT_EQ(conn.endB, c.endB);
        EXPECT_EQ(conn.length, c.length);
        EXPECT_EQ(conn.position, c.position);
        EXPECT_EQ(conn.angle, c.angle);
        // Until addToWorld is called a Conn is plain data, with no body or sprite behind it.
        EXPECT_EQ(conn.placementOrder, 0);
        EXPECT_EQ(conn.body, nullptr);
        EXPECT_EQ(conn.sprite, nullptr);
    }
}

// The visible part is the snapped road cut to x between 0 and the clip value. The road from (26,
// 6) to (12, 6) with clip 20 keeps x from 12 to 20, so it shows 8 units centred on (16, 6). The
// sloping road rises 0.1 per unit and is cut at (0, 1) and (20, 3), which makes the root of 404,
// rounded to 20.1.
TEST(ConnGeometry, ApproachRoadsAreClippedToTheLevel) {
    struct Case {
        b2Vec2 p1, p2;
        float clip;
        float visibleLength;
        b2Vec2 visibleCentre;
    };
    const Case cases[] = {
        // Level 1's roads.
        {{26.039562f, 5.9953156f}, {12.039562f, 5.9953156f}, 20, 8, {16, 6}},
        {{6.0566406f, 6.0070343f}, {-7.9433594f, 6.0070343f}, 20, 6, {3, 6}},
        // Across the whole level, sloping: clipped on both sides along its line.
        {{-10, 0}, {30, 4}, 20, 20.1f, {10, 2}},
        // Entirely left of the level: collapses to a point on x = 0.
        {{-8, 2}, {-3, 7}, 20, 0, {0, 10}},
        // Inside: untouched.
        {{2, 3}, {5, 7}, 20, 5, {3.5f, 5}},
        // Vertical and outside: keeps its own heights.
        {{-2, 1}, {-2, 4}, 20, 3, {0, 2.5f}},
    };
    for (const Case& c : cases) {
        const Conn road(GroundRoad, c.p1, c.p2, c.clip, false);
        SCOPED_TRACE(testing::Message() << "(" << c.p1.x << "," << c.p1.y << ")-(" << c.p2.x << "," << c.p2.y << ")");
        EXPECT_EQ(road.visibleLength, c.visibleLength);
        EXPECT_EQ(road.visibleCentre, c.visibleCentre);
        EXPECT_TRUE(road.isStatic());
    }
    // Clipping affects only the visible values. The ends and the length still describe the whole
    // road, 26 - 12 = 14, even though part of it lies past the clip at 20.
    const Conn road(GroundRoad, {26.039562f, 5.9953156f}, {12.039562f, 5.9953156f}, 20, false);
    EXPECT_EQ(road.endA, b2Vec2(26, 6));
    EXPECT_EQ(road.endB, b2Vec2(12, 6));
    EXPECT_EQ(road.length, 14.0f);
}

// Both values depend on the kind alone. getHeight answers without a Conn, and the constructed
// object has to agree with it.
TEST(ConnGeometry, ThicknessAndStaticnessByKind) {
    struct Case {
        ConnType type;
        float thickness;
        bool isStatic;
    };
    const Case cases[] = {
        {WoodBeam, 0.4f, false},   {SteelBeam, 0.2f, false}, {RailBeam, 0.4f, false}, {RoadBeam, 0.4f, false},
        {ReservedConn, 0.2f, false}, {GroundRoad, 0.4f, true}, {GroundRail, 0.4f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Conn::getHeight(c.type), c.thickness) << c.type;
        const Conn conn(c.type, {0, 0}, {2, 0}, 20, false);
        EXPECT_EQ(conn.thickness, c.thickness) << c.type;
        EXPECT_EQ(conn.isStatic(), c.isStatic) << c.type;
    }
}

// A fatal assertion in SetUp makes GoogleTest skip the test body, so no test goes on without the
// atlas. GoogleTest also builds a new fixture for each test, so the world starts empty and body
// counts can be compared with 0.
class ConnInWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(world_atlas::install(&error)) << error;
        setWorldPixelsPerMeter(51.2f);
    }
    b2World world{b2Vec2(0.0f, -9.81f)};
};

// One segment serves every kind: from (1, 2) to (4, 6) it is 5 long with its middle at (2.5, 4).
// It lies wholly between 0 and 20, so the fixed roads are not clipped here and each picture is 5 *
// 51.2 = 256 pixels wide.
TEST_F(ConnInWorld, EveryKindGetsItsMaterialFilterAndPicture) {
    struct Case {
        ConnType type;
        const char* picture;
        b2BodyType bodyType;
        float restitution;
        CollisionFilter filter;
        bool markers;
    };
    const Case cases[] = {
        {WoodBeam, "bridge.png", b2_dynamicBody, 0.1f, collision::kBeam, true},
        {SteelBeam, "steel.png", b2_dynamicBody, 0.2f, collision::kBeam, true},
        {RailBeam, "railway.png", b2_dynamicBody, 0.05f, collision::kDeck, true},
        {RoadBeam, "roadway.png", b2_dynamicBody, 0.1f, collision::kDeck, true},
        {GroundRoad, "road.png", b2_staticBody, 0.1f, collision::kGroundRoad, false},
        {GroundRail, "track.png", b2_staticBody, 0.05f, collision::kGroundRoad, false},
    };
    const float s = 51.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Conn conn(c.type, {1, 2}, {4, 6}, 20, false);
        conn.addToWorld(&world, 6000);
        ASSERT_NE(conn.body, nullptr);
        ASSERT_NE(conn.sprite, nullptr);
        EXPECT_EQ(conn.body->GetType(), c.bodyType);
        EXPECT_EQ(conn.body->GetPosition(), b2Vec2(2.5f, 4));
        EXPECT_EQ(conn.body->GetAngle(), conn.angle);
        const b2Fixture* f = conn.body->GetFixtureList();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetNext(), nullptr);
        EXPECT_EQ(f->GetFriction(), 0.0f);
        EXPECT_EQ(f->GetRestitution(), c.restitution);
        EXPECT_EQ(f->GetDensity(), 10.0f);
        EXPECT_EQ(f->GetFilterData().categoryBits, c.filter.category);
        EXPECT_EQ(f->GetFilterData().maskBits, c.filter.mask);
        EXPECT_EQ(f->GetFilterData().groupIndex, c.filter.group);
        // A box of the beam's length and thickness, centred on the body.
        const auto* box = static_cast<const b2PolygonShape*>(f->GetShape());
        EXPECT_EQ(box->m_count, 4);
        EXPECT_EQ(box->m_radius, 0.01f);
        // Box2D lists a box's corners counter-clockwise from the lower left, so index 2 is the
        // upper right one and gives both half sizes at once.
        EXPECT_FLOAT_EQ(box->m_vertices[2].x, 2.5f);
        EXPECT_FLOAT_EQ(box->m_vertices[2].y, conn.thickness * 0.5f);

        EXPECT_EQ(bodySprite(conn.body), conn.sprite);
        EXPECT_EQ(conn.sprite->getFrameName(), c.picture);
        EXPECT_EQ(conn.sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        // The sprite turns the opposite way to the body and in degrees: an angle of 0.93 becomes
        // about -53.29.
        EXPECT_FLOAT_EQ(conn.sprite->getRotation(), -(conn.angle * 57.29578f));
        const engine::Size content = conn.sprite->getContentSize();
        const float wide = conn.isStatic() ? conn.visibleLength : conn.length;
        EXPECT_FLOAT_EQ(conn.sprite->getScaleX() * content.width, wide * s);
        EXPECT_FLOAT_EQ(conn.sprite->getScaleY() * content.height, conn.thickness * s);
        if (c.markers) {
            ASSERT_NE(conn.endMarkerA, nullptr);
            ASSERT_NE(conn.endMarkerB, nullptr);
            EXPECT_EQ(conn.endMarkerA->getFrameName(), "anchorpt.png");
            // Marker A sits at (4, 6), the point passed second, because endA is the end with the
            // larger x.
            EXPECT_EQ(conn.endMarkerA->getPosition(), engine::Vec2(4 * s, 6 * s));
            EXPECT_EQ(conn.endMarkerB->getPosition(), engine::Vec2(1 * s, 2 * s));
            EXPECT_FLOAT_EQ(conn.endMarkerA->getScale(), s * 0.6f / 50.0f);
            EXPECT_EQ(conn.sprite->getPosition(), engine::Vec2(2.5f * s, 4 * s));
        } else {
            EXPECT_EQ(conn.endMarkerA, nullptr);
            EXPECT_EQ(conn.endMarkerB, nullptr);
            EXPECT_EQ(conn.sprite->getPosition(), engine::Vec2(conn.visibleCentre.x * s, conn.visibleCentre.y * s));
        }

        // Removal has to clear all four pointers, and the count of 0 after the loop shows that no
        // kind left its body behind in the shared world.
        conn.removeFromWorld(&world);
        EXPECT_EQ(conn.body, nullptr);
        EXPECT_EQ(conn.sprite, nullptr);
        EXPECT_EQ(conn.endMarkerA, nullptr);
        EXPECT_EQ(conn.endMarkerB, nullptr);
    }
    EXPECT_EQ(world.GetBodyCount(), 0);
    engine::NodePool::sweep();
}

// Both calls have to cope with a kind that never gets a body or a sprite: addToWorld makes
// nothing, and resetToStart then runs with null pointers.
TEST_F(ConnInWorld, TheReservedKindHasNothing) {
    Conn conn(ReservedConn, {1, 2}, {4, 6}, 20, false);
    conn.addToWorld(&world, 6000);
    conn.resetToStart(true);
    EXPECT_EQ(conn.body, nullptr);
    EXPECT_EQ(conn.sprite, nullptr);
    EXPECT_EQ(world.GetBodyCount(), 0);
}

TEST_F(ConnInWorld, ResetPutsTheBeamBackAndHidesItsMarkersForARun) {
    Conn conn(WoodBeam, {1, 1}, {4, 1}, 20, false);
    conn.addToWorld(&world, 6000);
    // 30 steps of 0.02 are 0.6 seconds, in which a free beam drops about 1.8 units from y = 1.
    for (int i = 0; i < 30; ++i) world.Step(0.02f, 8, 3);
    ASSERT_LT(conn.body->GetPosition().y, 0.5f);  // it fell

    conn.resetToStart(true);
    EXPECT_EQ(conn.body->GetPosition(), b2Vec2(2.5f, 1));
    EXPECT_EQ(conn.body->GetAngle(), 0.0f);
    // Velocities have to be cleared along with the position, or the beam would start the next run
    // still falling.
    EXPECT_EQ(conn.body->GetLinearVelocity(), b2Vec2(0, 0));
    EXPECT_EQ(conn.body->GetAngularVelocity(), 0.0f);
    // The sprite is already back although no step has run since the reset.
    EXPECT_EQ(conn.sprite->getPosition(), engine::Vec2(2.5f * 51.2f, 51.2f));
    EXPECT_FALSE(conn.endMarkerA->isVisible());
    EXPECT_FALSE(conn.endMarkerB->isVisible());
    conn.resetToStart(false);
    EXPECT_TRUE(conn.endMarkerA->isVisible());
    EXPECT_TRUE(conn.endMarkerB->isVisible());
    conn.removeFromWorld(&world);
    engine::NodePool::sweep();
}

// Both points snap to (3, 3), so the length is 0. A box of no width has no area, which Box2D
// cannot turn into a valid mass, so the body still needs a shape that gives it a positive one.
TEST_F(ConnInWorld, AZeroLengthBeamDoesNotStopThePhysics) {
    Conn conn(WoodBeam, {3, 3}, {3.2f, 2.9f}, 20, false);
    ASSERT_EQ(conn.length, 0.0f);
    conn.addToWorld(&world, 6000);
    ASSERT_NE(conn.body, nullptr);
    EXPECT_GT(conn.body->GetMass(), 0.0f);
    world.Step(0.02f, 8, 3);
    conn.removeFromWorld(&world);
    engine::NodePool::sweep();
}
