// The real program in a window on a private X server, driven by xdotool as
// a player would: a click, a drag, a wheel turn, Escape and Ctrl-C. The
// program's input trace shows what the game received.

#include <gtest/gtest.h>

#include <signal.h>

#include <memory>
#include <string>

#include "engine/store.h"
#include "support/temp_folder.h"
#include "xserver.h"

namespace {

gui::XServer* xserver = nullptr;

class ProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        xserver = new gui::XServer();
        ASSERT_TRUE(xserver->start()) << "Xvfb did not start";
    }
    static void TearDownTestSuite() {
        delete xserver;
        xserver = nullptr;
    }

    // What the program is started with besides its trace and data folder.
    virtual std::vector<std::string> startArgs() const { return {}; }

    void SetUp() override {
        ASSERT_NE(xserver, nullptr);
        trace = folder.path() + "/trace.txt";
        std::vector<std::string> args = {SPANWRIGHT_APP, "--trace-input", trace, "--data-dir", folder.path() + "/data"};
        for (const std::string& a : startArgs()) args.push_back(a);
        pid = gui::spawn(args);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(gui::waitUntil([&] { return has("launched 1024x576"); }, 20)) << traceText();
        ASSERT_TRUE(gui::waitUntil([&] {
            window = gui::run({"xdotool", "search", "--onlyvisible", "--name", "^My Game$"});
            return !window.empty();
        }, 10)) << "no window titled My Game";
        window = window.substr(0, window.find('\n'));
    }
    void TearDown() override {
        if (pid > 0 && gui::waitFor(pid, 0) < 0) {
            kill(pid, SIGKILL);
            gui::waitFor(pid, 5);
        }
    }

    std::string traceText() const { return gui::readAll(trace); }
    bool has(const std::string& line) const {
        std::string t = "\n" + traceText();
        return t.find("\n" + line + "\n") != std::string::npos;
    }
    bool waitFor(const std::string& line) {
        return gui::waitUntil([&] { return has(line); }, 10);
    }
    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        int status = -1;
        gui::run(args, &status);
        ASSERT_EQ(status, 0) << "xdotool failed";
    }

    testsupport::TempFolder folder;
    std::string trace;
    std::string window;
    pid_t pid = -1;
};

// The engine demo, which quits on the back key.
class DemoProgramTest : public ProgramTest {
protected:
    std::vector<std::string> startArgs() const override { return {"--scene", "demo"}; }
};

// A player who has won level 1, with the desktop's simulated rewarded video
// switched on.
class RewardVideoProgramTest : public ProgramTest {
protected:
    void SetUp() override {
        // A first start makes the saved game; then level 1 gets its star.
        int status = -1;
        gui::run({SPANWRIGHT_APP, "--screenshot", folder.file("first.png"), "--seconds", "0.1", "--data-dir", data()},
                 &status);
        ASSERT_EQ(status, 0);
        engine::KeyValueStore store(data() + "/settings.store");
        std::string records = "31000" "01000";
        records.resize(250, '0');
        store.setString("allLevelData", records);
        ASSERT_TRUE(store.flush());
        ProgramTest::SetUp();
    }
    std::string data() const { return folder.path() + "/data"; }
    int storedCoins() const { return engine::KeyValueStore(data() + "/settings.store").getInt("currentCoins"); }

    testsupport::ScopedEnv video{"SPANWRIGHT_REWARD_VIDEO", "0.3"};
};

} // namespace

TEST_F(ProgramTest, ClickIsOneTouchAtThatPoint) {
    xdotool({"mousemove", "--window", window, "256", "144", "click", "1"});
    // Window pixels to design points: y turns up.
    EXPECT_TRUE(waitFor("touches-began 0:256.0,432.0")) << traceText();
    EXPECT_TRUE(waitFor("touches-ended 0:256.0,432.0")) << traceText();
}

TEST_F(ProgramTest, DragMovesOneTouch) {
    xdotool({"mousemove", "--window", window, "100", "100", "mousedown", "1"});
    xdotool({"mousemove", "--window", window, "200", "150"});
    xdotool({"mousemove", "--window", window, "300", "200", "mouseup", "1"});
    EXPECT_TRUE(waitFor("touches-began 0:100.0,476.0")) << traceText();
    EXPECT_TRUE(waitFor("touches-moved 0:200.0,426.0")) << traceText();
    EXPECT_TRUE(waitFor("touches-moved 0:300.0,376.0")) << traceText();
    EXPECT_TRUE(waitFor("touches-ended 0:300.0,376.0")) << traceText();
}

TEST_F(ProgramTest, WheelIsAPinchAboutThePointer) {
    xdotool({"mousemove", "--window", window, "400", "300", "click", "4"});
    // Two fingers 100 points apart around the pointer, moved 15 % apart.
    EXPECT_TRUE(waitFor("touches-began 0:350.0,276.0 1:450.0,276.0")) << traceText();
    EXPECT_TRUE(waitFor("touches-moved 0:342.5,276.0 1:457.5,276.0")) << traceText();
    EXPECT_TRUE(waitFor("touches-ended 0:342.5,276.0 1:457.5,276.0")) << traceText();
    xdotool({"click", "5"});
    EXPECT_TRUE(waitFor("touches-moved 0:356.5,276.0 1:443.5,276.0")) << "wheel down zooms out\n" << traceText();
}

TEST_F(DemoProgramTest, EscapeIsTheBackKeyAndTheDemoQuitsOnIt) {
    xdotool({"mousemove", "--window", window, "20", "20", "key", "Escape"});
    EXPECT_TRUE(waitFor("key-released Back")) << traceText();
    EXPECT_EQ(gui::waitFor(pid, 10), 0) << "the program should end cleanly";
    pid = -1;
    EXPECT_TRUE(has("quit")) << traceText();
}

TEST_F(ProgramTest, TheLevelSelectScreenStaysOnTheBackKey) {
    xdotool({"mousemove", "--window", window, "20", "20", "key", "Escape"});
    EXPECT_TRUE(waitFor("key-released Back")) << traceText();
    EXPECT_LT(gui::waitFor(pid, 1.0), 0) << "the first screen does not quit";
    ASSERT_EQ(kill(pid, SIGINT), 0);
    EXPECT_EQ(gui::waitFor(pid, 10), 0);
    pid = -1;
}

TEST_F(ProgramTest, CtrlCQuitsLikeClosingTheWindow) {
    ASSERT_EQ(kill(pid, SIGINT), 0);
    EXPECT_EQ(gui::waitFor(pid, 10), 0);
    pid = -1;
    EXPECT_TRUE(has("quit")) << traceText();
}

TEST_F(RewardVideoProgramTest, TheFreeCoinsButtonPlaysAVideoThatPays) {
    ASSERT_EQ(storedCoins(), 0);
    // The controls are in after 0.8 s; the free-coins button sits left of
    // share in the top right corner (90-point buttons 12 points from the edges).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    xdotool({"mousemove", "--window", window, "865", "57", "click", "1"});
    EXPECT_TRUE(waitFor("touches-began 0:865.0,519.0")) << traceText();
    EXPECT_TRUE(gui::waitUntil([&] { return storedCoins() == 5; }, 10)) << "coins: " << storedCoins();
    ASSERT_EQ(kill(pid, SIGINT), 0);
    EXPECT_EQ(gui::waitFor(pid, 10), 0);
    pid = -1;
    EXPECT_EQ(storedCoins(), 5);
}
