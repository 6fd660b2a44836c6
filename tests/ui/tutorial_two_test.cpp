// Tutorial two on level 2, tapped through: the beam counter, undo, delete,
// where to build, a run that always ends the same way, and the way back
// to ordinary building.

#include <gtest/gtest.h>

#include "physics/Conn.h"
#include "tutorial_fixture.h"

namespace {

class TutorialTwo : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        gm->fuel = 40.0;
        game = open(2);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->tutorialTwoActive);
        W = game->visibleSize.width;
        H = game->visibleSize.height;
        p = gm->pixelsPerMeter;
    }
    void tapOn() { tap({300, 300}); }
    float W = 0, H = 0, p = 0;
};

} // namespace

TEST_F(TutorialTwo, WalksItsStepsFromTheCounterToOrdinaryBuilding) {
    EXPECT_EQ(game->tutorialStep, 0);
    EXPECT_EQ(game->sceneMode, 1) << "no run at the start";
    EXPECT_TRUE(game->vehicles.empty());
    EXPECT_EQ(topText(), text("tut2_step1")) << "the first text comes from the texts files too";
    EXPECT_EQ(label(1041)->getPosition(), engine::Vec2(W / 2, H - 70));
    EXPECT_EQ(bottomText(), text("ttc"));
    EXPECT_EQ(label(1042)->getPosition(), engine::Vec2(W / 2, 50));
    EXPECT_TRUE(stripsShown());
    ASSERT_NE(arrow(), nullptr);
    EXPECT_EQ(arrow()->getPosition(), engine::Vec2(W - 200, H - 70));
    EXPECT_EQ(arrow()->getRotation(), -90);
    EXPECT_EQ(arrow()->getLocalZOrder(), 1015);
    // Only the beam button and its counter come on.
    frames(0.35);
    const engine::Size beam = game->beamButton->getContentSize();
    EXPECT_EQ(game->beamButton->getPosition(), engine::Vec2(W - 12 - beam.width / 2, H - 12 - beam.height / 2));
    EXPECT_EQ(game->beamsLeftLabel->getPositionY(), game->beamButton->getPositionY() + 10);
    EXPECT_LT(game->undoButton->getPositionY(), 0);
    EXPECT_GT(game->playButton->getPositionX(), W);

    const float undoY = game->undoButton->getContentSize().height / 2 + 12;
    const float deleteX = game->deleteButton->getPositionX();
    struct Step {
        const char* topKey;
        engine::Vec2 top, bottom, arrowAt;
        float arrowRotation;
    } steps[] = {
        {"tut2_step2", {W / 2, 60}, {W / 2, H - 60}, {deleteX, 60}, 90},
        {"tut2_step3", {W / 2 + 120, 60}, {W / 2, H - 60}, {deleteX + 100, 60}, 90},
        {"tut2_step4", {W / 2, undoY + 70}, {W / 2, H - 60}, {9 * p, 4 * p + 20}, 180},
        {"tut2_step5", {W / 2, undoY + 70}, {W / 2, H - 60}, {12 * p, 4 * p + 20}, 180},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        tapOn();
        frames(0.35);
        const Step& s = steps[i];
        EXPECT_EQ(game->tutorialStep, i + 1);
        EXPECT_EQ(topText(), text(s.topKey));
        EXPECT_EQ(label(1041)->getPosition(), s.top);
        EXPECT_EQ(label(1042)->getPosition(), s.bottom);
        EXPECT_EQ(arrow()->getPosition(), s.arrowAt);
        EXPECT_EQ(arrow()->getRotation(), s.arrowRotation);
        EXPECT_TRUE(arrow()->isVisible());
        // An arrow pointing up from below its caption stays clear of it.
        if (s.arrowRotation == 180) {
            EXPECT_GT(arrow()->getBoundingBox().getMinY(), label(1041)->getBoundingBox().getMaxY());
        }
    }
    EXPECT_EQ(game->undoButton->getPositionY(), undoY) << "undo came on at the first tap";
    EXPECT_EQ(game->deleteButton->getPositionY(), game->deleteButton->getContentSize().height / 2 + 12);
    EXPECT_EQ(game->tutorialBottomStrip->getPosition(), engine::Vec2(0, -100));

    // Step 4: the run.
    tapOn();
    EXPECT_EQ(game->tutorialStep, 5);
    EXPECT_EQ(game->sceneMode, 0);
    EXPECT_FALSE(game->vehicles.empty());
    EXPECT_EQ(topText(), text("tut2_step6"));
    EXPECT_FALSE(arrow()->isVisible());
    EXPECT_FALSE(bottomShown());
    frames(0.35);
    EXPECT_GT(game->beamButton->getPositionY(), H) << "the construction controls go away for the run";
    EXPECT_LT(game->undoButton->getPositionY(), 0);
    // Taps while the run is on change nothing.
    tapOn();
    EXPECT_EQ(game->tutorialStep, 5);
    EXPECT_EQ(game->sceneMode, 0);

    runToItsEnd();
    EXPECT_EQ(game->sceneMode, 3);
    EXPECT_EQ(game->tutorialStep, 6);
    EXPECT_EQ(topText(), text("tut2_step7"));
    EXPECT_TRUE(bottomShown());
    EXPECT_TRUE(stripsShown());
    EXPECT_FALSE(game->isPopupOpen);

    // Step 6: back to building, an arrow where a beam would help.
    tapOn();
    EXPECT_EQ(game->tutorialStep, 7);
    EXPECT_EQ(game->sceneMode, 1);
    EXPECT_EQ(topText(), text("tut2_step8"));
    EXPECT_TRUE(arrow()->isVisible());
    EXPECT_EQ(arrow()->getPosition(), engine::Vec2(12 * p, 5 * p));
    EXPECT_EQ(arrow()->getRotation(), 180);
    frames(0.35);
    EXPECT_EQ(game->playButton->getPosition(), engine::Vec2(W, 0)) << "every control is back";
    EXPECT_EQ(game->undoButton->getPositionY(), undoY);

    // Step 7: the end; the tutorial's nodes stay, hidden.
    tapOn();
    EXPECT_EQ(game->tutorialStep, 7);
    EXPECT_FALSE(game->tutorialTwoActive);
    EXPECT_FALSE(topShown());
    EXPECT_FALSE(bottomShown());
    EXPECT_FALSE(arrow()->isVisible());
    EXPECT_FALSE(game->buyInstrOverlay->isVisible());
    EXPECT_FALSE(game->tutorialBottomStrip->isVisible());
    EXPECT_DOUBLE_EQ(gm->fuel, 40.0) << "the tutorial's run takes no fuel";

    // From here touches edit as on any level.
    drag({10, 7}, {13, 5});
    EXPECT_EQ(game->beamsUsed, 1);
    game->ActionPlay(nullptr);
    EXPECT_EQ(game->sceneMode, 0);
    EXPECT_LT(gm->fuel, 40.0) << "an ordinary run takes its fuel";
}

TEST_F(TutorialTwo, ItsRunEndsWithTheSameWordsWhetherTheTruckArrivesOrFalls) {
    struct Case {
        const char* what;
        bool withTheBeam;
    } cases[] = {{"the pre-placed bridge alone: the truck falls", false},
                 {"with the missing beam: the truck arrives", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withTheBeam) {
            engine::Director::instance().end();
            game = open(2);
            ASSERT_NE(game, nullptr);
            // As if the player had drawn it; the tutorial itself lets no one draw.
            game->addObject(WoodBeam, {10, 7}, {13, 5}, true, false);
            ASSERT_EQ(game->beamsUsed, 1);
        }
        for (int i = 0; i < 5; ++i) tapOn();
        ASSERT_EQ(game->tutorialStep, 5);
        runToItsEnd();
        EXPECT_EQ(game->sceneMode, 3);
        EXPECT_EQ(game->finishedVehicles, c.withTheBeam ? -1 : 0) << "an arrival is turned into a loss";
        EXPECT_EQ(game->tutorialStep, 6);
        EXPECT_EQ(topText(), text("tut2_step7"));
        EXPECT_FALSE(game->isPopupOpen) << "no result panel";
        EXPECT_EQ(gm->GetStarsForLevel(2), 0);
        EXPECT_DOUBLE_EQ(gm->fuel, 40.0);
    }
}

// Drags and pinches during a tutorial leave the camera where it is; on an
// ordinary level the same gestures move it.
TEST_F(TutorialTest, CameraDragsAndPinchesHaveNoEffectDuringATutorial) {
    struct Case {
        const char* what;
        int level;
        bool tutorialStep2;  // tutorial one at its drawing step
        bool moves;
    } cases[] = {
        {"tutorial one, drawing step", 1, true, false},
        {"tutorial two, first step", 2, false, false},
        {"an ordinary level", 6, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Director::instance().end();
        game = open(c.level);
        ASSERT_NE(game, nullptr);
        if (c.tutorialStep2) {
            runToItsEnd();
            tap({100, 300});
            ASSERT_EQ(game->tutorialStep, 2);
        }
        frames(0.5);
        // Zoomed in about the middle, so that a drag has room to pan.
        PanZoomLayer* camera = game->panZoomLayer;
        camera->setScale(2.0f);
        camera->setPosition({-512, -288});

        const engine::Vec2 before = camera->getPosition();
        dragScreen({700, 40}, {600, 120});  // from low ground, clear of any joint
        frames(1.0);  // and any glide after it
        EXPECT_EQ(camera->getPosition() != before, c.moves) << "drag";

        const float scale = camera->getScale();
        input().touchesBegan({{1, {400, 300}}, {2, {600, 300}}});
        frame();
        input().touchesMoved({{1, {450, 300}}, {2, {550, 300}}});
        frame();
        input().touchesEnded({1, 2});
        frames(0.5);
        EXPECT_EQ(camera->getScale() != scale, c.moves) << "pinch";
    }
}
