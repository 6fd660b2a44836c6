// The run's own controls: where they sit, pause and step, the speed's
// number, the stress view switch and its saved state, a paused pin's force.

#include <gtest/gtest.h>

#include <cmath>

#include "camera/PanZoomLayer.h"
#include "physics/BodyUserData.h"
#include "physics/Conn.h"
#include "physics/StageJoint.h"
#include "scene/LevelRun.h"
#include "ui/BreakReport.h"
#include "ui_fixture.h"

namespace {
const char* const kWeakLevel3 = "04060703:07031006:07030706:22061903:19031606:19031906:END";

// Two opposite corners are taken to world space, then ordered with min and abs so the size is
// positive even for a mirrored node: corners at (50, 20) and (10, 60) give origin (10, 20) and
// size 40 by 40.
engine::Rect box(engine::Node* n) {
    const engine::Vec2 a = n->convertToWorldSpace({0, 0});
    const engine::Vec2 b = n->convertToWorldSpace({n->getContentSize().width, n->getContentSize().height});
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}
// With strict comparisons, rectangles that share just an edge do not overlap, so buttons may stand
// side by side.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}
} // namespace

class RunControls : public UiTest {};

TEST_F(RunControls, SlideInBesideStopInARowAndClearOfTheBuildingControls) {
    std::string error;
    GameScene* g = openLevel(3, kWeakLevel3, error);
    ASSERT_NE(g, nullptr) << error;
    // Where the beam budget, the play button and the fuel gauge sit while building.
    const engine::Rect budget = box(g->beamButton), play = box(g->playButton), fuel = box(g->fuelGauge);
    const engine::Rect screen(0, 0, g->visibleSize.width, g->visibleSize.height);
    EXPECT_FALSE(overlap(box(g->pauseButton), screen)) << "below the screen until a run";
    // A full tank keeps the play press from opening the fuel offer.
    gm->fuel = 100.0;
    g->ActionPlay(nullptr);
    frames(0.4);
    ASSERT_EQ(g->sceneMode, 0);
    // Starts at the right edge of the stop button and moves on to each button's right edge, so a
    // button that begins before its neighbour ends fails.
    float left = box(g->cancelButton).origin.x + box(g->cancelButton).size.width;
    for (engine::MenuItemImage* b : {g->pauseButton, g->stepButton, g->speedButton, g->stressButton}) {
        const engine::Rect r = box(b);
        EXPECT_GE(r.origin.x, left) << b->getNormalImage()->getFrameName();
        // On the bottom margin with stop.
        EXPECT_FLOAT_EQ(r.origin.y, box(g->cancelButton).origin.y);
        for (const engine::Rect& kept : {budget, play, fuel}) EXPECT_FALSE(overlap(r, kept));
        left = r.origin.x + r.size.width;
    }
    EXPECT_EQ(g->speedLabel->getString(), "\u00d71");
    EXPECT_FALSE(g->stepButton->isEnabled()) << "one step only while paused";
    // They leave with stop.
    g->ActionCancel(nullptr);
    frames(0.4);
    EXPECT_FALSE(overlap(box(g->pauseButton), screen));
}

TEST_F(RunControls, PauseStepAndSpeedButtons) {
    GameScene* g = startRun(3, kWeakLevel3);
    ASSERT_NE(g, nullptr);
    frames(0.2);
    g->ActionPause(g->pauseButton);
    EXPECT_TRUE(g->runClock.paused);
    EXPECT_FALSE(g->pauseButton->isVisible());
    EXPECT_TRUE(g->resumeButton->isVisible());
    EXPECT_TRUE(g->stepButton->isEnabled());
    EXPECT_TRUE(g->pausedLabel->isVisible());
    // No frame runs between here and the check, so the two extra steps come from the two presses.
    const long before = g->runSteps;
    g->ActionStep(g->stepButton);
    g->ActionStep(g->stepButton);
    EXPECT_EQ(g->runSteps, before + 2);
    g->ActionPause(g->resumeButton);
    EXPECT_FALSE(g->runClock.paused);
    EXPECT_FALSE(g->pausedLabel->isVisible());
    // The button goes round x0.25 to x4.
    const char* const shown[] = {"\u00d72", "\u00d74", "\u00d70.25", "\u00d70.5", "\u00d71"};
    for (const char* s : shown) {
        g->ActionSpeed(g->speedButton);
        EXPECT_EQ(g->speedLabel->getString(), s);
    }
    // The keys stop at the ends.
    for (int i = 0; i < 6; ++i) g->changeRunSpeed(1);
    EXPECT_EQ(g->runClock.speed, RunSpeed::Quadruple);
    for (int i = 0; i < 6; ++i) g->changeRunSpeed(-1);
    EXPECT_EQ(g->runClock.speed, RunSpeed::Quarter);
}

TEST_F(RunControls, SlowSpeedsGlideThePicturesBetweenTicks) {
    GameScene* g = startRun(3, kWeakLevel3);
    ASSERT_NE(g, nullptr);
    frames(1.0);
    g->runClock.speed = RunSpeed::Quarter;
    frames(0.5);
    // A vehicle's picture between the last tick's pose and this one's.
    b2Body* head = nullptr;
    // Keeps a body moving faster than 1 m/s, the last such one in the list. At that speed a
    // quarter of a 1/60 s frame covers about 0.004 m, well above the 0.001 m tolerance below.
    for (b2Body* b = g->world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->GetLinearVelocity().x > 1.0f) head = b;
    ASSERT_NE(head, nullptr);
    const float k = gm->pixelsPerMeter;
    int between = 0;
    for (int i = 0; i < 16; ++i) {
        engine::Director::instance().mainLoop(1.0f / 60.0f);
        const float drawn = bodySprite(head)->getPositionX() / k;
        if (std::abs(drawn - head->GetPosition().x) > 1e-3f) ++between;
    }
    EXPECT_GT(between, 8) << "at x0.25 most frames fall between ticks";
}

TEST_F(RunControls, TheStressSwitchIsSavedAndStartsOn) {
    GameScene* g = startRun(3, kWeakLevel3);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->stressViewOn);
    frames(1.5);
    // Captures the pointer by value, so it keeps counting on this first screen and must not be
    // called once g points to a new one.
    auto tinted = [g] {
        int n = 0;
        for (const Conn* c : g->conns)
            if (c->stressBand && c->stressBand->isVisible()) ++n;
        return n;
    };
    EXPECT_GT(tinted(), 0);
    EXPECT_TRUE(g->peakPinLabel->isVisible());
    EXPECT_NE(g->peakPinLabel->getString().find(" %"), std::string::npos);
    engine::KeyEvent s;
    s.code = engine::KeyCode::S;
    EXPECT_TRUE(g->HandleShortcutKey(s));
    EXPECT_FALSE(g->stressViewOn);
    EXPECT_EQ(tinted(), 0);
    EXPECT_FALSE(g->peakPinLabel->isVisible());
    // A new screen keeps the choice.
    engine::Director::instance().end();
    // Another level on a new screen: the choice belongs neither to the scene nor to the level.
    g = open(6);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->stressViewOn);
    g->ActionStress(g->stressButton);
    engine::Director::instance().end();
    g = open(6);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->stressViewOn);
}

TEST_F(RunControls, TheTintStaysAfterALossUntilBuildingAgain) {
    GameScene* g = startRun(3, kWeakLevel3);
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < 600 && g->sceneMode == 0; ++i) engine::Director::instance().mainLoop(1.0f / 60.0f);
    ASSERT_EQ(g->sceneMode, 3);
    // Colours are gathered in the order of conns. The later pass walks the same order, where at()
    // throws if more bands have become visible, and the final count catches fewer.
    std::vector<engine::Color3B> tints;
    for (const Conn* c : g->conns)
        if (c->stressBand && c->stressBand->isVisible()) tints.push_back(c->stressBand->getColor());
    ASSERT_FALSE(tints.empty());
    ASSERT_NE(g->breakMarker, nullptr);
    frames(1.0);
    size_t i = 0;
    for (const Conn* c : g->conns) {
        if (c->stressBand && c->stressBand->isVisible()) {
            EXPECT_EQ(c->stressBand->getColor(), tints.at(i++));
        }
    }
    EXPECT_EQ(i, tints.size());
    frames(3.5);  // the panel closes and building resumes
    ASSERT_EQ(g->sceneMode, 1);
    for (const Conn* c : g->conns) EXPECT_FALSE(c->stressBand && c->stressBand->isVisible());
    EXPECT_EQ(g->breakMarker, nullptr);
}

TEST_F(RunControls, APausedPinShowsItsForceAndItsLimit) {
    GameScene* g = startRun(3, kWeakLevel3);
    ASSERT_NE(g, nullptr);
    frames(1.2);
    EXPECT_FALSE(g->showPinReadout(g->stageJoints.at(0)->joint->GetAnchorA())) << "only while paused";
    g->ActionPause(nullptr);
    // A touch that lands on a joint and lifts there: of the pins that meet
    // there, the most loaded.
    const b2Vec2 at = g->stageJoints.at(0)->joint->GetAnchorA();
    // Several pins can share one anchor, so those within 0.01 m are compared by load(). The
    // readout shows one of them, and another choice here could expect the wrong numbers.
    const StageJoint* pin = nullptr;
    for (const StageJoint* j : g->stageJoints)
        if ((j->joint->GetAnchorA() - at).Length() < 0.01f && (!pin || j->load() > pin->load())) pin = j;
    const float k = gm->pixelsPerMeter;
    // The anchor is in metres; pixelsPerMeter takes it to the layer's coordinates, and the layer's
    // own pan and zoom take it to the screen.
    const engine::Vec2 screen = g->panZoomLayer->convertToWorldSpace({at.x * k, at.y * k});
    engine::EventDispatcher& input = engine::Director::instance().eventDispatcher();
    input.touchBegan(3, screen);
    input.touchEnded(3);
    ASSERT_NE(g->pinReadout, nullptr);
    EXPECT_TRUE(g->pinReadout->isVisible());
    // Each number is rounded by itself; percent comes from load() and not from the two rounded
    // forces.
    const std::string expected =
        fillText(text("pin_force"), {{"force", std::to_string(static_cast<int>(std::lround(pin->force)))},
                                     {"limit", std::to_string(static_cast<int>(std::lround(pin->maxForce)))},
                                     {"percent", std::to_string(static_cast<int>(std::lround(pin->load() * 100)))}});
    EXPECT_EQ(g->pinReadout->getString(), expected);
    EXPECT_EQ(g->pinReadout->getStyle().font, "aero.ttf");
    // Nowhere near a pin: nothing.
    EXPECT_FALSE(g->showPinReadout(b2Vec2(-50, -50)));
    // The same action resumes the run, and the readout must go with the pause.
    g->ActionPause(nullptr);
    EXPECT_FALSE(g->pinReadout->isVisible());
}
