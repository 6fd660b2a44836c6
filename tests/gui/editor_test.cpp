// Building in the real program: a beam drawn with the mouse on level 3 in a
// window on a private X server, checked through the construction the game
// saves when the level is left, and restored when the program starts again.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "support/temp_folder.h"
#include "xserver.h"

namespace {

// Level 3 is 27 units wide: 1024 / 27 points per unit, window y down, with
// the camera at rest (scale 1, position (0, 0)). A window of another shape
// shows the 1024 x 576 picture scaled by `fit` between bars `barX`, `barY`.
struct WindowFit {
    float scale = 1.0f, barX = 0.0f, barY = 0.0f;
};
WindowFit fit;
std::string px(float worldX) {
    return std::to_string(static_cast<int>(std::lround(fit.barX + worldX * 1024.0f / 27.0f * fit.scale)));
}
std::string py(float worldY) {
    return std::to_string(static_cast<int>(std::lround(fit.barY + (576.0f - worldY * 1024.0f / 27.0f) * fit.scale)));
}

class EditorProgramTest : public gui::GameProgramTest {
protected:
    void SetUp() override { fit = WindowFit{}; }
    void start(const std::string& size = "") {
        ASSERT_NO_FATAL_FAILURE(startLevel(3, size));
        // The scene hears touches once its controls and help step ran (0.7 s).
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        settleCamera();
    }
    // Level 3 opens with a help page that zooms the view: a click closes it,
    // the wheel zooms all the way out and a drag up in the sky pans to the
    // bottom of the level. With no page the same steps leave the view at rest.
    void settleCamera() {
        xdotool({"mousemove", "--window", window, "500", "100", "click", "1"});
        for (int i = 0; i < 6; ++i) xdotool({"click", "5"});
        xdotool({"mousemove", "--window", window, "500", "200", "mousedown", "1"});
        xdotool({"mousemove", "--window", window, "500", "120"});
        xdotool({"mousemove", "--window", window, "500", "40", "mouseup", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the glide stops at the edge
    }
    // A mouse drag between two world points, through one point halfway.
    void drag(float x0, float y0, float x1, float y1) {
        xdotool({"mousemove", "--window", window, px(x0), py(y0), "mousedown", "1"});
        xdotool({"mousemove", "--window", window, px((x0 + x1) / 2), py((y0 + y1) / 2)});
        xdotool({"mousemove", "--window", window, px(x1), py(y1), "mouseup", "1"});
    }
    bool saved(const std::string& construction) {
        return gui::waitUntil([&] { return store().find("\ns LevelData_3 " + construction + "\n") != std::string::npos; },
                              10);
    }
};

} // namespace

TEST_F(EditorProgramTest, AMouseDragBuildsABeamThatIsSavedAndComesBack) {
    ASSERT_NO_FATAL_FAILURE(start());
    // From the pillar's anchor (13, 3) up to (16, 4).
    ASSERT_NO_FATAL_FAILURE(drag(13, 3, 16, 4));
    xdotool({"key", "Escape"});  // the back key leaves the level, which saves it
    EXPECT_TRUE(saved("16041303:END")) << store() << gui::readAll(trace);
    stop();

    // Started again: the beam is back, so its free end (16, 4) starts the
    // next beam. Without it no joint lies within reach of that point.
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(drag(16, 4, 18, 3));
    // Ctrl+Z takes the new beam away again; another one goes elsewhere.
    xdotool({"key", "ctrl+z"});
    ASSERT_NO_FATAL_FAILURE(drag(16, 4, 17, 2));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(saved("16041303:17021604:END")) << store() << gui::readAll(trace);
}

TEST_F(EditorProgramTest, EndingTheProgramWithTheLevelOpenKeepsTheBeam) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(drag(13, 3, 16, 4));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop();  // Ctrl-C, as closing the window
    EXPECT_TRUE(saved("16041303:END")) << store() << gui::readAll(trace);
}

TEST_F(EditorProgramTest, ARectangleDeleteIsTakenBackByOneUndo) {
    // Each step waits a moment, as a player would, so a slow machine has
    // handled one before the next comes.
    auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(250)); };
    auto buildTwoAndDeleteThem = [&] {
        ASSERT_NO_FATAL_FAILURE(drag(13, 3, 16, 4));
        pause();
        ASSERT_NO_FATAL_FAILURE(drag(16, 4, 17, 2));
        pause();
        // Delete mode, then one rectangle over both new beams.
        xdotool({"key", "Delete"});
        pause();
        ASSERT_NO_FATAL_FAILURE(drag(15.5f, 1.5f, 18.0f, 5.0f));
        pause();
    };
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(buildTwoAndDeleteThem());
    xdotool({"key", "Escape"});
    EXPECT_TRUE(saved("END")) << "the rectangle took both: " << store();
    stop();

    // Both beams were saved as gone; build them again, delete, and undo once.
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(buildTwoAndDeleteThem());
    xdotool({"key", "ctrl+z"});
    pause();
    xdotool({"key", "Escape"});
    EXPECT_TRUE(saved("16041303:17021604:END")) << store() << gui::readAll(trace);
}

TEST_F(EditorProgramTest, TheRightButtonDragsTheViewAndNeverABeam) {
    ASSERT_NO_FATAL_FAILURE(start());
    // A right-button drag from the pillar's anchor: the view moves, no beam.
    xdotool({"mousemove", "--window", window, px(13), py(3), "mousedown", "3"});
    xdotool({"mousemove", "--window", window, px(14.5f), py(3.5f)});
    xdotool({"mousemove", "--window", window, px(16), py(4), "mouseup", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(saved("END")) << store() << gui::readAll(trace);
}

TEST_F(EditorProgramTest, InA4By3WindowTheMouseLandsWhereThePictureIs) {
    // 800 x 600: the picture is scaled by 800/1024 with bars of 75 above and below.
    fit = WindowFit{800.0f / 1024.0f, 0.0f, (600.0f - 576.0f * 800.0f / 1024.0f) / 2.0f};
    ASSERT_NO_FATAL_FAILURE(start("800x600"));
    ASSERT_NO_FATAL_FAILURE(drag(13, 3, 16, 4));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(saved("16041303:END")) << store() << gui::readAll(trace);
}
