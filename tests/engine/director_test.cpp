/*
 * Checks how the director swaps scenes, with and without a slide, and how it counts and stops
 * frames. LoggingScene writes its lifecycle calls and its destruction to a shared journal, which
 * DirectorTest points at its own log, so a test can compare the order of events as a list.
 * replaceScene only registers the next scene; the swap happens when frames() runs. Tests therefore
 * clear the log after the set-up they don't care about, run frames and then look at it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"

using namespace engine;

namespace {
// LoggingScene uses this without a null check, so it must point to a log for as long as one of its
// scenes can still be entered, left or destroyed.
std::vector<std::string>* journal = nullptr;

// Each override calls the base class first, so an entry means that the base's part of that step is
// done.
class LoggingScene : public Scene {
public:
    explicit LoggingScene(std::string name) : name_(std::move(name)) {}
    ~LoggingScene() override { journal->push_back(name_ + ".destroyed"); }
    void onEnter() override {
        Scene::onEnter();
        journal->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        journal->push_back(name_ + ".enterDone");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        journal->push_back(name_ + ".exitStart");
    }
    void onExit() override {
        Scene::onExit();
        journal->push_back(name_ + ".exit");
    }

private:
    std::string name_;
};
} // namespace

class DirectorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal = &log;
    }
    void TearDown() override {
        // The base goes first, because a scene destroyed during its clean-up still writes to the
        // journal.
        EngineTest::TearDown();
        journal = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(DirectorTest, ReplacingWithoutTransitionHappensBetweenFrames) {
    director().runWithScene(new LoggingScene("a"));
    log.clear();
    auto* b = new LoggingScene("b");
    director().replaceScene(b);
    EXPECT_TRUE(log.empty()) << "nothing changes in the middle of a frame";
    EXPECT_NE(director().getRunningScene(), b);
    frames(1);
    // Without a transition the old scene is left and destroyed before the new one enters, all
    // within one frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a.exit", "a.destroyed", "b.enter",
                                             "b.enterDone"}));
    EXPECT_EQ(director().getRunningScene(), b);
}

TEST_F(DirectorTest, SlideTransitionKeepsTheOldSceneUntilItEnds) {
    director().runWithScene(new LoggingScene("a"));
    log.clear();
    auto* b = new LoggingScene("b");
    director().replaceScene(b, 0.5f, SlideFrom::Right);
    frames(1);
    // With a slide the order turns round: b enters while a has not begun to leave, and b's
    // enterDone is held back until the end.
    EXPECT_EQ(log, (std::vector<std::string>{"b.enter"}));
    EXPECT_TRUE(director().isInTransition());

    // Halfway, the new scene is drawn half a screen to the right.
    b->addChild(LayerColor::create({255, 0, 0, 255}, 10, 10));
    frames(14);  // 0.25 s into the slide
    DrawList list;
    director().buildDrawList(list);
    ASSERT_FALSE(list.empty());
    // Half of the 1024 wide screen is 512. One frame moves the slide by about 34, so the tolerance
    // of 20 allows for rounding but not for a whole frame.
    EXPECT_NEAR(list.back().triangles.vertices[0].position.x, 512.0f, 20.0f);

    // Input waits for the slide.
    bool touched = false;
    auto l = std::make_unique<TouchListener>();
    l->onTouchesBegan = [&](const Touches&) { touched = true; };
    director().eventDispatcher().addTouchListener(std::move(l));
    director().eventDispatcher().touchBegan(1, {5, 5});
    EXPECT_FALSE(touched);

    // Together with the 15 frames before, this makes 31, one more than the 30 that a slide of 0.5
    // s takes.
    frames(16);
    EXPECT_EQ(log, (std::vector<std::string>{"b.enter", "a.exitStart", "a.exit", "a.destroyed",
                                             "b.enterDone"}));
    EXPECT_FALSE(director().isInTransition());
    director().eventDispatcher().touchBegan(2, {5, 5});
    EXPECT_TRUE(touched);
}

TEST_F(DirectorTest, SlideComesInFromTheSideItIsAskedFor) {
    // quarterWay is the expected x after a quarter of the slide: 1024 * 3/4 = 768, negative when
    // the scene comes from the left.
    struct Case { SlideFrom from; float quarterWay; };
    // A quarter of the way through, three quarters of the width are still to go.
    for (const Case& c : {Case{SlideFrom::Left, -768.0f}, Case{SlideFrom::Right, 768.0f}}) {
        director().runWithScene(new LoggingScene("a"));
        auto* b = new LoggingScene("b");
        b->addChild(LayerColor::create({255, 0, 0, 255}, 10, 10));
        director().replaceScene(b, 1.0f, c.from);
        frames(15);  // 0.25 s
        DrawList list;
        director().buildDrawList(list);
        ASSERT_FALSE(list.empty());
        EXPECT_NEAR(list.back().triangles.vertices[0].position.x, c.quarterWay, 1.0f)
            << (c.from == SlideFrom::Left ? "from the left" : "from the right");
        // Ends the director's scenes so that the next direction starts afresh with runWithScene.
        director().end();
    }
}

TEST_F(DirectorTest, OnlyTheLatestPendingSceneShows) {
    director().runWithScene(new LoggingScene("a"));
    director().replaceScene(new LoggingScene("b"));
    director().replaceScene(new LoggingScene("c"));
    // Cleared after both calls, so b's destruction must be logged by the frame itself and not at
    // the moment c takes its place.
    log.clear();
    frames(1);
    // b never entered and is destroyed with a; c is the one that runs.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.destroyed"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.enter"), 0);
    // The first four entries are a's three and b's destruction, in an order left open here; c must
    // enter after all of them. The size check above makes these two indexes valid.
    EXPECT_EQ(log[4], "c.enter");
    EXPECT_EQ(log[5], "c.enterDone");
}

TEST_F(DirectorTest, ManualClockAdvancesInFrames) {
    runScene();
    const unsigned long before = director().getFrameCount();
    director().advance(2.0);
    // Two seconds at 60 frames a second.
    EXPECT_EQ(director().getFrameCount() - before, 120u);
    EXPECT_EQ(director().getVisibleSize(), Size(1024, 576));
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60.0);
}

TEST_F(DirectorTest, StoppedLoopRunsNothing) {
    Node* n = Node::create();
    runScene()->addChild(n);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, "t");
    director().stopAnimation();
    frames(5);
    EXPECT_EQ(calls, 0);
    director().startAnimation();
    frames(5);
    // Five and not ten: the frames asked for while stopped are not made up later.
    EXPECT_EQ(calls, 5);
}
