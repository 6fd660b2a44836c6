// Delete mode (tap and selection rectangle), undo, and what neither may
// touch: the level's static and pre-placed beams, and beams during a run.

#include "editor_fixture.h"
#include "engine/draw_node.h"

namespace {
// The selection rectangle is the overlay's child with tag 1039, so its presence there is what
// counts as shown.
bool hasSelection(GameScene* g) { return g->editorOverlay->getChildByTag(1039) != nullptr; }
} // namespace

TEST_F(EditorTest, ATapDeletesTheNearestPlayerBeamWithinOneUnit) {
    struct Case {
        float y;
        int toward;
        bool deleted;
    } cases[] = {{13.1f, -1, true}, {14.9f, +1, true}, {13.0f, -1, false}, {15.0f, +1, false}};
    for (const Case& c : cases) {
        ASSERT_NE(openLevel(6), nullptr);
        game->addObject(WoodBeam, {8, 14}, {11, 14}, true, false);
        // This beam stands at x 8, at least 1.5 from a tap at x 9.5, so it must survive. Being a
        // player beam, it also keeps delete mode on for the check after the tap.
        game->addObject(WoodBeam, {8, 14}, {8, 11}, true, false);  // farther from the tap
        game->ActionDelete(nullptr);
        ASSERT_EQ(game->editState, 3);
        events().touchBegan(0, screen({9.5f, c.y}, c.toward));
        // Copied while the finger is still down, so a failure reports the point the game took for
        // this tap.
        const b2Vec2 at = game->dragStart;
        up();
        EXPECT_EQ(beam({8, 14}, {11, 14}) == nullptr, c.deleted) << "tap at y " << at.y;
        EXPECT_NE(beam({8, 14}, {8, 11}), nullptr);
        EXPECT_EQ(game->beamsUsed, c.deleted ? 1 : 2);
        EXPECT_EQ(game->editState, 3) << "a player beam is left: delete mode goes on";
        closeLevel();
    }
}

TEST_F(EditorTest, TapsNeverDeleteStaticOrPreplacedBeams) {
    ASSERT_NE(openLevel(6), nullptr);
    // No player beam is added here, so any drop in this count would mean that one of the level's
    // own beams was lost.
    const size_t before = game->conns.size();
    game->ActionDelete(nullptr);
    for (b2Vec2 at : {b2Vec2(4.5f, 12.0f), b2Vec2(10.5f, 7.0f), b2Vec2(25.0f, 7.1f)}) {
        down(at);
        up();
    }
    EXPECT_EQ(game->conns.size(), before);
    EXPECT_EQ(game->editState, 0) << "no player beam: delete mode ends by itself";
}

TEST_F(EditorTest, ARectangleDeletesPlayerBeamsItHoldsOrCrossesAndKeepsTheLevelsOwn) {
    struct Case {
        const char* what;
        b2Vec2 from, to;
        // deletesCrossed is about the upright beam at x 20 and deletesHeld about the flat one from
        // (13, 14) to (15, 14). The first rectangle spans x 12.5 to 13.5 and holds only the end at
        // (13, 14), which is enough. The second spans y 12.3 to 12.7 and holds no end of the
        // upright beam, yet cuts through it. Swapped corners must give the same result, and a
        // swipe with no height or width still counts as a rectangle.
        bool deletesCrossed, deletesHeld;
    } cases[] = {
        {"holds one end of a beam", {12.5f, 13.5f}, {13.5f, 15.0f}, false, true},
        {"a beam only crosses it", {19.2f, 12.3f}, {20.8f, 12.7f}, true, false},
        {"dragged the other way", {20.8f, 12.7f}, {19.2f, 12.3f}, true, false},
        {"over the truss, holds nothing of the player's", {5.5f, 9.5f}, {9.5f, 12.5f}, false, false},
        {"a flat swipe across the vertical beam", {19.0f, 12.5f}, {22.0f, 12.5f}, true, false},
        {"an upright swipe along nothing", {16.5f, 13.2f}, {16.5f, 15.0f}, false, false},
    };
    // Every case opens the level anew, because the deletes of one case would otherwise leave fewer
    // beams for the next.
    for (const Case& c : cases) {
        ASSERT_NE(openLevel(6), nullptr);
        game->addObject(WoodBeam, {20, 11}, {20, 14}, true, false);  // crossed
        game->addObject(WoodBeam, {13, 14}, {15, 14}, true, false);  // held by one end
        game->addObject(WoodBeam, {2, 14}, {3, 14}, true, false);    // far away, keeps delete mode on
        const int preplaced = preplacedBeams();
        game->ActionDelete(nullptr);
        down(c.from);
        move(c.to);
        // Checked before the lift, since lifting the finger both deletes and takes the rectangle
        // away.
        EXPECT_TRUE(hasSelection(game)) << c.what;
        up();
        EXPECT_FALSE(hasSelection(game)) << c.what;
        EXPECT_EQ(beam({20, 11}, {20, 14}) == nullptr, c.deletesCrossed) << c.what;
        EXPECT_EQ(beam({13, 14}, {15, 14}) == nullptr, c.deletesHeld) << c.what;
        EXPECT_NE(beam({2, 14}, {3, 14}), nullptr) << c.what;
        EXPECT_EQ(preplacedBeams(), preplaced) << c.what;
        closeLevel();
    }
}

TEST_F(EditorTest, TheSelectionRectangleIsDrawnOnlyBeyondOneUnit) {
    ASSERT_NE(openLevel(6), nullptr);
    game->addObject(WoodBeam, {2, 14}, {3, 14}, true, false);
    game->ActionDelete(nullptr);
    down({10, 13});
    // Half a unit on each axis is about 0.71 from the start, still a tap. The next move goes 2
    // across and 1 up, which makes it a rectangle.
    move({10.5f, 13.5f});
    EXPECT_FALSE(hasSelection(game));
    move({12, 14});
    ASSERT_TRUE(hasSelection(game));
    const float k = gm->pixelsPerMeter;
    // The cast gives null if the tagged child is some other kind of node, so the assert below also
    // checks its type.
    auto* rect = dynamic_cast<engine::DrawNode*>(game->editorOverlay->getChildByTag(1039));
    ASSERT_NE(rect, nullptr);
    ASSERT_EQ(rect->polygonCount(), 1u);
    const auto& poly = rect->polygons()[0];
    ASSERT_EQ(poly.points.size(), 4u);
    // Point 0 is the corner where the finger went down and point 2 the opposite one under the
    // finger, both scaled from level units to pixels.
    EXPECT_EQ(poly.points[0], engine::Vec2(10 * k, 13 * k));
    EXPECT_EQ(poly.points[2], engine::Vec2(12 * k, 14 * k));
    EXPECT_FLOAT_EQ(poly.fill.a, 0.4f);
    // Once shown, the rectangle does not turn back into a tap when the finger returns near its
    // start.
    move({10.5f, 13.5f});
    EXPECT_TRUE(hasSelection(game)) << "back within one unit: the last rectangle stays";
    up();
}

// The tap is 0.2 above the only player beam. With nothing left to delete, the editor goes back to
// state 0 with wood selected, so the next drag can draw without a button press.
TEST_F(EditorTest, DeletingTheLastPlayerBeamEndsDeleteMode) {
    ASSERT_NE(openLevel(6), nullptr);
    game->addObject(WoodBeam, {8, 14}, {11, 14}, true, false);
    game->ActionDelete(nullptr);
    down({9, 14.2f});
    up();
    EXPECT_EQ(playerBeams(), 0);
    EXPECT_EQ(game->editState, 0);
    EXPECT_EQ(game->drawMaterial, WoodBeam);
}

TEST_F(EditorTest, UndoRemovesTheNewestPlayerBeamsFirstThenRestoredOnesAndNeverTheLevels) {
    // A record is four two-digit coordinates: 08141114 is the beam from (8, 14) to (11, 14).
    gm->setGameDataString("LevelData_6", "08141114:13141514:END");
    ASSERT_NE(openLevel(6), nullptr);
    const int preplaced = preplacedBeams();
    ASSERT_NE(beam({8, 14}, {11, 14}), nullptr) << "restored";
    ASSERT_NE(beam({13, 14}, {15, 14}), nullptr) << "restored";
    drag({21, 10}, {23, 12});
    drag({23, 12}, {24, 14});
    ASSERT_EQ(game->beamsUsed, 4);
    // Drawn beams go first, newest to oldest, then the restored ones in the reverse of their order
    // in the saved text.
    const std::pair<b2Vec2, b2Vec2> expectedOrder[] = {
        {{23, 12}, {24, 14}}, {{21, 10}, {23, 12}}, {{13, 14}, {15, 14}}, {{8, 14}, {11, 14}}};
    int left = 4;
    for (const auto& [a, b] : expectedOrder) {
        ASSERT_NE(beam(a, b), nullptr);
        game->ActionUndo(nullptr);
        EXPECT_EQ(beam(a, b), nullptr) << a.x << "," << a.y << " - " << b.x << "," << b.y;
        EXPECT_EQ(game->beamsUsed, --left);
    }
    // Two more undos with nothing of the player's left. An undo that simply dropped the last beam
    // of the list would start on the pre-placed ones here.
    game->ActionUndo(nullptr);
    game->ActionUndo(nullptr);
    EXPECT_EQ(preplacedBeams(), preplaced);
    EXPECT_EQ(game->editState, 0);
}

TEST_F(EditorTest, NoBeamIsRemovedWhileARunsWorldHoldsIt) {
    ASSERT_NE(openLevel(6), nullptr);
    drag({21, 10}, {23, 12});
    ASSERT_EQ(playerBeams(), 1);
    game->ActionPlay(nullptr);
    ASSERT_EQ(game->sceneMode, 0);
    // Existing joints show that the run's world really holds the beams, so removing one now would
    // pull it out from under the physics.
    ASSERT_FALSE(game->stageJoints.empty());
    game->ActionUndo(nullptr);
    // Called directly, past the touch handling, so the refusal has to come from deleteObjects
    // itself. Equal corners act as a tap, here on the beam's midpoint; the next call is a
    // rectangle around the whole beam.
    game->deleteObjects({22, 11}, {22, 11});
    game->deleteObjects({20, 9}, {24, 13});
    EXPECT_EQ(playerBeams(), 1);
    game->ActionCancel(nullptr);
    ASSERT_EQ(game->sceneMode, 1);
    game->ActionUndo(nullptr);
    EXPECT_EQ(playerBeams(), 0) << "back in construction undo works again";
}

// Delete mode starts with a point left over from the last drag, here the new beam's end. If
// lifting the closing touch ran a delete with that old point, the beam would vanish although the
// finger never came near it.
TEST_F(EditorTest, ATouchThatOnlyClosedAPopupRunsNoPendingDelete) {
    ASSERT_NE(openLevel(6), nullptr);
    drag({21, 10}, {23, 12});
    // Delete mode starts with its point on the new beam's end.
    game->ActionDelete(nullptr);
    ASSERT_EQ(game->dragStart, b2Vec2(23, 12));
    game->isPopupOpen = true;
    down({5, 14});
    EXPECT_FALSE(game->isPopupOpen);
    // Three units from the touch, far enough to show a rectangle if this touch were allowed to
    // select.
    move({8, 14.5f});
    EXPECT_FALSE(hasSelection(game));
    up();
    EXPECT_NE(beam({21, 10}, {23, 12}), nullptr) << "the closing touch deletes nothing";
    EXPECT_EQ(game->editState, 3);
    down({22, 11});
    up();
    EXPECT_EQ(beam({21, 10}, {23, 12}), nullptr) << "the next tap deletes as usual";
}

namespace {
// Saving lists the player beams in order, so equal texts prove the same beams in the same order,
// not just the same number. It works for level 6 only and overwrites that level's stored
// construction.
std::string savedText(GameScene* g) {
    g->save();
    return GameManager::MyApplication()->getGameDataString("LevelData_6");
}
} // namespace

TEST_F(EditorTest, UndoTakesBackDeletesAsWellAsBeamsAndRedoDoesThemAgain) {
    ASSERT_NE(openLevel(6), nullptr);
    drag({21, 10}, {22, 13});
    drag({22, 13}, {24, 14});
    drag({21, 10}, {24, 12});
    ASSERT_EQ(game->beamsUsed, 3);
    const std::string built = savedText(game);

    // One rectangle takes two beams; one undo puts both back where they were.
    game->ActionDelete(nullptr);
    // The rectangle holds (22, 13) and (24, 14), so the first two beams go. The third reaches no
    // higher than y 12 and stays below it. The two deleted beams came before the third, so undo
    // must put them back in front of it for the saved text to match.
    down({21.5f, 12.5f});
    move({24.5f, 14.5f});
    up();
    ASSERT_EQ(game->beamsUsed, 1);
    game->ActionUndo(game->undoButton);
    EXPECT_EQ(game->beamsUsed, 3);
    EXPECT_EQ(savedText(game), built) << "the construction saves exactly as before the delete";
    // Redo (Ctrl+Y, Ctrl+Shift+Z) deletes them again; undo once more restores.
    events().keyPressed(key(engine::KeyCode::Y, true));
    EXPECT_EQ(game->beamsUsed, 1);
    game->ActionUndo(game->undoButton);
    EXPECT_EQ(savedText(game), built);

    // A tap delete, then undo twice: the tapped beam, then the last drawn one.
    game->ActionDelete(nullptr);
    // This point lies exactly on the beam from (21, 10) to (24, 12), and the nearest other beam is
    // about 1.1 away.
    down({22.5f, 11.0f});
    up();
    ASSERT_EQ(beam({21, 10}, {24, 12}), nullptr);
    game->ActionUndo(game->undoButton);
    EXPECT_NE(beam({21, 10}, {24, 12}), nullptr);
    // The rectangle delete was already undone and is no longer in the history, so after the tap
    // delete the next step back is the drawing of the third beam.
    game->ActionUndo(game->undoButton);
    EXPECT_EQ(beam({21, 10}, {24, 12}), nullptr) << "the newest drawn beam";
    events().keyPressed(key(engine::KeyCode::Z, true, true));
    EXPECT_NE(beam({21, 10}, {24, 12}), nullptr) << "redone";
    EXPECT_EQ(savedText(game), built);

    // A new edit ends what could be redone.
    game->ActionUndo(game->undoButton);
    // The undo before this left the third beam ready to be redone. Drawing another beam must drop
    // it, or Ctrl+Y would bring it back into a changed construction.
    drag({21, 10}, {23, 12});
    events().keyPressed(key(engine::KeyCode::Y, true));
    EXPECT_EQ(beam({21, 10}, {24, 12}), nullptr);
    EXPECT_NE(beam({21, 10}, {23, 12}), nullptr);
}

// Drawing, deleting and undoing the delete leaves one step to undo and one to redo. Both calls
// during the run therefore have work they must refuse, rather than passing on an empty history.
TEST_F(EditorTest, UndoAndRedoNeverTouchBeamsWhosePinsExist) {
    gm->fuel = 100.0;
    ASSERT_NE(openLevel(6), nullptr);
    drag({21, 10}, {22, 13});
    game->ActionDelete(nullptr);
    down({21.5f, 11.5f});
    up();
    ASSERT_EQ(game->beamsUsed, 0);
    game->ActionUndo(game->undoButton);
    ASSERT_EQ(game->beamsUsed, 1);
    game->ActionPlay(nullptr);
    ASSERT_EQ(game->sceneMode, 0);
    const size_t during = game->conns.size();
    game->undo();
    game->redo();
    EXPECT_EQ(game->conns.size(), during) << "a running bridge keeps every beam";
}

TEST_F(EditorTest, DeleteModeShowsItselfAndWhatAFingerWouldRemove) {
    ASSERT_NE(openLevel(6), nullptr);
    drag({21, 10}, {22, 13});
    drag({22, 13}, {24, 14});
    drag({21, 10}, {24, 12});
    const engine::Color3B white(255, 255, 255);
    // The beam is looked up afresh and used without a null check, so ask only for beams that still
    // exist.
    auto colourOf = [&](b2Vec2 a, b2Vec2 b) { return beam(a, b)->sprite->getColor(); };
    // Colours of the button are read after a short advance, which gives the scene a chance to
    // update them.
    engine::Director::instance().advance(0.1);
    EXPECT_EQ(game->deleteButton->getNormalImage()->getColor(), white);
    game->ActionDelete(nullptr);
    engine::Director::instance().advance(0.1);
    EXPECT_NE(game->deleteButton->getNormalImage()->getColor(), white) << "the button looks held while delete mode is on";

    // A finger on a beam: that beam turns red, the ring follows in red.
    down({22.5f, 11.0f});
    EXPECT_EQ(colourOf({21, 10}, {24, 12}), GameScene::kDeletionTint);
    EXPECT_EQ(colourOf({21, 10}, {22, 13}), white);
    EXPECT_TRUE(game->dragCursor->isVisible());
    EXPECT_EQ(game->dragCursor->getColor(), GameScene::kDeletionTint);
    // Dragged out to a rectangle: what it would take, and only that.
    move({24.5f, 14.5f});
    // The rectangle runs from (22.5, 11) to (24.5, 14.5). It holds one end of each beam tinted
    // here, while the remaining beam reaches only to x 22 and stays white.
    EXPECT_EQ(colourOf({22, 13}, {24, 14}), GameScene::kDeletionTint);
    EXPECT_EQ(colourOf({21, 10}, {24, 12}), GameScene::kDeletionTint) << "one end inside";
    EXPECT_EQ(colourOf({21, 10}, {22, 13}), white);
    // Taken before the lift, because the targets are worked out from the current drag and the
    // beams still present.
    const std::vector<size_t> marked = game->deletionTargets(game->dragStart, game->dragEnd);
    up();
    EXPECT_EQ(game->beamsUsed, 3 - static_cast<int>(marked.size())) << "exactly the red beams went";
    EXPECT_EQ(colourOf({21, 10}, {22, 13}), white);
    EXPECT_FALSE(game->dragCursor->isVisible());

    // One player beam is left, so delete mode has not ended by itself; it is the beam button that
    // turns it off.
    game->ActionBeam(nullptr);
    engine::Director::instance().advance(0.1);
    EXPECT_EQ(game->deleteButton->getNormalImage()->getColor(), white);
}
