/*
 * Drives a live game screen and checks its controls: where they sit, what they show, when they
 * slide away and which instructions come up. A test opens a level, calls a handler or sends a
 * touch, lets time pass with frames(), and then reads the nodes back. Fuel, coins and level
 * records live in the shared gm object, so a test sets them there and expects the screen to
 * follow. A test that opens several scenes ends the director between them, so that each one starts
 * anew. Expected slide positions are offsets from places noted before the run begins.
 */
#include <gtest/gtest.h>

#include "level/LevelRecord.h"
#include "physics/Conn.h"
#include "ui_fixture.h"

namespace {
const engine::Color3B kBlue(124, 171, 216), kOrange(227, 148, 49), kRed(180, 30, 30);
// As the solution button's colour, white is the normal look and grey the look of an offer that
// costs coins.
const engine::Color3B kWhite(255, 255, 255), kGrey(166, 166, 166);
} // namespace

TEST_F(UiTest, TextsOfTheScreenExist) {
    // The rest of these tests tell texts apart; without them they could not.
    for (const char* key : {"GO", "BuyBeamsInstr", "SwitchBeamsInstr", "Clear_1_star", "Clear_1_star_2",
                            "Clear_1_star_3", "Clear_2_star", "Clear_2_star_2", "Clear_2_star_3", "Clear_3_star",
                            "level_fail", "OutOfBeams", "OutOfFuel", "NotEnoughCoins", "NotEnoughCoinsDescFuel"})
        EXPECT_FALSE(text(key).empty()) << key;
}

TEST_F(UiTest, EveryControlHasItsPlace) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->hudLayer, nullptr);
    EXPECT_EQ(game->hudLayer->getParent(), game);
    EXPECT_EQ(game->hudLayer->getLocalZOrder(), 100);
    // Places are worked out from the visible size and each button's own size, so new artwork or
    // another screen shape needs no new numbers here. Most buttons keep 12 from the edges.
    const float W = game->visibleSize.width, H = game->visibleSize.height;
    auto at = [](engine::Node* n) { return n->getPosition(); };
    // The play button and the gauge are placed right on the bottom-right corner, so only a quarter
    // of each is on the screen.
    EXPECT_EQ(at(game->playButton), engine::Vec2(W, 0));
    EXPECT_EQ(at(game->fuelGauge), engine::Vec2(W, 0));
    EXPECT_EQ(at(game->goLabel), engine::Vec2(W - 70, 60));
    EXPECT_EQ(game->goLabel->getRotation(), -40);
    EXPECT_EQ(game->goLabel->getString(), text("GO"));
    const engine::Size menu = game->menuButton->getContentSize();
    EXPECT_EQ(at(game->menuButton), engine::Vec2(menu.width / 2 + 12, H - 12 - menu.height / 2));
    const engine::Size undo = game->undoButton->getContentSize();
    EXPECT_EQ(at(game->undoButton), engine::Vec2(undo.width / 2 + 12, undo.height / 2 + 12));
    const engine::Size del = game->deleteButton->getContentSize();
    // One button further right than undo. With both 100 wide, undo covers 12 to 112 and delete,
    // centred on 174, covers 124 to 224, which leaves a gap of 12.
    EXPECT_EQ(at(game->deleteButton), engine::Vec2(1.5f * del.width + 24, del.height / 2 + 12));
    const engine::Size beam = game->beamButton->getContentSize();
    EXPECT_EQ(at(game->beamButton), engine::Vec2(W - 12 - beam.width / 2, H - 12 - beam.height / 2));
    EXPECT_EQ(at(game->beamsLeftLabel), engine::Vec2(W - 12 - beam.width / 2, H - 12 - beam.height / 2 + 10));
    const engine::Size soln = game->solutionButton->getContentSize();
    // The beam button's left edge is at W - 12 - beam.width; another 12 to the left is this
    // button's right edge.
    EXPECT_EQ(at(game->solutionButton), engine::Vec2(W - 24 - beam.width - soln.width / 2, H - 12 - soln.height / 2));
    const engine::Size cancel = game->cancelButton->getContentSize();
    // This is the undo button's corner, lowered by 300. A run raises it by the same 300 while undo
    // slides out.
    EXPECT_EQ(at(game->cancelButton), engine::Vec2(cancel.width / 2 + 12, cancel.height / 2 + 12 - 300))
        << "the cancel button waits below the screen";
    for (engine::Label* l : {game->beamsLeftLabel, game->goLabel}) {
        EXPECT_EQ(l->getStyle().font, "aero.ttf");
        EXPECT_EQ(l->getStyle().color, kBlue);
        EXPECT_TRUE(l->getStyle().shadow);
    }
}

TEST_F(UiTest, BeamsLeftAndTheUndoAndDeleteStates) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    const int budget = game->beamBudget;
    // With a budget of 1 the first beam would use it up and bring in the out-of-beams instruction
    // as well.
    ASSERT_GT(budget, 1);
    EXPECT_EQ(game->beamsLeftLabel->getString(), std::to_string(budget));
    EXPECT_FALSE(game->undoButton->isEnabled());
    EXPECT_FALSE(game->deleteButton->isEnabled());

    game->addObject(WoodBeam, b2Vec2(10, 10), b2Vec2(12, 10), true, false);
    frames(0.05);
    EXPECT_EQ(game->beamsUsed, 1);
    EXPECT_EQ(game->beamsLeftLabel->getString(), std::to_string(budget - 1));
    EXPECT_TRUE(game->undoButton->isEnabled());
    EXPECT_TRUE(game->deleteButton->isEnabled());

    // Pre-placed and non-wood beams are not the player's to count.
    game->addObject(SteelBeam, b2Vec2(10, 12), b2Vec2(12, 12), true, false);
    // This one is wood like the counted beam, so only the last argument, true, keeps it out of the
    // count.
    game->addObject(WoodBeam, b2Vec2(14, 12), b2Vec2(12, 12), true, true);
    frames(0.05);
    EXPECT_EQ(game->beamsLeftLabel->getString(), std::to_string(budget - 1));
}

// The gauge shows a quarter circle, so its percentage runs from 75 to 100 as 75 + fuel / 4: fuel
// 50.5 gives 87.625. The rows stand on both sides of the colour changes: 50 is already orange and
// 20 already red.
TEST_F(UiTest, FuelGaugeColourAndSweep) {
    GameScene* game = open(2);
    ASSERT_NE(game, nullptr);
    struct Case { double fuel; engine::Color3B colour; float percentage; };
    const Case cases[] = {{100, kBlue, 100}, {60, kBlue, 90}, {50.5, kBlue, 87.625f}, {50, kOrange, 87.5f},
                          {21, kOrange, 80.25f}, {20, kRed, 80}, {0, kRed, 75}};
    for (const Case& c : cases) {
        // The scene stays open between rows, so the gauge has to pick up the new fuel by itself
        // within a few frames.
        gm->fuel = c.fuel;
        frames(0.05);
        EXPECT_EQ(game->fuelGauge->getColor(), c.colour) << c.fuel;
        EXPECT_FLOAT_EQ(game->fuelGauge->getPercentage(), c.percentage) << c.fuel;
    }
}

TEST_F(UiTest, SolutionButtonFollowsTheOfferAndTheBalance) {
    struct Case { char state; int coins; bool visible; bool grey; };
    // State '1' is an offer that costs 10 coins: with 9 the button is hidden, with 10 it shows in
    // grey. State '2' shows it in white even with no coins. Any other state, such as '7', hides it
    // whatever the balance.
    const Case cases[] = {{'0', 100, false, false}, {'1', 9, false, false}, {'1', 10, true, true},
                          {'2', 0, true, false},     {'7', 100, false, false}};
    for (const Case& c : cases) {
        engine::Director::instance().end();
        // Records count from 0, so level 6 is at index 5. The state and the coins are set before
        // the scene opens, because the button is checked straight after opening with no frame in
        // between.
        gm->levelRecords[5][4] = c.state;
        gm->setCoins(c.coins);
        GameScene* game = open(6);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->solutionButton->isVisible(), c.visible) << c.state << " with " << c.coins;
        if (c.visible) {
            EXPECT_EQ(game->solutionButton->getNormalImage()->getColor(), c.grey ? kGrey : kWhite) << c.state;
        }
    }
}

// The controls that slide away during a run, and where each one goes.
static std::vector<engine::Node*> slidingControls(GameScene* game) {
    // The order must match kSlidAway, since the tests pair the two by index. The cancel button is
    // left out because it moves the other way, in when these go out.
    return {game->playButton, game->fuelGauge,  game->goLabel,    game->menuButton,    game->undoButton,
            game->deleteButton, game->beamButton, game->beamsLeftLabel, game->solutionButton};
}
// Offsets from home, one for each entry of slidingControls. Controls on the right edge also move
// right, so the corner ones leave diagonally, while the rest go straight up or down.
static const engine::Vec2 kSlidAway[] = {{300, -300}, {300, -300}, {300, -300}, {0, 300}, {0, -300},
                                         {0, -300},   {300, 300},  {300, 300},  {0, 300}};

TEST_F(UiTest, ARunSlidesTheControlsOutAndCancellingBringsThemBack) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    const float W = game->visibleSize.width;
    const std::vector<engine::Node*> controls = slidingControls(game);
    std::vector<engine::Vec2> home;
    // Noted before the run starts, since every later check is an offset from these places.
    for (engine::Node* n : controls) home.push_back(n->getPosition());
    const engine::Vec2 cancelAway = game->cancelButton->getPosition();

    game->ActionPlay(nullptr);
    // Mode 0 is a run in progress and mode 1 is building.
    ASSERT_EQ(game->sceneMode, 0);
    frames(0.5);
    const auto& moved = kSlidAway;
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_NEAR(controls[i]->getPositionX(), home[i].x + moved[i].x, 0.01) << i;
        EXPECT_NEAR(controls[i]->getPositionY(), home[i].y + moved[i].y, 0.01) << i;
    }
    EXPECT_NEAR(game->cancelButton->getPositionY(), cancelAway.y + 300, 0.01) << "the cancel button takes the undo place";
    EXPECT_GT(game->playButton->getPositionX(), W);

    // Cancelled before the slide has ended: everything still lands home.
    game->ActionCancel(nullptr);
    frames(0.1);
    // This start comes 0.1 s into the slide back, and the cancel below 0.1 s into the slide out. A
    // move by a fixed offset from wherever a control happens to be would end beside its home, so
    // the moves have to aim at fixed places.
    game->ActionPlay(nullptr);
    frames(0.1);
    game->ActionCancel(nullptr);
    frames(0.5);
    EXPECT_EQ(game->sceneMode, 1);
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_NEAR(controls[i]->getPositionX(), home[i].x, 0.01) << i;
        EXPECT_NEAR(controls[i]->getPositionY(), home[i].y, 0.01) << i;
    }
    EXPECT_NEAR(game->cancelButton->getPositionY(), cancelAway.y, 0.01);
}

// The reverse of the test above: the last thing pressed is play, so the controls must end off the
// screen. A slide back still under way must not win over the new slide out.
TEST_F(UiTest, PlayingAgainWhileTheControlsSlideBackSendsThemAllAway) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    const float W = game->visibleSize.width;
    const std::vector<engine::Node*> controls = slidingControls(game);
    std::vector<engine::Vec2> home;
    for (engine::Node* n : controls) home.push_back(n->getPosition());
    const auto& away = kSlidAway;

    game->ActionPlay(nullptr);
    frames(0.5);
    // Stopped, and started again before the controls are back (Space twice).
    for (float gap : {0.1f, 0.2f}) {
        game->ActionCancel(nullptr);
        frames(gap);
        // Refilled so that fuel used by the run before has no bearing on this start.
        gm->fuel = 100.0;
        game->ActionPlay(nullptr);
        ASSERT_EQ(game->sceneMode, 0);
        frames(0.5);
        for (size_t i = 0; i < controls.size(); ++i) {
            EXPECT_NEAR(controls[i]->getPositionX(), home[i].x + away[i].x, 0.01) << gap << " control " << i;
            EXPECT_NEAR(controls[i]->getPositionY(), home[i].y + away[i].y, 0.01) << gap << " control " << i;
        }
        EXPECT_GT(game->playButton->getPositionX(), W) << "no play button on screen during a run";
    }
}

TEST_F(UiTest, ResetConstructionMenuPutsTheControlsAwayWithoutSliding) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    const engine::Vec2 play = game->playButton->getPosition(), menu = game->menuButton->getPosition();
    const engine::Vec2 soln = game->solutionButton->getPosition();
    // False puts the controls away and true brings them home, both within the call. No frame
    // passes before the checks, and a running action would mean that the control was still
    // sliding.
    game->ResetConstructionMenu(false);
    EXPECT_EQ(game->playButton->getPosition(), play + engine::Vec2(300, -300));
    EXPECT_EQ(game->menuButton->getPosition(), menu + engine::Vec2(0, 300));
    EXPECT_EQ(game->solutionButton->getPosition(), soln + engine::Vec2(0, 300)) << "its x stays";
    EXPECT_EQ(game->playButton->getNumberOfRunningActions(), 0u);
    game->ResetConstructionMenu(true);
    EXPECT_EQ(game->playButton->getPosition(), play);
}

// Fills the budget with beams side by side along y = 14.
static void useEveryBeam(GameScene* game) {
    // Starting from the beams already used fills the budget exactly. Beam i spans x from 2i to 2i
    // + 1, so beam 3 goes from 6 to 7 and beam 4 starts at 8, and no two share an end.
    for (int i = game->beamsUsed; i < game->beamBudget; ++i)
        game->addObject(WoodBeam, b2Vec2(2.0f * i, 14), b2Vec2(2.0f * i + 1, 14), true, false);
}

TEST_F(UiTest, OutOfBeamsInstructionOnlyAfterTheTutorialLevels) {
    struct Case { int level; bool shown; };
    for (const Case c : {Case{2, false}, Case{3, true}, Case{6, true}}) {
        engine::Director::instance().end();
        // Level 2 would otherwise open with its tutorial, as it does while it has no stars.
        GameScene* game = openPastTutorial(c.level);
        ASSERT_NE(game, nullptr);
        useEveryBeam(game);
        // No frame has passed since the last beam, so the instruction has to come up within that
        // addObject call.
        EXPECT_EQ(game->buyInstrShown, c.shown) << c.level;
        EXPECT_EQ(game->buyInstrOverlay != nullptr, c.shown) << c.level;
        EXPECT_EQ(shows(game->hudLayer, text("BuyBeamsInstr")), c.shown) << c.level;
        if (!c.shown) continue;
        auto* strip = game->buyInstrOverlay;
        EXPECT_EQ(strip->getPosition(), engine::Vec2(0, game->visibleSize.height - 100));
        EXPECT_EQ(strip->getContentSize(), engine::Size(game->visibleSize.width, 100));
        EXPECT_EQ(strip->getOpacity(), 100);
        EXPECT_EQ(sprites(game->hudLayer, "arrow.png").size(), 1u);

        // The two waits straddle the 5 s the strip stays up: 4.9 s in it is there, and 5.1 s in it
        // is gone.
        frames(4.9);
        EXPECT_NE(game->buyInstrOverlay, nullptr) << "still showing before 5 s";
        frames(0.2);
        // A cleared pointer does not prove that the nodes have left the screen, so the text, the
        // arrow and the tagged child are looked for as well.
        EXPECT_EQ(game->buyInstrOverlay, nullptr);
        EXPECT_FALSE(shows(game->hudLayer, text("BuyBeamsInstr")));
        EXPECT_TRUE(sprites(game->hudLayer, "arrow.png").empty());
        EXPECT_EQ(game->hudLayer->getChildByTag(1041), nullptr);

        // Once per scene.
        game->updateButtonsQuantities();
        // The budget is still used up, so the update meets the same condition as the first time;
        // having been shown once keeps the strip away.
        EXPECT_EQ(game->buyInstrOverlay, nullptr);
    }
}

TEST_F(UiTest, PlayingTakesTheOutOfBeamsInstructionAway) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    useEveryBeam(game);
    ASSERT_NE(game->buyInstrOverlay, nullptr);
    // Pressed at once, long before the 5 s are over, so it is the start of the run that clears the
    // strip.
    game->ActionPlay(nullptr);
    EXPECT_EQ(game->buyInstrOverlay, nullptr);
    EXPECT_FALSE(shows(game->hudLayer, text("BuyBeamsInstr")));
}

TEST_F(UiTest, SwitchInstructionShowsOncePerScene) {
    GameScene* game = openPastTutorial(2);
    ASSERT_NE(game, nullptr);
    game->ShowSwitchInstr();
    ASSERT_NE(game->switchInstrOverlay, nullptr);
    EXPECT_TRUE(shows(game->hudLayer, text("SwitchBeamsInstr")));
    frames(5.1);
    EXPECT_EQ(game->switchInstrOverlay, nullptr);
    EXPECT_FALSE(shows(game->hudLayer, text("SwitchBeamsInstr")));
    // The second call comes after the first showing has ended, so an overlay here would be a new
    // one and not the old one left standing.
    game->ShowSwitchInstr();
    EXPECT_EQ(game->switchInstrOverlay, nullptr);
    EXPECT_FALSE(shows(game->hudLayer, text("SwitchBeamsInstr")));
}

TEST_F(UiTest, TheBeamButtonTakesTheSwitchInstructionAwayAtOnce) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    game->ShowSwitchInstr();
    ASSERT_NE(game->switchInstrOverlay, nullptr);
    // One second is well short of the 5 s timer, so only the button can have removed the
    // instruction.
    frames(1.0);
    game->ActionBeam(game->beamButton);
    EXPECT_EQ(game->switchInstrOverlay, nullptr);
    EXPECT_FALSE(shows(game->hudLayer, text("SwitchBeamsInstr")));
    EXPECT_TRUE(sprites(game->hudLayer, "arrow.png").empty());
    // The timer has to go with the overlay, or it would fire later for an instruction that is no
    // longer there.
    EXPECT_FALSE(game->isScheduled("HideSwitchBeamInstr"));
}

// Other tests call the handlers directly. This one sends touches through the dispatcher, so it
// also covers the buttons' places and touch areas.
TEST_F(UiTest, PressingTheButtonsOnTheScreenReachesTheirHandlers) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    engine::EventDispatcher& input = engine::Director::instance().eventDispatcher();
    // Play: its visible quarter at the bottom-right corner.
    input.touchBegan(1, {game->visibleSize.width - 40, 40});
    input.touchEnded(1);
    EXPECT_EQ(game->sceneMode, 0);
    // The cancel button starts below the screen and has to finish its slide up before it can be
    // touched at its position.
    frames(0.5);
    input.touchBegan(2, game->cancelButton->getPosition());
    input.touchEnded(2);
    EXPECT_EQ(game->sceneMode, 1);
}

TEST_F(UiTest, TheFuelGaugeSaysItsFuelAsANumber) {
    struct Case {
        double fuel;
        // The fraction is dropped, not rounded: 37.6 reads 37 and 19.99 reads 19, so the gauge
        // never claims more fuel than there is.
        const char* shown;
    } cases[] = {{100.0, "100"}, {37.6, "37"}, {19.99, "19"}, {0.0, "0"}};
    for (const Case& c : cases) {
        gm->fuel = c.fuel;
        GameScene* game = open(8);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->fuelReadout, nullptr);
        engine::Director::instance().advance(0.1);
        std::string expected = text("fuel_readout");
        // The 6 is the length of the {fuel} placeholder. A text without the placeholder is
        // expected unchanged.
        if (size_t at = expected.find("{fuel}"); at != std::string::npos) expected.replace(at, 6, c.shown);
        EXPECT_EQ(game->fuelReadout->getString(), expected) << c.fuel;
        EXPECT_EQ(game->fuelReadout->getParent(), game->fuelGauge) << "it slides with the gauge";
        engine::Director::instance().end();
    }
}
