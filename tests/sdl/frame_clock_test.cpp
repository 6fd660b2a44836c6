// What the game is told a frame took.

#include <gtest/gtest.h>

#include "engine/sdl/desktop.h"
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
