/*
 * Checks how actions change a node over time: where they end, how they combine, and what stops
 * them or holds them back. Each test puts plain nodes into a running scene, starts actions with
 * runAction and moves time on with frames(), whose second argument is the length of a frame in
 * seconds. Results are read from the node's properties, its count of running actions, or values
 * set by callFunc.
 */
#include <gtest/gtest.h>

#include "engine/actions.h"
#include "engine_fixture.h"

using namespace engine;

class ActionsTest : public EngineTest {};

TEST_F(ActionsTest, IntervalActionsLandExactlyOnTheirTargetsAtTheEnd) {
    Scene* scene = runScene();
    struct Case {
        const char* name;
        // A factory and not a finished action, so each case builds its own just before running it.
        std::function<ActionPtr()> make;
        std::function<void(Node*)> check;
    };
    const std::vector<Case> cases = {
        {"moveTo", [] { return moveTo(0.5f, {100, -40}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, -40)); }},
        {"moveBy", [] { return moveBy(0.25f, {7, 3}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(17, 23)); }},
        {"scaleTo", [] { return scaleTo(1.0f, 2.5f); },
         [](Node* n) { EXPECT_EQ(n->getScale(), 2.5f); }},
        {"fadeOut", [] { return fadeOut(0.3f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fadeIn", [] { return fadeIn(0.3f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        // The start values differ from every target: moveBy has to end at (10+7, 20+3) = (17, 23),
        // and from opacity 128 both fades have a way to go.
        n->setPosition(10, 20);
        n->setOpacity(128);
        scene->addChild(n);
        Action* a = n->runAction(c.make());
        const float duration = a->getDuration();
        // Uneven frames that overshoot the end time.
        float t = 0;
        // For moveTo's 0.5 s, seven frames reach 0.49 and the eighth 0.56. The action must still
        // be counted before that last frame and be gone after it, with the target hit exactly
        // despite the 0.06 s too much.
        while (t < duration) {
            EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
            frames(1, 0.07f);
            t += 0.07f;
        }
        c.check(n);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, MoveIsHalfwayAtHalfTime) {
    Node* n = Node::create();
    runScene()->addChild(n);
    n->runAction(moveTo(1.0f, {100, 0}));
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 50.0f, 0.01f);
}

TEST_F(ActionsTest, SequenceCarriesOvershootIntoTheNextAction) {
    Node* n = Node::create();
    runScene()->addChild(n);
    std::vector<std::string> calls;
    n->runAction(sequence(moveTo(0.1f, {10, 0}), callFunc([&] { calls.push_back("mid"); }),
                          moveBy(0.1f, {0, 10}), callFunc([&] { calls.push_back("end"); })));
    // The first move uses 0.1 s and callFunc takes no time, so the remaining 0.05 s carries the
    // second move half of its 10 units, to y = 5.
    frames(1, 0.15f);  // 0.05 s into the second move
    EXPECT_EQ(calls, std::vector<std::string>{"mid"});
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.0f);
    EXPECT_NEAR(n->getPositionY(), 5.0f, 1e-4f);
    frames(1, 0.05f);
    EXPECT_EQ(calls, (std::vector<std::string>{"mid", "end"}));
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
}

TEST_F(ActionsTest, SpawnRunsTogetherAndEndsWithTheLongest) {
    Node* n = Node::create();
    runScene()->addChild(n);
    bool after = false;
    n->runAction(sequence(spawn(moveTo(0.2f, {20, 0}), scaleTo(0.4f, 2.0f)), callFunc([&] { after = true; })));
    // The move is over at 0.2 s, but the scale is only halfway from 1 to 2, so the sequence must
    // not go on to its callback yet.
    frames(1, 0.2f);
    EXPECT_EQ(n->getPositionX(), 20.0f);
    EXPECT_NEAR(n->getScale(), 1.5f, 1e-5f);
    EXPECT_FALSE(after);
    frames(1, 0.2f);
    EXPECT_EQ(n->getScale(), 2.0f);
    EXPECT_TRUE(after);
}

TEST_F(ActionsTest, RepeatForeverRepeatsUntilStopped) {
    Node* n = Node::create();
    runScene()->addChild(n);
    int count = 0;
    Action* a = n->runAction(repeatForever(sequence(delayTime(0.1f), callFunc([&] { ++count; }))));
    frames(1, 0.35f);  // overshoot carries: three whole periods
    EXPECT_EQ(count, 3);
    // The total is now 0.95 s, which makes nine whole periods. The half period left over keeps the
    // count clear of rounding at a period's edge.
    frames(6, 0.1f);
    EXPECT_EQ(count, 9);
    n->stopAction(a);
    frames(10, 0.1f);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, StopAllAndRemovalStopActions) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->runAction(moveBy(1.0f, {100, 0}));
    a->runAction(fadeOut(1.0f));
    b->runAction(moveBy(1.0f, {100, 0}));
    frames(1, 0.5f);
    a->stopAllActions();
    b->removeFromParent();  // with clean-up
    frames(1, 0.5f);
    // A full second has passed, yet the node stays where it was at half time, when its actions
    // were stopped.
    EXPECT_NEAR(a->getPositionX(), 50.0f, 1e-3f);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director().actionManager().countFor(b), 0u);
}

TEST_F(ActionsTest, BlinkTogglesAndRestoresVisibility) {
    Node* n = Node::create();
    runScene()->addChild(n);
    n->runAction(blink(1.0f, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 8; ++i) {
        frames(1, 0.125f);
        seen.push_back(n->isVisible());
    }
    // Each of the two blinks lasts 0.5 s, hidden for its first half and visible after it. The
    // samples at 0.25 and 0.75 s fall exactly on the middle and still count as hidden; the one at
    // 1.0 s is the end, which leaves the node visible.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false, false, false, true, true}));
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsNotRunning) {
    Node* n = Node::create();
    // Keeps the node alive while no parent holds it; once the scene has it, this reference is
    // given back.
    n->retain();
    n->runAction(moveTo(0.1f, {5, 5}));
    // Ten frames last longer than the 0.1 s move, so an action that ran without a scene would
    // already have finished.
    frames(10);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    runScene()->addChild(n);
    n->release();
    frames(10);
    EXPECT_EQ(n->getPosition(), Vec2(5, 5));
}
