/*
 * Drives scheduled callbacks with simulated frames and counts the calls. Callbacks belong to a
 * node and run while it is in the running scene, so each test first adds its node there; frames()
 * then advances time, by 1/60 s a frame unless told otherwise.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

using namespace engine;

class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, IntervalCallbackGetsTheWholeElapsedTimeAndNothingCarries) {
    Node* n = Node::create();
    runScene()->addChild(n);
    std::vector<float> dts;
    n->schedule([&](float dt) { dts.push_back(dt); }, "tick", 0.02f);
    // One frame (0.0167 s) falls short of 0.02 s and two (0.0333 s) pass it, so six frames make
    // three calls.
    frames(6);  // 1/60 s frames: due on every second frame
    ASSERT_EQ(dts.size(), 3u);
    for (float dt : dts) EXPECT_NEAR(dt, 2.0f / 60.0f, 1e-6f);
    dts.clear();
    frames(1, 0.07f);  // one long frame: one call, all of it
    ASSERT_EQ(dts.size(), 1u);
    EXPECT_FLOAT_EQ(dts[0], 0.07f);
    dts.clear();
    // Had 0.01 s of the long frame been carried over, this frame would reach 0.0267 s and fire.
    frames(1, 1.0f / 60.0f);  // the overshoot did not carry
    EXPECT_TRUE(dts.empty());
}

TEST_F(SchedulerTest, EveryFrameOnceAndDelayedFirstCall) {
    Node* n = Node::create();
    runScene()->addChild(n);
    int every = 0, once = 0, delayed = 0;
    n->schedule([&](float) { ++every; }, "every");
    n->scheduleOnce([&](float dt) {
        ++once;
        EXPECT_NEAR(dt, 0.5f, 1e-5f);
    }, 0.5f, "once");
    n->schedule([&](float) { ++delayed; }, "delayed", 0.25f, 1.0f);
    // 29 frames are 0.483 s, just short of the half second; the next frame completes it.
    frames(29);
    EXPECT_EQ(once, 0);
    frames(1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(n->isScheduled("once"));
    frames(30);  // 1.0 s: the delayed one fires for the first time
    EXPECT_EQ(delayed, 1);
    frames(15);  // then every 0.25 s
    EXPECT_EQ(delayed, 2);
    // 29 + 1 + 30 + 15 frames.
    EXPECT_EQ(every, 75);
    EXPECT_EQ(once, 1);
}

TEST_F(SchedulerTest, UnscheduleOneOrAllEvenFromInsideACallback) {
    Node* n = Node::create();
    runScene()->addChild(n);
    int a = 0, b = 0, c = 0;
    n->schedule([&](float) {
        ++a;
        // Removing the running callback must not disturb the others: b still runs in all three
        // frames.
        n->unschedule("a");
    }, "a");
    n->schedule([&](float) { ++b; }, "b");
    n->schedule([&](float) { ++c; }, "c", 0.1f);
    frames(3);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    n->unscheduleAllCallbacks();
    frames(30);
    EXPECT_EQ(b, 3);
    // Three frames are 0.05 s, half of c's interval, so it was cancelled before its first call.
    EXPECT_EQ(c, 0);
}

TEST_F(SchedulerTest, CallbacksPauseWhileTheirNodeIsOffTheScene) {
    Scene* scene = runScene();
    Node* n = Node::create();
    // Keeps the node alive while no tree holds it.
    n->retain();
    scene->addChild(n);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, "t");
    frames(2);
    n->removeFromParent(false);  // no clean-up: the callback stays
    frames(5);
    EXPECT_EQ(calls, 2);
    scene->addChild(n);
    n->release();
    frames(1);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, RemovingANodeWithCleanupCancelsItsCallbacks) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, "t");
    frames(1);
    // The default removal cleans up, unlike the call with false in the test above.
    n->removeFromParent();
    frames(3);
    EXPECT_EQ(calls, 1);
}
