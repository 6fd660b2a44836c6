#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ui/StressPalette.h"

namespace {
// Rec. 709 luma: the scale must brighten steadily, so it reads without colour.
float luma(const engine::Color3B& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
} // namespace

TEST(StressPalette, RunsFromDarkBlueToYellowAndOnlyBrightens) {
    EXPECT_EQ(stresspalette::colourFor(0.0f), engine::Color3B(0, 34, 78));
    EXPECT_EQ(stresspalette::colourFor(1.0f), engine::Color3B(254, 232, 56));
    EXPECT_EQ(stresspalette::colourFor(0.4f), engine::Color3B(102, 105, 112));
    // Over the limit, below zero and not a number stay at the ends.
    EXPECT_EQ(stresspalette::colourFor(3.0f), stresspalette::colourFor(1.0f));
    EXPECT_EQ(stresspalette::colourFor(-1.0f), stresspalette::colourFor(0.0f));
    EXPECT_EQ(stresspalette::colourFor(std::numeric_limits<float>::quiet_NaN()), stresspalette::colourFor(0.0f));
    float last = -1.0f;
    for (int i = 0; i <= 100; ++i) {
        const float l = luma(stresspalette::colourFor(i / 100.0f));
        EXPECT_GT(l, last) << i;
        last = l;
    }
}
