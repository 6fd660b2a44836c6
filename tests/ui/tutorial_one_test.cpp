// Tutorial one on level 1, played with the fingers: the truck falls, the
// hand shows the beam, only that beam is taken, and the play button ends
// the tutorial with an ordinary run that wins.

#include <gtest/gtest.h>

#include "physics/Conn.h"
#include "tutorial_fixture.h"
#include "vehicles/Vehicle.h"

namespace {

// Drives the level 1 tutorial with injected touches and checks the game after each stage. The step
// is 0 during the demonstration run, 1 once that run has ended, 2 while the hand shows the beam
// and 3 when the beam is in; sceneMode is 0 during a run, 1 while building, 2 after a win and 3
// after a loss. These two world points are the ends of the one beam the tutorial takes. Tests that
// loop over cases end the director and open the level again, so that a case starts from a new
// scene.
const b2Vec2 kTop(9, 9), kFoot(12, 6);

// Brings level 1 to the stage a test starts from. Both opening helpers replace the game pointer,
// so nodes, sizes and counts taken from an earlier scene have to be read again after calling them.
class TutorialOne : public TutorialTest {
protected:
    // Level 1 opened for the first time, its controls built but the help
    // step not yet run, so a test can put a beam in first.
    void openBeforeHelp() {
        gm->lastPlayedLevel = 0;
        engine::Scene* scene = GameScene::createScene();
        ASSERT_NE(scene, nullptr);
        engine::Director::instance().runWithScene(scene);
        // Long enough for the controls to be built, but short of the help step that turns the
        // tutorial on. The caller's further 0.15 s takes it past that step.
        frames(0.6);
        // createScene hands back the enclosing scene, so the game layer has to be looked for among
        // its children.
        for (engine::Node* n : scene->getChildren())
            if (auto* g = dynamic_cast<GameScene*>(n)) game = g;
        ASSERT_NE(game, nullptr);
        // Guards the timing above: were the tutorial already on, a beam added by the caller would
        // come too late to be there when the demonstration starts.
        ASSERT_FALSE(game->tutorialOneActive);
    }
    // Past the fall and the tap after it: the hand shows the beam.
    void toTheDrawingStep() {
        game = open(1);
        ASSERT_NE(game, nullptr);
        // Returns as soon as sceneMode leaves 0, or after 30 s of frames. The step check that
        // follows tells a finished run from one that merely ran out of time.
        runToItsEnd();
        ASSERT_EQ(game->tutorialStep, 1);
        tap({100, 300});
        ASSERT_EQ(game->tutorialStep, 2);
    }
    // Where the hand node stands when it shows a joint: 70 right of it and 20 below, in pixels.
    // With p pixels per metre, the top joint (9, 9) gives (9p + 70, 9p - 20). The camera plays no
    // part, unlike in screenOf.
    engine::Vec2 handAt(b2Vec2 joint) const {
        const float p = gm->pixelsPerMeter;
        return {joint.x * p + 70, joint.y * p - 20};
    }
    static void expectNear(engine::Vec2 a, engine::Vec2 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 0.01f) << what;
        EXPECT_NEAR(a.y, b.y, 0.01f) << what;
    }
};

} // namespace

// Checks the state right after opening, before any touch: the run is already on, the captions and
// strips are laid out, and the building controls are parked out of view.
TEST_F(TutorialOne, OpensOnTheTrucksFirstTryWithTheControlsAway) {
    game = open(1);
    ASSERT_NE(game, nullptr);
    const float W = game->visibleSize.width, H = game->visibleSize.height;
    EXPECT_TRUE(game->tutorialOneActive);
    EXPECT_EQ(game->tutorialStep, 0);
    EXPECT_EQ(game->sceneMode, 0) << "the truck drives off at once";
    EXPECT_FALSE(game->vehicles.empty());
    EXPECT_EQ(playerBeams(), 0);
    EXPECT_FALSE(game->isPopupOpen);

    EXPECT_EQ(topText(), text("tut1_step1"));
    EXPECT_TRUE(topShown());
    EXPECT_EQ(label(1041)->getPosition(), engine::Vec2(W / 2, H - 60));
    // The lower caption already holds its text but stays hidden during the run; it is shown only
    // when there is something to tap for.
    EXPECT_EQ(bottomText(), text("ttc"));
    EXPECT_FALSE(bottomShown());
    EXPECT_EQ(label(1042)->getPosition(), engine::Vec2(W / 2, 60));
    for (engine::Label* l : {label(1041), label(1042)}) {
        EXPECT_EQ(l->getLocalZOrder(), 1015);
        EXPECT_EQ(l->getStyle().font, "aero.ttf");
        EXPECT_EQ(l->getStyle().fontSize, 30);
        EXPECT_EQ(l->getStyle().box, engine::Size(W, 32));
        EXPECT_EQ(l->getStyle().color, engine::Color3B(255, 255, 255));
        EXPECT_TRUE(l->getStyle().shadow);
    }

    ASSERT_NE(game->buyInstrOverlay, nullptr);
    ASSERT_NE(game->tutorialBottomStrip, nullptr);
    EXPECT_EQ(game->buyInstrOverlay->getPosition(), engine::Vec2(0, H - 100));
    EXPECT_EQ(game->buyInstrOverlay->getContentSize(), engine::Size(W, 100));
    // The strip is 300 high but starts 200 below the screen, so just its top 100 shows, matching
    // the height of the upper strip.
    EXPECT_EQ(game->tutorialBottomStrip->getPosition(), engine::Vec2(0, -200));
    EXPECT_EQ(game->tutorialBottomStrip->getContentSize(), engine::Size(W, 300));
    for (engine::Node* strip : {game->buyInstrOverlay, game->tutorialBottomStrip}) {
        EXPECT_EQ(strip->getLocalZOrder(), 1011);
        EXPECT_EQ(strip->getOpacity(), 100);
    }

    // Every construction control waits off the screen.
    EXPECT_EQ(game->playButton->getPosition(), engine::Vec2(W + 300, -300));
    // Parked by the same offset as the play button, 300 right and 300 down from its place in use:
    // (W - 70, 60) becomes (W + 230, -240).
    EXPECT_EQ(game->goLabel->getPosition(), engine::Vec2(W + 230, -240));
    EXPECT_GT(game->beamButton->getPositionY(), H);
    EXPECT_LT(game->undoButton->getPositionY(), 0);
    EXPECT_LT(game->deleteButton->getPositionY(), 0);
}

// Plays the demonstration once without the beam and once with it. Both must end in the same loss
// state, with no stars, no fuel taken and no result panel, so the lesson goes on the same way
// whatever the truck does.
TEST_F(TutorialOne, TheDemonstrationRunAlwaysEndsAsALoss) {
    struct Case {
        const char* what;
        bool withTheBeam;
    } cases[] = {{"nothing built: the truck falls", false}, {"the beam in place: the truck arrives", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Director::instance().end();
        gm->fuel = 40.0;
        openBeforeHelp();
        // Added directly, because no touch can draw a beam at this point. It has to be in before
        // the help step starts the run.
        if (c.withTheBeam) game->addObject(WoodBeam, kTop, kFoot, true, false);
        frames(0.15);
        ASSERT_TRUE(game->tutorialOneActive);
        ASSERT_EQ(game->sceneMode, 0);
        runToItsEnd();

        EXPECT_EQ(game->sceneMode, 3);
        // The one trace of how the run really went: -1 when the truck arrived and was made to
        // lose, 0 when it fell.
        EXPECT_EQ(game->finishedVehicles, c.withTheBeam ? -1 : 0) << "an arrival is turned into a loss";
        EXPECT_EQ(game->tutorialStep, 1);
        EXPECT_EQ(topText(), text("tut1_step3"));
        EXPECT_TRUE(bottomShown());
        EXPECT_EQ(bottomText(), text("ttc"));
        EXPECT_TRUE(stripsShown());
        EXPECT_FALSE(game->isPopupOpen) << "no result panel";
        EXPECT_EQ(popup(game), nullptr);
        // With the automatic stop scheduled, the scene could leave the lost state by itself,
        // before the tap that is meant to move it on.
        EXPECT_FALSE(game->isScheduled("AutoStop")) << "the tutorial waits for a tap instead";
        EXPECT_EQ(gm->GetStarsForLevel(1), 0);
        EXPECT_EQ(gm->pendingWinStars, 0);
        EXPECT_DOUBLE_EQ(gm->fuel, 40.0) << "the tutorial's run takes no fuel";

        // The tap after the fall: back to building, with the hand.
        tap({100, 300});
        EXPECT_EQ(game->tutorialStep, 2);
        EXPECT_EQ(game->sceneMode, 1);
        EXPECT_EQ(topText(), text("tut1_step2"));
        EXPECT_EQ(bottomText(), text("tut1_step2_1"));
        EXPECT_TRUE(bottomShown());
        ASSERT_NE(hand(), nullptr);
        EXPECT_EQ(hand()->getLocalZOrder(), 206);
        ASSERT_FALSE(game->vehicles.empty());
        EXPECT_FALSE(game->vehicles[0]->checkLoseState()) << "the truck is back at its start";
    }
}

// Samples the hand's position and opacity at set times to check the whole demonstration: a wait,
// three strokes from top to foot, then rest. The strokes repeat every 1.6 s, as the marks at the
// foot show: 1.95, then 3.55.
TEST_F(TutorialOne, TheHandDrawsTheBeamThreeTimes) {
    toTheDrawingStep();
    engine::Node* h = hand();
    ASSERT_NE(h, nullptr);
    auto* s = dynamic_cast<engine::Sprite*>(h);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getFrameName(), "hand.png");
    const engine::Vec2 A1 = handAt(kTop), A2 = handAt(kFoot);
    // The tap's own release restarted the hand where it stood; the times
    // below count from there.
    expectNear(h->getPosition(), A1, "starts on the top joint");
    EXPECT_EQ(h->getOpacity(), 0);
    // Marks fall where the hand stands still or has just faded.
    struct Mark {
        double at;  // seconds since the demonstration started
        bool still;
        engine::Vec2 where;
        int opacity;  // -1: not checked
    } marks[] = {
        {0.5, true, A1, 0},     // waiting
        {1.5, false, {}, 255},  // faded in, on its way
        {1.95, true, A2, -1},   // at the foot, fading out
        {2.5, false, {}, 0},    // going back unseen
        {2.9, true, A1, -1},
        {3.55, true, A2, -1},
        {4.5, true, A1, -1},
        {5.3, true, A2, 0},     // done after the third time
    };
    double now = 0.0;
    for (const Mark& m : marks) {
        // Marks are absolute times, so only the gap since the last one is played: from 1.5 to 1.95
        // that is 0.45 s. The marks must stay in rising order.
        frames(m.at - now);
        now = m.at;
        if (m.still) expectNear(h->getPosition(), m.where, "position");
        if (m.opacity >= 0) {
            EXPECT_NEAR(h->getOpacity(), m.opacity, 1) << m.at;
        }
    }
    // The demonstration ends by itself after the third stroke instead of looping until a touch.
    EXPECT_EQ(h->getNumberOfRunningActions(), 0u);
}

TEST_F(TutorialOne, TheTaughtBeamIsTakenDrawnEitherWay) {
    struct Case { b2Vec2 from, to; } cases[] = {{kTop, kFoot}, {kFoot, kTop}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.x) + "," + std::to_string(c.from.y));
        engine::Director::instance().end();
        toTheDrawingStep();
        // The level has connections of its own, so the test counts the increase rather than the
        // total.
        const size_t before = game->conns.size();
        const float W = game->visibleSize.width;
        drag(c.from, c.to);

        EXPECT_EQ(game->tutorialStep, 3);
        ASSERT_EQ(game->conns.size(), before + 1);
        const Conn* beam = game->conns.back();
        // Compares exactly although the drag went through screen coordinates, so the ends must lie
        // on the joints themselves and not just near where the finger was. Either order of ends is
        // accepted.
        EXPECT_TRUE((beam->endA == kTop && beam->endB == kFoot) || (beam->endA == kFoot && beam->endB == kTop));
        EXPECT_EQ(beam->type, WoodBeam);
        EXPECT_EQ(playerBeams(), 1);
        EXPECT_EQ(game->editState, 0);
        EXPECT_EQ(topText(), text("tut1_step4"));
        EXPECT_EQ(bottomText(), text("ttc"));
        EXPECT_FALSE(bottomShown());
        EXPECT_FALSE(hand()->isVisible());
        EXPECT_FALSE(game->beamPreview->isVisible());

        // The play controls come on, and an arrow points at them.
        ASSERT_NE(arrow(), nullptr);
        EXPECT_EQ(arrow()->getLocalZOrder(), 207);
        EXPECT_EQ(arrow()->getRotation(), -45);
        frames(0.35);
        EXPECT_EQ(game->playButton->getPosition(), engine::Vec2(W, 0));
        EXPECT_EQ(game->fuelGauge->getPosition(), engine::Vec2(W, 0));
        EXPECT_EQ(game->goLabel->getPosition(), engine::Vec2(W - 70, 60));
        // The arrow bounces, 0.6 s a bounce, forever; these marks fall in
        // its pauses.
        EXPECT_EQ(arrow()->getNumberOfRunningActions(), 1u);
        // Half a bounce is 0.3 s, so this mark and the next fall in opposite pauses. Between them
        // the arrow moves 40 right and 40 down, towards the play button's corner.
        frames(0.18);
        expectNear(arrow()->getPosition(), {W - 200, 200}, "arrow back at its place");
        frames(0.3);
        expectNear(arrow()->getPosition(), {W - 160, 160}, "arrow at the far end of a bounce");
    }
}

// Each drag starts on one of the two right joints but ends elsewhere, including a drag of no
// length from the top joint to itself. A refusal must change only the caption and restart the
// hand, leaving the step at 2.
TEST_F(TutorialOne, AnyOtherBeamIsRefusedAndTheHandShowsAgain) {
    const struct Case { b2Vec2 from, to; } cases[] = {
        {kTop, {11, 9}}, {kTop, {10, 7}}, {kTop, kTop}, {kTop, {6, 6}}, {kFoot, {12, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        engine::Director::instance().end();
        toTheDrawingStep();
        const size_t before = game->conns.size();
        drag(c.from, c.to);

        EXPECT_EQ(topText(), text("tut1_step5"));
        EXPECT_FALSE(bottomShown());
        EXPECT_EQ(game->conns.size(), before) << "nothing is placed";
        EXPECT_EQ(playerBeams(), 0);
        EXPECT_EQ(game->tutorialStep, 2);
        EXPECT_EQ(game->sceneMode, 1);
        EXPECT_TRUE(hand()->isVisible());
        EXPECT_EQ(hand()->getNumberOfRunningActions(), 1u) << "the demonstration runs again";

        // The taught beam is still taken afterwards.
        drag(kTop, kFoot);
        // Reaching step 3 from here shows that a refusal leaves no half-drawn beam or lock behind.
        EXPECT_EQ(game->tutorialStep, 3);
        EXPECT_EQ(playerBeams(), 1);
    }
}

// Where the finger goes down decides: a drag that starts away from both joints draws nothing, even
// when it ends on one of them. It is not counted as a wrong beam either, so the caption stays, and
// the camera must not pan.
TEST_F(TutorialOne, ATouchAwayFromTheTwoJointsOnlyRestartsTheHand) {
    struct Case {
        const char* what;
        b2Vec2 from, to;
        bool afterARefusedBeam;
    } cases[] = {
        {"a tap far from every joint", {16, 10}, {16, 10}, false},
        {"a drag from empty ground onto the foot", {16, 10}, kFoot, false},
        {"a drag from another joint onto the top", {6, 6}, kTop, false},
        {"a drag from empty ground after a refused beam", {16, 10}, kFoot, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Director::instance().end();
        toTheDrawingStep();
        if (c.afterARefusedBeam) drag(kTop, {11, 9});
        frames(2.0);  // the hand is on its way
        // Kept from the game rather than named by key, since the caption differs by case: after a
        // refused beam it is the refusal text, otherwise the drawing instruction.
        const std::string said = topText();
        engine::Node* h = hand();
        const size_t before = game->conns.size();
        const engine::Vec2 camera = game->panZoomLayer->getPosition();
        const float scale = game->panZoomLayer->getScale();

        // The touch is spelled out here instead of using drag(), because the hand has to be
        // checked while the finger is still down.
        input().touchBegan(1, screenOf(c.from));
        frame();
        EXPECT_FALSE(h->isVisible()) << "a touch hides the hand";
        EXPECT_EQ(h->getNumberOfRunningActions(), 0u);
        EXPECT_NE(game->editState, 2);
        input().touchMoved(1, screenOf(c.to));
        frame();
        input().touchEnded(1);
        frame();

        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(h->getNumberOfRunningActions(), 1u);
        const engine::Vec2 stoppedAt = h->getPosition();
        frames(0.9);
        EXPECT_EQ(h->getPosition(), stoppedAt) << "the demonstration starts over with its wait";
        EXPECT_EQ(topText(), said);
        EXPECT_EQ(game->conns.size(), before);
        EXPECT_EQ(game->tutorialStep, 2);
        EXPECT_EQ(game->panZoomLayer->getPosition(), camera);
        EXPECT_EQ(game->panZoomLayer->getScale(), scale);
    }
}

// Tries to play at steps 0, 1 and 2, where it must be ignored, then at step 3, where it ends the
// tutorial and starts an ordinary run. That run must win, store its stars and leave the level open
// for normal play.
TEST_F(TutorialOne, OnlyThePlayButtonAtStepThreeStartsTheRunThatWins) {
    gm->fuel = 40.0;
    game = open(1);
    ASSERT_NE(game, nullptr);
    const float W = game->visibleSize.width;
    // Before the beam is in, the play button does nothing.
    game->ActionPlay(nullptr);
    EXPECT_EQ(game->tutorialStep, 0);
    runToItsEnd();
    game->ActionPlay(nullptr);
    EXPECT_EQ(game->sceneMode, 3);
    EXPECT_EQ(game->tutorialStep, 1);
    tap({100, 300});
    game->ActionPlay(nullptr);
    EXPECT_EQ(game->sceneMode, 1);
    EXPECT_EQ(game->tutorialStep, 2);
    drag(kTop, kFoot);
    ASSERT_EQ(game->tutorialStep, 3);
    // Lets the play button finish sliding in, because press() aims at wherever the button is at
    // that moment.
    frames(0.35);

    // The button's position is the screen corner (W, 0) itself, so the touch is moved 40 left and
    // 40 up, onto the quarter that can be seen.
    press(game->playButton, {-40, 40});
    EXPECT_FALSE(game->tutorialOneActive);
    EXPECT_EQ(game->sceneMode, 0);
    EXPECT_FALSE(topShown());
    EXPECT_FALSE(game->buyInstrOverlay->isVisible());
    EXPECT_FALSE(game->tutorialBottomStrip->isVisible());
    EXPECT_FALSE(arrow()->isVisible());
    EXPECT_DOUBLE_EQ(gm->fuel, 40.0) << "no run of the tutorial takes fuel";
    frames(0.35);
    EXPECT_EQ(game->playButton->getPosition(), engine::Vec2(W + 300, -300));
    EXPECT_EQ(game->goLabel->getPosition(), engine::Vec2(W + 230, -240));

    runToItsEnd();
    EXPECT_EQ(game->sceneMode, 2) << "the truck crosses the finished bridge";
    // The stored result must equal what the game computes for this run, and at least one star is
    // needed for it to count as won.
    EXPECT_EQ(gm->GetStarsForLevel(1), game->getStars(1));
    EXPECT_GE(gm->GetStarsForLevel(1), 1);
    EXPECT_EQ(gm->pendingWinStars, gm->GetStarsForLevel(1));
    EXPECT_TRUE(game->isPopupOpen) << "the result panel";

    // Won once, the level opens as an ordinary one with its bridge.
    engine::Director::instance().end();
    game = open(1);
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->tutorialOneActive);
    EXPECT_EQ(game->sceneMode, 1);
    // The beam drawn in the tutorial was saved with the win and is placed again on reopening.
    EXPECT_EQ(playerBeams(), 1);
    EXPECT_EQ(game->playButton->getPosition(), engine::Vec2(W, 0));
}
