/*
 * Turns a load into a colour: colourFor clamps it and picks one of 256 shades, which exactColour
 * mixed between neighbouring samples when the table was built on the first call.
 */
#include "ui/StressPalette.h"

#include <cmath>

namespace stresspalette {

namespace {

constexpr unsigned char kSamples[6][3] = {
    {0, 34, 78}, {53, 69, 108}, {102, 105, 112}, {148, 142, 119}, {200, 184, 102}, {254, 232, 56},
};

engine::Color3B exactColour(float t) {
    const float at = t * 5.0f;
    // At t = 1, i stays 4 and f becomes 1, so i + 1 never passes the last row.
    const int i = at >= 5.0f ? 4 : static_cast<int>(at);
    const float f = at - static_cast<float>(i);
    auto mix = [f](unsigned char a, unsigned char b) {
        return static_cast<uint8_t>(std::lround(a + (b - a) * f));
    };
    return {mix(kSamples[i][0], kSamples[i + 1][0]), mix(kSamples[i][1], kSamples[i + 1][1]),
            mix(kSamples[i][2], kSamples[i + 1][2])};
}

// Every beam of a run asks once a step: a table of 256 shades, made once.
struct Table {
    engine::Color3B shades[256];
    Table() {
        for (int i = 0; i < 256; ++i) shades[i] = exactColour(static_cast<float>(i) / 255.0f);
    }
};

} // namespace

engine::Color3B colourFor(float load) {
    static const Table table;
    // The negated test sends NaN to 0 as well, which keeps the index within the table.
    const float t = !(load > 0.0f) ? 0.0f : (load >= 1.0f ? 1.0f : load);
    return table.shades[static_cast<int>(t * 255.0f)];
}

} // namespace stresspalette
