/*
 * Drives the pan and zoom layer with synthetic touches and fixed frame steps, then reads back its
 * scale, position and glide state. Touches take the whole route: the director's dispatcher calls
 * the listener set up by the fixture, which forwards them to the layer. Tests set the scale before
 * the position, because the range a position may take depends on the scale.
 */
#include <gtest/gtest.h>

#include "camera/PanZoomLayer.h"
#include "engine/director.h"

using engine::Vec2;

class PanZoomLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().end();
        scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        layer = PanZoomLayer::create();
        scene->addChild(layer);
        layer->SetPanBoundsRect(engine::Rect(-1024, -640, 1024, 640));
        layer->setScale(1.0f);
        // The scene forwards its touches to the camera.
        auto l = std::make_unique<engine::TouchListener>();
        // The lambdas capture the fixture and read its layer pointer when a touch arrives, so no
        // touch may be dispatched after the fixture is gone.
        l->onTouchesBegan = [this](const engine::Touches& t) { layer->pzOnTouchesBegan(t); };
        l->onTouchesMoved = [this](const engine::Touches& t) { layer->pzOnTouchesMoved(t); };
        l->onTouchesEnded = [this](const engine::Touches& t) { layer->pzOnTouchesEnded(t); };
        events().addTouchListener(std::move(l));
    }
    void TearDown() override { engine::Director::instance().end(); }
    engine::EventDispatcher& events() { return engine::Director::instance().eventDispatcher(); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Director::instance().mainLoop(dt);
    }
    // Each position is worked out from the start point, so rounding does not add up and the last
    // move lands on from + by. With by = (-60, 0) and 6 steps, each move is 10 points to the left.
    void drag(Vec2 from, Vec2 by, int steps) {
        events().touchBegan(1, from);
        for (int i = 1; i <= steps; ++i) events().touchMoved(1, from + by * (float(i) / steps));
        events().touchEnded(1);
    }
    engine::Scene* scene = nullptr;
    PanZoomLayer* layer = nullptr;
};

TEST_F(PanZoomLayerTest, ScaleClampsIntoItsRange) {
    layer->setScale(3.0f);
    EXPECT_EQ(layer->getScale(), 2.5f);
    layer->setScale(0.5f);
    EXPECT_EQ(layer->getScale(), 1.0f);
}

TEST_F(PanZoomLayerTest, PositionStaysInsideTheLayerAreaAtEveryScale) {
    // The lower limit is the screen size minus the scaled area: at scale 2.5 that is 1024 - 2560 =
    // -1536 for x and 576 - 1600 = -1024 for y. At scale 1 it is 0 and -64. The upper limit is 0
    // at both scales.
    struct Case {
        float scale;
        Vec2 asked;
        Vec2 expected;
    } cases[] = {
        {1.0f, {300, 0}, {0, 0}},         // any horizontal drag leaves x at 0
        {1.0f, {-300, -500}, {0, -64}},   // y within [-64, 0]
        {1.0f, {0, 20}, {0, 0}},
        {2.5f, {-5000, -5000}, {1024 - 1024 * 2.5f, 576 - 640 * 2.5f}},
        {2.5f, {100, 100}, {0, 0}},
        {2.5f, {-700, -300}, {-700, -300}},
    };
    for (const Case& c : cases) {
        layer->setScale(c.scale);
        layer->setPosition(c.asked);
        EXPECT_NEAR(layer->getPositionX(), c.expected.x, 1e-3f) << c.scale;
        EXPECT_NEAR(layer->getPositionY(), c.expected.y, 1e-3f) << c.scale;
    }
}

TEST_F(PanZoomLayerTest, AllZeroBoundsDoNotClamp) {
    layer->SetPanBoundsRect(engine::Rect());
    // With the fixture's bounds at scale 1 this position would be pulled back to (0, 0).
    layer->setPosition(Vec2(500, 900));
    EXPECT_EQ(layer->getPosition(), Vec2(500, 900));
}

TEST_F(PanZoomLayerTest, PinchZoomsAboutTheMidpoint) {
    const Vec2 mid{400, 300};
    const Vec2 before = layer->convertToNodeSpace(mid);
    events().touchesBegan({{1, mid - Vec2(50, 0)}, {2, mid + Vec2(50, 0)}});
    // Fingers move apart in small steps, as real ones do.
    for (int i = 1; i <= 50; ++i) {
        // Half the finger distance grows from 50 to 75, so the distance goes from 100 to 150 and
        // the scale from 1 to 1.5.
        const float half = 50.0f + 25.0f * float(i) / 50.0f;
        events().touchesMoved({{1, mid - Vec2(half, 0)}, {2, mid + Vec2(half, 0)}});
    }
    EXPECT_NEAR(layer->getScale(), 1.5f, 1e-4f);
    const Vec2 after = layer->convertToNodeSpace(mid);
    EXPECT_NEAR(after.x, before.x, 2.0f);
    EXPECT_NEAR(after.y, before.y, 2.0f);
    events().touchesEnded({1, 2});
    EXPECT_TRUE(layer->touches.empty());
}

TEST_F(PanZoomLayerTest, ReleasedDragGlidesOnlyWhenFramesAreFast) {
    layer->setScale(2.0f);
    // At scale 2 the position may go down to (-1024, -704), so the drag to x = -560 meets no limit
    // that could hide the glide.
    layer->setPosition(Vec2(-500, -300));
    drag({500, 300}, {-60, 0}, 6);
    const float released = layer->getPositionX();
    EXPECT_FLOAT_EQ(released, -560.0f);  // one to one while dragging
    frames(20, 1.0f / 40.0f);            // slower than 55 frames a second
    EXPECT_FLOAT_EQ(layer->getPositionX(), released);
    // The slow frames hold the glide back without discarding it, so it starts once frames are fast
    // again.
    frames(20);
    EXPECT_LT(layer->getPositionX(), released);  // keeps going the same way
    EXPECT_GT(layer->glideStrength, 0.0);
    frames(600);
    EXPECT_EQ(layer->glideStrength, 0.0);  // and comes to rest
}

TEST_F(PanZoomLayerTest, HoldingIgnoresTouches) {
    layer->setScale(2.0f);
    layer->setPosition(Vec2(-500, -300));
    layer->Holding();
    drag({500, 300}, {-60, 0}, 3);
    EXPECT_EQ(layer->getPosition(), Vec2(-500, -300));
    EXPECT_TRUE(layer->touches.empty());
}

TEST_F(PanZoomLayerTest, TheGlideKeepsOnlyTheLastMovementWhileTheDirectionHolds) {
    layer->setScale(2.0f);
    layer->setPosition(Vec2(-500, -300));
    const float W = layer->getContentSize().width, H = layer->getContentSize().height;
    // Three moves the same way: the collected movement restarts each time.
    events().touchBegan(1, {500, 300});
    events().touchMoved(1, {480, 300});
    events().touchMoved(1, {450, 300});
    events().touchMoved(1, {440, 300});
    // Only the last step of 10 points counts; a running sum would give -60 / W. The layer stores
    // the movement as a fraction of its own size.
    EXPECT_NEAR(layer->glideDelta.x, -10.0f / W, 1e-6f);
    EXPECT_NEAR(layer->glideDelta.y, 0.0f, 1e-6f);
    // A turn of more than 30 degrees adds to what was collected.
    events().touchMoved(1, {440, 290});
    EXPECT_NEAR(layer->glideDelta.x, -10.0f / W, 1e-6f);
    EXPECT_NEAR(layer->glideDelta.y, -10.0f / H, 1e-6f);
    // And a turn of at most 30 degrees from that restarts it again.
    events().touchMoved(1, {437, 282});
    // The collected (-10, -10) points 45 degrees below the horizontal and the new (-3, -8) about
    // 69, a turn of some 24 degrees.
    EXPECT_NEAR(layer->glideDelta.x, -3.0f / W, 1e-6f);
    EXPECT_NEAR(layer->glideDelta.y, -8.0f / H, 1e-6f);
    events().touchEnded(1);
}
