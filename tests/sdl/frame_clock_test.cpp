// What the game is told a frame took.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/sdl/desktop.h"
#include "engine/sdl/frame_times.h"
#include "engine/sdl/renderer.h"

TEST(FrameClock, OnTimeFramesStepEvenlyLateOnesByRealTimeWithinLimits) {
    const double interval = 1.0 / 60.0;
    struct Case {
        double elapsed;
        float want;
    } cases[] = {
        {interval, float(interval)},
        {interval * 1.2, float(interval)},   // jitter of the sleep
        {interval * 0.6, float(interval)},
        {interval * 2.0, float(interval * 2.0)},  // a dropped frame
        {0.002, 0.002f},
        {5.0, engine::sdl::kMaxFrameTime},  // a stall, or a debugger stop
        {-1.0, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(engine::sdl::frameTimeFor(c.elapsed, interval), c.want) << c.elapsed;
    }
}

TEST(TextScale, FollowsTheWindowInQuarterStepsFromOneToFour) {
    struct Case {
        float output, want;
    } cases[] = {{0.5f, 1.0f}, {1.0f, 1.0f}, {1.1f, 1.0f}, {1.2f, 1.25f}, {1.875f, 2.0f}, {9.0f, 4.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(engine::sdl::textScaleFor(c.output), c.want) << c.output;
}

TEST(FrameTimes, OnOnlyWhenAskedForWithAWholeNumber) {
    struct Case {
        const char* value;  // nullptr: not set
        bool on;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"yes", false}, {"-3", false},
                 {"1", true}, {"120", true}};
    for (const Case& c : cases) {
        if (c.value)
            setenv("SPANWRIGHT_FRAME_TIMES", c.value, 1);
        else
            unsetenv("SPANWRIGHT_FRAME_TIMES");
        EXPECT_EQ(engine::sdl::FrameTimes().on(), c.on) << (c.value ? c.value : "(not set)");
    }
    unsetenv("SPANWRIGHT_FRAME_TIMES");
}

TEST(FrameTimes, TheLineGivesMeansAndTheSlowFramesAtTheTop) {
    setenv("SPANWRIGHT_FRAME_TIMES", "1000", 1);
    engine::sdl::FrameTimes times;
    unsetenv("SPANWRIGHT_FRAME_TIMES");
    // 19 quick frames and one slow one: the mean moves, the 95th percentile
    // is the slow one (the 20th of 20).
    for (int i = 0; i < 19; ++i) times.add(0.001, 0.002, 1.0 / 60.0);
    times.add(0.021, 0.002, 0.05);
    EXPECT_EQ(times.line(), "20 frames: step 2.00 ms (95% under 21.00), draw 2.00 ms (95% under 2.00), "
                            "a frame every 18.33 ms (95% under 50.00)");
}
