// The desktop keys press the same handlers as the editing buttons.

#include "editor_fixture.h"

namespace {
engine::KeyEvent key(engine::KeyCode code, bool ctrl = false) {
    engine::KeyEvent e;
    e.code = code;
    e.ctrl = ctrl;
    return e;
}
} // namespace

TEST_F(EditorTest, CtrlZUndoesAndDeleteTogglesDeleteModeAndBLeavesIt) {
    ASSERT_NE(openLevel(6), nullptr);
    // Without player beams the undo and delete buttons are off, and so are their keys.
    events().keyPressed(key(engine::KeyCode::Delete));
    EXPECT_EQ(game->editState, 0);
    drag({21, 10}, {23, 12});
    drag({23, 12}, {24, 14});
    engine::Director::instance().advance(0.05);  // the controls follow the beams every frame
    events().keyPressed(key(engine::KeyCode::Z));
    EXPECT_EQ(playerBeams(), 2) << "Z alone is no shortcut";
    events().keyReleased(key(engine::KeyCode::Z, true));
    EXPECT_EQ(playerBeams(), 2) << "shortcuts act as the key goes down";
    events().keyPressed(key(engine::KeyCode::Z, true));
    EXPECT_EQ(playerBeams(), 1);
    EXPECT_EQ(beam({23, 12}, {24, 14}), nullptr);

    events().keyPressed(key(engine::KeyCode::Delete));
    EXPECT_EQ(game->editState, 3);
    events().keyPressed(key(engine::KeyCode::Delete));
    EXPECT_EQ(game->editState, 0);
    events().keyPressed(key(engine::KeyCode::Delete));
    EXPECT_EQ(game->editState, 3);
    events().keyPressed(key(engine::KeyCode::B));
    EXPECT_EQ(game->editState, 0);
    EXPECT_EQ(game->drawMaterial, WoodBeam);
}

TEST_F(EditorTest, SpaceAndEnterStartAndStopARun) {
    ASSERT_NE(openLevel(6), nullptr);
    drag({21, 10}, {23, 12});
    for (engine::KeyCode code : {engine::KeyCode::Space, engine::KeyCode::Enter}) {
        events().keyPressed(key(code));
        EXPECT_EQ(game->sceneMode, 0);
        // Editing keys do nothing while the run goes.
        events().keyPressed(key(engine::KeyCode::Z, true));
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
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "") << "the back key acts when it comes up";
    events().keyReleased(key(engine::KeyCode::Back));
    EXPECT_EQ(gm->getGameDataString("LevelData_6"), "23122110:END");
}
