// The desktop keys press the same handlers as the editing buttons.

#include "editor_fixture.h"
#include "platform/LocalizationManager.h"

// The two beams share the joint (23,12), and the second one drawn is the one undo has to take
// back. The checks go from no beams to two to one, so the order of the steps matters.
TEST_F(EditorTest, CtrlZUndoesAndDeleteTogglesDeleteModeAndBLeavesIt) {
    ASSERT_NE(openLevel(6), nullptr);
    // Without player beams the undo and delete buttons are off, and so are their keys.
    events().keyPressed(key(engine::KeyCode::Delete));
    EXPECT_EQ(game->editState, 0);
    drag({21, 10}, {23, 12});
    drag({23, 12}, {24, 14});
    // At 60 frames a second this runs three frames. Undo and delete are switched on by a frame and
    // not by the drag itself, so without this step Ctrl+Z would still be ignored.
    engine::Director::instance().advance(0.05);  // the controls follow the beams every frame
    events().keyPressed(key(engine::KeyCode::Z));
    EXPECT_EQ(playerBeams(), 2) << "Z alone is no shortcut";
    events().keyReleased(key(engine::KeyCode::Z, true));
    EXPECT_EQ(playerBeams(), 2) << "shortcuts act as the key goes down";
    events().keyPressed(key(engine::KeyCode::Z, true));
    EXPECT_EQ(playerBeams(), 1);
    // The count alone would also pass if the older beam had gone; this shows that the newer one
    // went.
    EXPECT_EQ(beam({23, 12}, {24, 14}), nullptr);

    // Delete works as a toggle, editState going from 0 to 3 and back. The third press turns it on
    // again so that B has a mode to leave.
    events().keyPressed(key(engine::KeyCode::Delete));
    EXPECT_EQ(game->editState, 3);
    events().keyPressed(key(engine::KeyCode::Delete));
    EXPECT_EQ(game->editState, 0);
    events().keyPressed(key(engine::KeyCode::Delete));
    EXPECT_EQ(game->editState, 3);
    // B does more than leave delete mode: it also has to end with wood as the material to draw.
    events().keyPressed(key(engine::KeyCode::B));
    EXPECT_EQ(game->editState, 0);
    EXPECT_EQ(game->drawMaterial, WoodBeam);
}

// sceneMode is 0 during a run and 1 while building. Each key must both start and stop, and the
// pass for Enter relies on Space having stopped its run, as otherwise Enter would stop a run
// instead of starting one.
TEST_F(EditorTest, SpaceAndEnterStartAndStopARun) {
    ASSERT_NE(openLevel(6), nullptr);
    drag({21, 10}, {23, 12});
    for (engine::KeyCode code : {engine::KeyCode::Space, engine::KeyCode::Enter}) {
        events().keyPressed(key(code));
        EXPECT_EQ(game->sceneMode, 0);
        // Editing keys do nothing while the run goes.
        events().keyPressed(key(engine::KeyCode::Z, true));
        // The one beam drawn above would disappear if undo got through, and editState would become
        // 3 if delete did.
        events().keyPressed(key(engine::KeyCode::Delete));
        EXPECT_EQ(playerBeams(), 1);
        EXPECT_NE(game->editState, 3);
        events().keyPressed(key(code));
        EXPECT_EQ(game->sceneMode, 1);
    }
}

TEST_F(EditorTest, TheBackKeyStillLeavesTheLevel) {
    ASSERT_NE(openLevel(6), nullptr);
    drag({21, 10}, {23, 12});
    events().keyPressed(key(engine::KeyCode::Back));
    // SetUp blanked the saved string, so an empty value here means that the key press has not yet
    // saved and left the level.
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "") << "the back key acts when it comes up";
    events().keyReleased(key(engine::KeyCode::Back));
    // The beam is stored with the end of the drag first: 23 12, then 21 10, followed by the end
    // mark.
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "23122110:END");
}

TEST_F(EditorTest, TheViewButtonsDragTheCameraAndNeverABeamOrAButton) {
    ASSERT_NE(openLevel(6), nullptr);
    // Scale and position are set before any call to screen(), which reads both; a point worked out
    // earlier would miss the joint.
    game->panZoomLayer->setScale(2.0f);
    game->panZoomLayer->setPosition({-400, -300});
    const engine::Vec2 before = game->panZoomLayer->getPosition();
    const size_t beams = game->conns.size();
    // From right on a joint, as a right-button drag.
    const engine::Vec2 at = screen({21, 10});
    // The flag true makes this a view drag. The point is kept in a variable because the layer
    // moves under the finger, and converting the joint again would give another screen point.
    events().touchesBegan({{5, at}}, true);
    events().touchMoved(5, at + engine::Vec2(-80, 30));
    events().touchEnded(5);
    EXPECT_EQ(game->conns.size(), beams) << "no beam from a view drag";
    // The layer follows the finger one to one in screen units; the scale of 2 does not enter into
    // it.
    EXPECT_EQ(game->panZoomLayer->getPosition(), before + engine::Vec2(-80, 30));
    EXPECT_FALSE(game->beamPreview->isVisible());

    // Delete mode stays on through a view drag.
    drag({21, 10}, {22, 13});
    game->ActionDelete(nullptr);
    // (21.5, 11.5) is the middle of the beam from (21,10) to (22,13), so the touch lands right on
    // something delete mode could remove.
    events().touchesBegan({{6, screen({21.5f, 11.5f})}}, true);
    events().touchMoved(6, screen({21.5f, 11.5f}) + engine::Vec2(10, 10));
    events().touchEnded(6);
    EXPECT_EQ(game->editState, 3);
    EXPECT_NE(beam({21, 10}, {22, 13}), nullptr) << "a view drag deletes nothing";

    // On a button it presses nothing.
    const int used = game->beamsUsed;
    // Half the content size is the button's centre in its own space; the conversion turns that
    // into the point where the touch goes down.
    const engine::Vec2 undoAt = game->undoButton->convertToWorldSpace(
        {game->undoButton->getContentSize().width / 2, game->undoButton->getContentSize().height / 2});
    events().touchesBegan({{7, undoAt}}, true);
    events().touchEnded(7);
    EXPECT_EQ(game->beamsUsed, used);
}

TEST_F(EditorTest, HeldArrowKeysSlideTheViewWhileBuilding) {
    ASSERT_NE(openLevel(6), nullptr);
    game->panZoomLayer->setScale(2.0f);
    game->panZoomLayer->setPosition({-400, -300});
    const engine::Vec2 start = game->panZoomLayer->getPosition();
    events().keyPressed(key(engine::KeyCode::Right));
    // A quarter of a second is 15 frames, so the check below asks for a slide of more than 400
    // units a second.
    engine::Director::instance().advance(0.25);
    events().keyReleased(key(engine::KeyCode::Right));
    const engine::Vec2 moved = game->panZoomLayer->getPosition();
    EXPECT_LT(moved.x, start.x - 100) << "the view looks right: the world slides left";
    EXPECT_EQ(moved.y, start.y);
    engine::Director::instance().advance(0.25);
    // Compared with the position after release, so any coasting on would fail.
    EXPECT_EQ(game->panZoomLayer->getPosition(), moved) << "stops when the key is let go";

    // Up and Left together slide diagonally; Escape and the others keep their jobs.
    events().keyPressed(key(engine::KeyCode::Up));
    events().keyPressed(key(engine::KeyCode::Left));
    engine::Director::instance().advance(0.1);
    events().keyReleased(key(engine::KeyCode::Up));
    events().keyReleased(key(engine::KeyCode::Left));
    // The layer moves against the direction of view: looking left raises its x, looking up lowers
    // its y.
    EXPECT_GT(game->panZoomLayer->getPosition().x, moved.x);
    EXPECT_LT(game->panZoomLayer->getPosition().y, moved.y);

    // During a run the camera stays put.
    gm->fuel = 100.0;
    game->ActionPlay(nullptr);
    // The reference position is taken only after this second, or the camera's own return would be
    // mistaken for an effect of the arrow key.
    engine::Director::instance().advance(1.0);  // the camera has gone back to its start
    const engine::Vec2 running = game->panZoomLayer->getPosition();
    events().keyPressed(key(engine::KeyCode::Left));
    engine::Director::instance().advance(0.2);
    events().keyReleased(key(engine::KeyCode::Left));
    EXPECT_EQ(game->panZoomLayer->getPosition(), running);
}

// Each key opens the help on its own, so the popup must be fully closed at the end of a pass; if
// it stayed open, the next key would not be tested from a closed state.
TEST_F(EditorTest, F1OrSlashShowsEveryKeyInThePlayersLanguageAndClosesAgain) {
    ASSERT_NE(openLevel(6), nullptr);
    for (engine::KeyCode code : {engine::KeyCode::F1, engine::KeyCode::Slash}) {
        events().keyPressed(key(code));
        ASSERT_TRUE(game->isPopupOpen);
        ASSERT_TRUE(game->keysHelpOpen);
        engine::Node* panel = game->getChildByTag(1040);
        ASSERT_NE(panel, nullptr);
        auto* title = dynamic_cast<engine::Label*>(panel->getChildByTag(GameScene::kKeysHelpTitleTag));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), LocalizationManager::GetInstance()->GetLocalizedString("keys_title"));
        // Collects the panel's labels in child order, leaving out the title, so that entry i can
        // be held against line i of keysHelpLines().
        std::vector<std::string> shown;
        for (engine::Node* n : panel->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(n); l && l != title) shown.push_back(l->getString());
        // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(shown.size(), GameScene::keysHelpLines().size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i], LocalizationManager::GetInstance()->GetLocalizedString(GameScene::keysHelpLines()[i].c_str()));
            // If a text were missing on both sides, the comparison above would still pass; this
            // catches it.
            EXPECT_FALSE(shown[i].empty()) << GameScene::keysHelpLines()[i] << " has a text";
        }
        // A second press closes it; so does a touch, as for every popup.
        if (code == engine::KeyCode::F1) {
            events().keyPressed(key(code));
        } else {
            down({10, 10});
            up();
        }
        EXPECT_FALSE(game->isPopupOpen);
        EXPECT_FALSE(game->keysHelpOpen);
        EXPECT_EQ(game->getChildByTag(1040), nullptr);
    }
}
