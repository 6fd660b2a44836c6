// Blocked areas are refused exactly when the physics would stop the program
// on them. Each refused case is shown to abort inside the physics, and each
// accepted one to go through, so the check can neither be too strict nor
// too lenient.

#include <vector>

#include <gtest/gtest.h>

#include "physics/PolygonCheck.h"

namespace {

void setPolygon(const std::vector<b2Vec2>& points) {
    b2PolygonShape shape;
    shape.Set(points.data(), static_cast<int32>(points.size()));
}

} // namespace

TEST(PolygonCheck, MatchesWhatThePhysicsAccepts) {
    struct Case {
        const char* what;
        std::vector<b2Vec2> points;
        bool valid;
    };
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"level 1's six-point area", {{-0.5f, 6.32f}, {4.35f, 6.32f}, {4.84f, 6.07f}, {6.06f, 4.1f}, {6.06f, -0.5f}, {-0.5f, -0.5f}}, true},
        {"concave outline: its hull is kept", {{0, 0}, {4, 0}, {2, 1}, {4, 4}, {0, 4}}, true},
        {"a repeated point is welded", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, true},
        {"a hundredth apart", {{0, 0}, {0.01f, 0}, {0, 0.01f}}, true},
        {"nearly in line", {{0, 0}, {10, 0.01f}, {20, 0}}, true},
        {"eight points", {{0, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {0, 3}, {-1, 2}, {-1, 1}}, true},
        {"nothing", {}, false},
        {"two points", {{0, 0}, {5, 5}}, false},
        {"three in line", {{0, 0}, {1, 1}, {2, 2}}, false},
        {"four in line", {{0, 0}, {3, 0}, {1, 0}, {2, 0}}, false},
        {"one point three times", {{1, 1}, {1, 1}, {1, 1}}, false},
        {"two points, one repeated", {{1, 1}, {1, 1}, {4, 2}}, false},
        {"closer than the weld distance", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, false},
        {"nine points", {{0, 0}, {1, 0}, {2, 0.1f}, {3, 0.3f}, {4, 0.6f}, {5, 1}, {5, 2}, {4, 3}, {0, 3}}, false},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        EXPECT_EQ(isValidPolygon(c.points), c.valid) << c.what;
        if (c.valid) {
            setPolygon(c.points);
        } else {
            EXPECT_DEATH(setPolygon(c.points), "") << c.what;
        }
    }
}
