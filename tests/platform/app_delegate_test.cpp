// The application's start-up hooks, run headless: no window, the silent
// audio engine recording what the hooks asked of it.

#include <gtest/gtest.h>

#include <memory>

#include "engine/director.h"
#include "engine/headless_audio.h"
#include "platform/AppDelegate.h"
#include "menu/MenuLayer.h"
#include "support/temp_folder.h"

namespace {

// Each test starts with a director that has been ended and a new recording audio engine. The
// engine takes ownership of that recorder, and the fixture keeps only a raw pointer for reading
// back the calls.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().end();
        auto silent = std::make_unique<engine::HeadlessAudio>();
        // The pointer is taken before the move, because the unique_ptr is empty afterwards.
        audio = silent.get();
        engine::AudioEngine::install(std::move(silent));
    }
    void TearDown() override {
        engine::Director::instance().end();
        // The director is shared by the tests of this program, so the loop is set running again in
        // case a test left it stopped.
        engine::Director::instance().startAnimation();
        // The recorder was handed to the engine, so the raw pointer must not be used after this.
        engine::AudioEngine::install(nullptr);
    }
    // Looks through the calls recorded since the last clearCalls. It tells whether the operation
    // was asked for at least once, not how often or in what order.
    bool called(engine::HeadlessAudio::Op op) const {
        for (const auto& c : audio->calls()) {
            if (c.op == op) return true;
        }
        return false;
    }
    engine::HeadlessAudio* audio = nullptr;
};

} // namespace

TEST_F(AppDelegateTest, SurfaceAsksForEightBitColourDepthAndStencil) {
    AppDelegate app;
    app.initGLContextAttrs();
    const engine::GLContextAttrs& a = app.getGLContextAttrs();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
}

TEST_F(AppDelegateTest, LaunchMakesTheViewSetsTheDesignAndRunsTheFirstScene) {
    // Declared before the app, so it is destroyed after it. The 800 by 600 frame differs from the
    // expected design size, so the two cannot be mistaken for each other.
    struct FakeView : engine::View {
        std::string title;
        engine::Size design;
        bool quit = false;
        void setTitle(const std::string& t) override { title = t; }
        std::string getTitle() const override { return title; }
        engine::Size getFrameSize() const override { return {800, 600}; }
        void setDesignResolutionSize(const engine::Size& s, engine::ResolutionPolicy) override { design = s; }
        void requestQuit() override { quit = true; }
    } view;
    AppDelegate app;
    std::string madeWith;
    app.setViewFactory([&](const std::string& title) {
        madeWith = title;
        view.title = title;
        return &view;
    });
    // Both settings start at values the launch must replace. If the launch left them alone, the
    // checks below would read 0.5 and 10 by 10 instead of 1/60 and 1024 by 576.
    engine::Director::instance().setAnimationInterval(0.5);
    engine::Director::instance().setDesignSize({10, 10});
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(madeWith, "My Game");
    EXPECT_EQ(app.getView(), &view);
    EXPECT_EQ(view.design, engine::Size(1024, 576));
    EXPECT_EQ(engine::Director::instance().getVisibleSize(), engine::Size(1024, 576));
    EXPECT_DOUBLE_EQ(engine::Director::instance().getAnimationInterval(), 1.0 / 60.0);
    // The level-select screen comes first.
    engine::Scene* first = engine::Director::instance().getRunningScene();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<MenuLayer*>(first->getChildren()[0]), nullptr);
}

TEST_F(AppDelegateTest, LaunchRunsHeadlessWithoutAView) {
    // With no view factory set, the launch must still succeed and run a scene.
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(app.getView(), nullptr);
    EXPECT_NE(engine::Director::instance().getRunningScene(), nullptr);
}

TEST_F(AppDelegateTest, BackgroundStopsFramesAndPausesSoundForegroundUndoesIt) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director& director = engine::Director::instance();
    // Calls made during the launch are dropped, so the checks see only what the background hook
    // asked for.
    audio->clearCalls();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_TRUE(called(engine::HeadlessAudio::Op::PauseMusic));
    EXPECT_TRUE(called(engine::HeadlessAudio::Op::PauseAllEffects));
    unsigned long frames = director.getFrameCount();
    // The loop is driven by hand here. A stopped director must leave the frame count as it was.
    director.mainLoop(1.0f / 60.0f);
    EXPECT_EQ(director.getFrameCount(), frames) << "no frames while in the background";

    audio->clearCalls();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_TRUE(called(engine::HeadlessAudio::Op::ResumeMusic));
    EXPECT_TRUE(called(engine::HeadlessAudio::Op::ResumeAllEffects));
}

TEST_F(AppDelegateTest, UnknownStartScreenOrLevelStopsTheLaunch) {
    auto options = [](std::string scene, int level) {
        StartOptions o;
        o.scene = std::move(scene);
        o.level = level;
        return o;
    };
    struct Case {
        StartOptions start;
        const char* says;
    } cases[] = {
        {options("credits", 0), "credits"},
        {options("", 51), "level 51"},
        {options("", -1), "level -1"},
    };
    // The error has to name the refused value, so level 51 must give a text containing "level 51".
    // The rest of the wording is free.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(createFirstScene(c.start, &error), nullptr);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
