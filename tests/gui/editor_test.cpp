// Building in the real program: a beam drawn with the mouse on level 6 in a
// window on a private X server, checked through the construction the game
// saves when the level is left, and restored when the program starts again.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "support/temp_folder.h"
#include "xserver.h"

namespace {

gui::XServer* xserver = nullptr;

// Level 6 is 27 units wide: 1024 / 27 points per unit, window y down.
std::string px(float worldX) { return std::to_string(static_cast<int>(std::lround(worldX * 1024.0f / 27.0f))); }
std::string py(float worldY) {
    return std::to_string(static_cast<int>(std::lround(576.0f - worldY * 1024.0f / 27.0f)));
}

class EditorProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xserver = new gui::XServer();
        ASSERT_TRUE(xserver->start()) << "Xvfb did not start";
    }
    static void TearDownTestSuite() {
        delete xserver;
        xserver = nullptr;
    }
    void TearDown() override { stop(); }

    void start() {
        ASSERT_NE(xserver, nullptr);
        trace = folder.path() + "/trace.txt";
        std::remove(trace.c_str());
        pid = gui::spawn({SPANWRIGHT_APP, "--scene", "game", "--level", "6", "--trace-input", trace, "--data-dir",
                          folder.path() + "/data"});
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(gui::waitUntil([&] { return gui::readAll(trace).find("launched 1024x576") != std::string::npos; },
                                   20))
            << gui::readAll(trace);
        ASSERT_TRUE(gui::waitUntil([&] {
            window = gui::run({"xdotool", "search", "--onlyvisible", "--name", "^My Game$"});
            return !window.empty();
        }, 10)) << "no window titled My Game";
        window = window.substr(0, window.find('\n'));
        // The scene hears touches once its controls and help step ran (0.7 s).
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGINT);
        if (gui::waitFor(pid, 10) < 0) {
            kill(pid, SIGKILL);
            gui::waitFor(pid, 5);
        }
        pid = -1;
    }
    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        int status = -1;
        gui::run(args, &status);
        ASSERT_EQ(status, 0) << "xdotool failed";
    }
    // A mouse drag between two world points, through one point halfway.
    void drag(float x0, float y0, float x1, float y1) {
        xdotool({"mousemove", "--window", window, px(x0), py(y0), "mousedown", "1"});
        xdotool({"mousemove", "--window", window, px((x0 + x1) / 2), py((y0 + y1) / 2)});
        xdotool({"mousemove", "--window", window, px(x1), py(y1), "mouseup", "1"});
    }
    std::string store() const { return gui::readAll(folder.path() + "/data/settings.store"); }
    bool saved(const std::string& construction) {
        return gui::waitUntil([&] { return store().find("\ns LevelData_6 " + construction + "\n") != std::string::npos; },
                              10);
    }

    testsupport::TempFolder folder;
    std::string trace;
    std::string window;
    pid_t pid = -1;
};

} // namespace

TEST_F(EditorProgramTest, AMouseDragBuildsABeamThatIsSavedAndComesBack) {
    ASSERT_NO_FATAL_FAILURE(start());
    // From the right upper anchor (21, 10) up to (23, 12).
    ASSERT_NO_FATAL_FAILURE(drag(21, 10, 23, 12));
    ASSERT_TRUE(gui::waitUntil([&] { return gui::readAll(trace).find("touches-ended") != std::string::npos; }, 10));
    xdotool({"key", "Escape"});  // the back key leaves the level, which saves it
    EXPECT_TRUE(saved("23122110:END")) << store() << gui::readAll(trace);
    stop();

    // Started again: the beam is back, so its free end (23, 12) starts the
    // next beam. Without it no joint lies within reach of that point.
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(drag(23, 12, 24, 14));
    // Ctrl+Z takes the new beam away again; another one goes elsewhere.
    xdotool({"key", "ctrl+z"});
    ASSERT_NO_FATAL_FAILURE(drag(23, 12, 25, 13));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(saved("23122110:25132312:END")) << store() << gui::readAll(trace);
}

TEST_F(EditorProgramTest, EndingTheProgramWithTheLevelOpenKeepsTheBeam) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(drag(21, 10, 23, 12));
    ASSERT_TRUE(gui::waitUntil([&] { return gui::readAll(trace).find("touches-ended") != std::string::npos; }, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    stop();  // Ctrl-C, as closing the window
    EXPECT_TRUE(saved("23122110:END")) << store() << gui::readAll(trace);
}
