// Anchors and ground segments: the fixed part of a level's world.

#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "physics/Anchor.h"
#include "physics/BodyUserData.h"
#include "physics/StaticBody.h"
#include "physics/WorldScale.h"
#include "support/world_atlas.h"

// Rounding is to the nearest whole number with halves away from zero: -0.5 goes to -1 and 3.5 to
// 4. An input of -0.49 may give a negative zero, which still compares equal to 0.
TEST(Anchor, SitsOnWholeNumbers) {
    struct Case {
        b2Vec2 in, at;
    };
    const Case cases[] = {
        {{6.0566406f, 6.0695324f}, {6, 6}}, {{-0.5f, 3.5f}, {-1, 4}}, {{12.039562f, 5.9953136f}, {12, 6}},
        {{0.49f, -0.49f}, {0, 0}},          {{-2.1777344f, 6.1320324f}, {-2, 6}},
    };
    for (const Case& c : cases) {
        const Anchor a(c.in, 0.5);
        EXPECT_EQ(a.position.x, c.at.x) << c.in.x;
        EXPECT_EQ(a.position.y, c.at.y) << c.in.y;
        EXPECT_EQ(a.body, nullptr);
        EXPECT_EQ(a.sprite, nullptr);
    }
}

class FixedWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(world_atlas::install(&error)) << error;
        setWorldPixelsPerMeter(51.2f);
    }
    // TearDown runs before the fixture's members are destroyed, so the sweep happens while the
    // world still exists.
    void TearDown() override { engine::NodePool::sweep(); }
    b2World world{b2Vec2(0.0f, -9.81f)};
};

TEST_F(FixedWorld, AnAnchorIsAStaticCircleThatTouchesNothingWithABlinkingMarker) {
    Anchor a({6.06f, 6.07f}, 0.5);
    a.addToWorld(&world);
    ASSERT_NE(a.body, nullptr);
    EXPECT_EQ(a.body->GetType(), b2_staticBody);
    EXPECT_EQ(a.body->GetPosition(), b2Vec2(6, 6));
    const b2Fixture* f = a.body->GetFixtureList();
    EXPECT_EQ(f->GetShape()->GetType(), b2Shape::e_circle);
    EXPECT_EQ(f->GetShape()->m_radius, 0.25f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0001);
    // With a mask of 0 the anchor refuses every category. Only a fixture that shares its positive
    // group 1 would get past, because Box2D skips the masks for equal groups.
    EXPECT_EQ(f->GetFilterData().maskBits, 0x0000);
    EXPECT_EQ(f->GetFilterData().groupIndex, 1);

    ASSERT_NE(a.sprite, nullptr);
    EXPECT_EQ(bodySprite(a.body), a.sprite);
    EXPECT_EQ(a.sprite->getFrameName(), "anchorpt.png");
    EXPECT_EQ(a.sprite->getPosition(), engine::Vec2(6 * 51.2f, 6 * 51.2f));
    EXPECT_FLOAT_EQ(a.sprite->getScaleX() * a.sprite->getContentSize().width, 0.5f * 51.2f);
    EXPECT_FLOAT_EQ(a.sprite->getScaleY() * a.sprite->getContentSize().height, 0.5f * 51.2f);
    EXPECT_EQ(a.sprite->getNumberOfRunningActions(), 1u);

    // A new world gets a fresh body and a fresh marker.
    engine::Sprite* first = a.sprite;
    // The extra reference keeps the first marker alive after removal. Were it freed, the second
    // marker could be given the same address and the comparison below would mean nothing.
    first->retain();
    a.removeFromWorld(&world);
    EXPECT_EQ(a.body, nullptr);
    EXPECT_EQ(world.GetBodyCount(), 0);
    b2World next(b2Vec2(0.0f, -9.81f));
    a.addToWorld(&next);
    EXPECT_NE(a.body, nullptr);
    EXPECT_NE(a.sprite, first);
    EXPECT_EQ(next.GetBodyCount(), 1);
    first->release();
    a.removeFromWorld(&next);
}

TEST_F(FixedWorld, AGroundSegmentIsASlipperyEdgeWithTheLevelsBounce) {
    StaticBody s(GroundSegment, {5.76f, 5.94f}, {6.06f, 4.36f}, 0.0f, 0.1f);
    s.addToWorld(&world);
    ASSERT_NE(s.body, nullptr);
    EXPECT_EQ(s.body->GetType(), b2_staticBody);
    // The body stays at the origin and the edge holds the level's coordinates unchanged, so local
    // and world points are the same.
    EXPECT_EQ(s.body->GetPosition(), b2Vec2(0, 0));
    // No sprite is attached here, unlike an anchor's body, so code that walks the bodies has to
    // expect empty user data.
    EXPECT_EQ(s.body->GetUserData().pointer, 0u);
    const b2Fixture* f = s.body->GetFixtureList();
    ASSERT_EQ(f->GetShape()->GetType(), b2Shape::e_edge);
    const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
    EXPECT_EQ(edge->m_vertex1, b2Vec2(5.76f, 5.94f));
    EXPECT_EQ(edge->m_vertex2, b2Vec2(6.06f, 4.36f));
    // A two-sided edge stops bodies from either side, so the order of its two points does not
    // matter.
    EXPECT_FALSE(edge->m_oneSided);
    EXPECT_EQ(edge->m_radius, 0.01f);
    EXPECT_EQ(f->GetFriction(), 0.0f);
    EXPECT_EQ(f->GetRestitution(), 0.1f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(f->GetFilterData().maskBits, 0x000F);
    EXPECT_EQ(f->GetFilterData().groupIndex, 1);
    s.removeFromWorld(&world);
    EXPECT_EQ(s.body, nullptr);
    EXPECT_EQ(world.GetBodyCount(), 0);
}

// The box's mask 0x000D accepts the anchor's category 0x0001, but Box2D needs both masks to agree,
// and the groups 8 and 1 differ. The anchor has radius 2 and the box starts with its underside at
// 2.5, straight above. In 100 steps, 2 seconds, it falls nearly 20 units, far past the bound of
// -5.
TEST_F(FixedWorld, AnAnchorsMaskKeepsEvenAVehicleAway) {
    Anchor a({0, 0}, 4.0);
    a.addToWorld(&world);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0, 3);
    b2Body* box = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.filter.categoryBits = 0x0008;
    fd.filter.maskBits = 0x000D;
    fd.filter.groupIndex = 8;
    box->CreateFixture(&fd);
    for (int i = 0; i < 100; ++i) world.Step(0.02f, 8, 3);
    EXPECT_LT(box->GetPosition().y, -5.0f);  // fell straight through
    a.removeFromWorld(&world);
}
