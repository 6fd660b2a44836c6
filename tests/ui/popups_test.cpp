/*
 * Checks the popups that can cover the building screen: offers of fuel and beams for coins,
 * notices that coins are short, and the ways a popup closes. The tests open level 6, set fuel,
 * coins or beams directly, then trigger the scene's own actions and read the popup back through
 * its labels and buttons. Button 0 accepts an offer and button 1 declines it. An open popup takes
 * the next play press or touch, so isPopupOpen has to agree with what is shown.
 */
#include <gtest/gtest.h>

#include "level/LevelRecord.h"
#include "physics/Conn.h"
#include "ui_fixture.h"

class Popups : public UiTest {};

TEST_F(Popups, OutOfFuelOffersATankAndNoCloses) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    gm->fuel = 2.5;
    game->ActionPlay(nullptr);
    engine::Node* panel = popup(game);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(game->isPopupOpen);
    EXPECT_EQ(game->sceneMode, 1);
    // The expected vector stands in parentheses because the macro would otherwise split its
    // arguments at the comma inside the braces.
    EXPECT_EQ(labels(panel), (std::vector<std::string>{text("OutOfFuel"), text("Exchange_Coins_Fuel")}));
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(panel)->getTexturePath().find("helpBg2.png") != std::string::npos, true);
    press(popupButton(panel, 1));
    EXPECT_EQ(popup(game), nullptr);
    EXPECT_FALSE(game->isPopupOpen);
    EXPECT_EQ(gm->fuel, 2.5);
}

TEST_F(Popups, FuelWithNineCoinsSaysNotEnough) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    gm->fuel = 2.5;
    // One coin short of the price of 10, so accepting the offer must change neither fuel nor
    // coins.
    gm->setCoins(9);
    game->ActionPlay(nullptr);
    press(popupButton(popup(game), 0));
    engine::Node* panel = popup(game);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(panel)->getFrameName(), "starsBg.png");
    EXPECT_EQ(labels(panel), (std::vector<std::string>{text("NotEnoughCoins"), text("NotEnoughCoinsDescFuel")}));
    EXPECT_EQ(popupButton(panel, 0), nullptr) << "nothing to press";
    EXPECT_EQ(gm->fuel, 2.5);
    EXPECT_EQ(gm->coins(), 9);
    frames(0.1);
    // popup() yields a single node, so the children tagged 1040 are counted to show that no second
    // panel is left behind.
    int slots = 0;
    for (engine::Node* c : game->getChildren()) slots += c->getTag() == 1040;
    EXPECT_EQ(slots, 1) << "the fuel offer was closed before the new popup";
}

TEST_F(Popups, TenCoinsBuyAFullTankAndTheUnaffordableSolutionGoes) {
    // Character 4 of level 6's record puts its solution on offer, so the button starts visible.
    // The tank then takes all 10 coins, and with 0 left the button must go.
    gm->levelRecords[5][4] = '1';
    gm->setCoins(10);
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->solutionButton->isVisible());
    gm->fuel = 1.0;
    game->ActionPlay(nullptr);
    press(popupButton(popup(game), 0));
    EXPECT_EQ(gm->coins(), 0);
    EXPECT_EQ(gm->fuel, 100.0);
    EXPECT_EQ(popup(game), nullptr);
    EXPECT_FALSE(game->isPopupOpen);
    EXPECT_FALSE(game->solutionButton->isVisible());
    EXPECT_EQ(game->sceneMode, 1) << "buying does not start the run";
    EXPECT_GT(game->goLabel->getNumberOfRunningActions(), 0u) << "the GO label pulses";
    frames(0.5);
    EXPECT_FLOAT_EQ(game->goLabel->getScale(), 1.0f);
}

TEST_F(Popups, KindsOfNotEnoughCoins) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    struct Case { int kind; const char* key; };
    // 0 and 1 pick the beam and fuel texts; other values, tried here with 2 and -3, fall to the
    // solution text.
    for (const Case c : {Case{0, "NotEnoughCoinsDescBeams"}, Case{1, "NotEnoughCoinsDescFuel"},
                         Case{2, "NotEnoughCoinsDescSoln"}, Case{-3, "NotEnoughCoinsDescSoln"}}) {
        game->ShowNotEnoughCoins(c.kind);
        EXPECT_EQ(labels(popup(game)), (std::vector<std::string>{text("NotEnoughCoins"), text(c.key)})) << c.kind;
        game->RemovePopup();
    }
}

TEST_F(Popups, BuyingBeamsRaisesTheAllowanceUntilTheCap) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    struct Case { int boughtBefore; int boughtAfter; };
    // A pack adds 5 beams but the bought total stops at 99: 0 becomes 5, 95 becomes 99 with a gain
    // of 4, and 99 gains nothing.
    for (const Case c : {Case{0, 5}, Case{95, 99}, Case{99, 99}}) {
        // The count is kept as two decimal digits, so 95 is written as 9 and 5.
        LevelRecord::setField(gm->levelRecords[5], LevelRecord::kBoughtTens, c.boughtBefore / 10);
        LevelRecord::setField(gm->levelRecords[5], LevelRecord::kBoughtUnits, c.boughtBefore % 10);
        // open() ran before the record was edited, so the budget is worked out again to match it.
        game->beamBudget = game->getStageWoodBeams(6);
        const int before = game->beamBudget;
        gm->setCoins(25);
        game->ShowBuyBeamsPopup();
        engine::Node* panel = popup(game);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(labels(panel), (std::vector<std::string>{text("OutOfBeams"), text("Exchange_Coins_Beams")}));
        press(popupButton(panel, 0));
        EXPECT_EQ(gm->coins(), 15) << "every pack costs 10, even at the cap";
        EXPECT_EQ(LevelRecord::boughtBeams(gm->levelRecords[5]), c.boughtAfter);
        EXPECT_EQ(game->beamBudget, before + c.boughtAfter - c.boughtBefore) << c.boughtBefore;
        EXPECT_EQ(game->beamsLeftLabel->getString(), std::to_string(game->beamBudget - game->beamsUsed));
        EXPECT_EQ(popup(game), nullptr);
        EXPECT_GT(game->beamButton->getNumberOfRunningActions(), 0u) << "the beam button pulses";
        frames(0.5);
    }
}

TEST_F(Popups, ATouchAnywhereClosesAPopup) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    engine::EventDispatcher& input = engine::Director::instance().eventDispatcher();
    // Out in the sky, and on the panel itself (it has no buttons).
    for (engine::Vec2 at : {engine::Vec2(100, 400), engine::Vec2(game->visibleSize.width / 2, game->visibleSize.height / 2)}) {
        game->ShowNotEnoughCoins(0);
        ASSERT_TRUE(game->isPopupOpen);
        // The touch begins and ends with no frame run between, so closing cannot depend on the
        // main loop.
        input.touchBegan(3, at);
        input.touchEnded(3);
        EXPECT_FALSE(game->isPopupOpen) << at.x;
        EXPECT_EQ(popup(game), nullptr) << at.x;
        EXPECT_EQ(game->beamsUsed, 0) << "the touch only closed the popup";
    }
}

TEST_F(Popups, ThePlayButtonFirstClosesAnOpenPopup) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    game->ShowNotEnoughCoins(0);
    game->ActionPlay(nullptr);
    EXPECT_FALSE(game->isPopupOpen);
    EXPECT_EQ(popup(game), nullptr);
    EXPECT_EQ(game->sceneMode, 1) << "that press only closed the popup";
    game->ActionPlay(nullptr);
    EXPECT_EQ(game->sceneMode, 0);
}

TEST_F(Popups, TheBeamButtonOffersBeamsOnlyWhenTheyAreUsedUp) {
    GameScene* game = open(6);
    ASSERT_NE(game, nullptr);
    struct Case { int coins; bool used; const char* text; };
    for (const Case c : {Case{20, false, nullptr}, Case{20, true, "Exchange_Coins_Beams"},
                         Case{9, true, "NotEnoughCoinsDescBeams"}}) {
        gm->setCoins(c.coins);
        // Marks the whole budget as used without building anything.
        game->beamsUsed = c.used ? game->beamBudget : 0;
        press(game->beamButton);
        if (!c.text) {
            EXPECT_EQ(popup(game), nullptr) << c.coins;
            continue;
        }
        ASSERT_NE(popup(game), nullptr) << c.coins;
        // Both popups put their title first, so the last label is the line that tells them apart.
        EXPECT_EQ(labels(popup(game)).back(), text(c.text));
        game->RemovePopup();
        frames(0.5);
    }
}
