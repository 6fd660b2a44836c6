// Reading vehicle descriptions: the built-in shapes, the rounding of element
// numbers, and texts that are cut short, overlong or not numbers.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VehicleDescriptions.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDescription.h"

namespace {

struct Shape {
    std::string text;
    VehicleBody body;
};

std::vector<Shape> catalogue() {
    std::vector<Shape> texts;
    for (int type = 0; type <= 9; ++type)
        if (!headDescriptionText(type).empty()) texts.push_back({headDescriptionText(type), VehicleBody::Part});
    for (const char* key : {"thc_ps1.svg", "t_ps1.svg", "t_ps2.svg"})
        texts.push_back({trailerDescriptionText(key), VehicleBody::Part});
    for (const char* key : {"thc_ls1.svg", "thc_ls2.svg", "thc_ls3.svg"})
        texts.push_back({loadDescriptionText(key), VehicleBody::Load});
    return texts;
}

TEST(VehicleDescription, EveryBuiltInShapeReads) {
    const std::vector<Shape> texts = catalogue();
    ASSERT_EQ(texts.size(), 12u);
    for (const auto& [text, body] : texts) {
        std::string error;
        const auto d = readVehicleDescription(text, body, error);
        ASSERT_TRUE(d) << text << ": " << error;
        EXPECT_GT(d->width, 0.0f);
    }
}

TEST(VehicleDescription, UnknownNamesHaveNoText) {
    EXPECT_EQ(Vehicle::getVehicle(static_cast<VehicleType>(3)), "");
    EXPECT_EQ(Vehicle::getVehicle(static_cast<VehicleType>(7)), "");
    EXPECT_EQ(Vehicle::getVehicle(VehicleType::Trailer), "");
    EXPECT_EQ(Vehicle::getPartVehicle("thc_ps2.svg"), "");
    EXPECT_EQ(Vehicle::getPartVehicle("rc_ps1.svg"), "");
    EXPECT_EQ(Vehicle::getLoadVehicle("thc_ls4.svg"), "");
    EXPECT_EQ(Vehicle::getLoadVehicle(""), "");
    EXPECT_EQ(Vehicle::getVehicle(VehicleType::TruckFlippedSlow),
              Vehicle::getVehicle(VehicleType::TruckFlipped));
    EXPECT_EQ(Vehicle::getLoadVehicle("thc_ls1.svg"), Vehicle::getLoadVehicle("thc_ls2.svg"));
    EXPECT_NE(Vehicle::getLoadVehicle("thc_ls1.svg"), Vehicle::getLoadVehicle("thc_ls3.svg"));
}

TEST(VehicleDescription, ElementNumbersAreRoundedButNotTheHeader) {
    std::string error;
    const auto read = readVehicleDescription(Vehicle::getVehicle(VehicleType::Car), VehicleBody::Part, error);
    ASSERT_TRUE(read) << error;
    const ShapeDescription& car = *read;
    EXPECT_FLOAT_EQ(car.width, 3.66f);
    EXPECT_FLOAT_EQ(car.height, 1.83f);
    ASSERT_EQ(car.circles.size(), 4u);
    EXPECT_EQ(car.circles[1].id, "vehicle");
    EXPECT_EQ(car.circles[1].x, Vehicle::twoDecimal(3.24f));
    EXPECT_EQ(car.circles[1].r, Vehicle::twoDecimal(0.41f));
    EXPECT_EQ(car.circles[3].id, "anchor_rear");
    EXPECT_EQ(car.circles[3].x, 0.15f);
    ASSERT_EQ(car.polys.size(), 1u);
    EXPECT_EQ(car.polys[0].id, "exhaust");
    ASSERT_EQ(car.polys[0].points.size(), 2u);
    EXPECT_EQ(car.polys[0].points[0].x, 0.0f);  // 0.0045 rounds away
    EXPECT_EQ(car.polys[0].points[1].x, 0.41f);

    // The header keeps every digit.
    const auto odd = readVehicleDescription("1.2345,0.5678,1,vehicle,1.2345,0,0.5678,0,0", VehicleBody::Part, error);
    ASSERT_TRUE(odd) << error;
    EXPECT_EQ(odd->width, 1.2345f);
    EXPECT_EQ(odd->height, 0.5678f);
    EXPECT_EQ(odd->circles[0].x, 1.23f);
    EXPECT_EQ(odd->circles[0].r, 0.57f);
}

TEST(VehicleDescription, ZeroCirclesTakeTheRectangleCountFromField4) {
    std::string error;
    const auto read = readVehicleDescription(Vehicle::getLoadVehicle("thc_ls3.svg"), VehicleBody::Load, error);
    ASSERT_TRUE(read) << error;
    const ShapeDescription& load = *read;
    EXPECT_TRUE(load.circles.empty());
    ASSERT_EQ(load.rects.size(), 1u);
    EXPECT_EQ(load.rects[0].id, "load");
    EXPECT_FLOAT_EQ(load.rects[0].x, 0.5f);
    EXPECT_FLOAT_EQ(load.rects[0].y, 0.25f);
    EXPECT_FLOAT_EQ(load.rects[0].width, 1.0f);
    EXPECT_FLOAT_EQ(load.rects[0].height, 0.5f);
    EXPECT_TRUE(load.polys.empty());
}

TEST(VehicleDescription, LoadSlotNumberIsTheOneDigitAfterLoad_) {
    struct Case {
        const char* id;
        bool slot;
        int number;
    };
    const Case cases[] = {
        {"load_0", true, 0}, {"load_1", true, 1},  {"load_12", true, 1}, {"load_9x", true, 9},
        {"load_", false, 0}, {"load", false, 0},   {"load_x", false, 0}, {"Load_1", false, 0},
        {"", false, 0},      {"vehicle", false, 0},
    };
    for (const Case& c : cases) {
        int number = -1;
        EXPECT_EQ(readLoadSlotNumber(c.id, number), c.slot) << c.id;
        if (c.slot) {
            EXPECT_EQ(number, c.number) << c.id;
        }
    }
}

TEST(TwoDecimal, RoundsHalvesAwayFromZero) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {
        {3.2389402f, 3.24f}, {0.413f, 0.41f},   {0.125f, 0.13f},   {-0.125f, -0.13f},
        {0.0045f, 0.0f},     {-0.005f, -0.01f}, {14.0f, 14.0f},    {1.995f, 2.0f},
        {0.0f, 0.0f},        {-0.0f, 0.0f},     {799.994f, 799.99f}, {800.005f, 800.01f},
    };
    for (const Case& c : cases) EXPECT_EQ(Vehicle::twoDecimal(c.in), c.out) << c.in;
}

TEST(Split, KeepsEmptyFields) {
    EXPECT_EQ(Vehicle::split("a,b,,c", ','), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(Vehicle::split("", ','), (std::vector<std::string>{""}));
    EXPECT_EQ(Vehicle::split("a,", ','), (std::vector<std::string>{"a", ""}));
    std::vector<std::string> into{"old"};
    Vehicle::split("x", ',', into);
    EXPECT_EQ(into, (std::vector<std::string>{"x"}));
}

TEST(VehicleDescription, MalformedTextsAreRefused) {
    const char* texts[] = {
        "",                                         // empty
        "1.0",                                      // no height
        "1.0,0.5",                                  // no circle count
        "1.0,0.5,0",                                // no rectangle count
        "1.0,0.5,0,0",                              // no polygon count
        "1.0,0.5,1,vehicle,0.5,0.5",                // circle cut short
        "1.0,0.5,2,vehicle,0.5,0.5,0.1,0,0",        // count larger than the circles
        "1.0,0.5,99999999999,0,0",                  // count too big for an int
        "1.0,0.5,-1,0,0",                           // negative count
        "1.0,0.5,0,1,load,0.5,0.15,1.0,0.3,0",      // rectangle cut short
        "1.0,0.5,0,0,1,exhaust,1,0.0,0.0",          // polygon of one point
        "1.0,0.5,0,0,1,exhaust,0",                  // polygon of no points
        "1.0,0.5,0,0,1,exhaust,3,0.0,0.0,1.0,1.0",  // points run out
        "1.0,0.5,0,0,1,exhaust,-2,0.0,0.0",         // negative point count
        "1.0,0.5,1,vehicle,nan,0.5,0.1,0,0",        // not finite
        "inf,0.5,0,0,0",                            // not finite
        "1.0,0.5,1,vehicle,3e38,0.5,0.1,0,0",       // far beyond any level
    };
    for (const char* text : texts) {
        std::string error;
        EXPECT_FALSE(readVehicleDescription(text, VehicleBody::Part, error)) << '"' << text << '"';
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Builds the body as it stands, in the vehicle's order, the way the vehicle
// would without the reader's checks.
void buildUnchecked(const std::string& text, VehicleBody body) {
    std::string error;
    const std::optional<ShapeDescription> d = parseShapeDescription(text, error);
    if (!d) return;
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* b = world.CreateBody(&def);
    for (const SVGrect& r : d->rects) {
        if (!isBodyPiece(body, r)) continue;
        const b2PolygonShape shape = boxShape(r);
        b->CreateFixture(&shape, 20.0f);
    }
    for (const SVGcircle& c : d->circles) {
        if (!isBodyPiece(body, c)) continue;
        const b2CircleShape shape = circleShape(c);
        b->CreateFixture(&shape, 20.0f);
    }
}

TEST(VehicleDescription, BodiesThePhysicsCannotBuildAreRefused) {
    struct Case {
        const char* text;
        VehicleBody body;
        const char* mentions;
        bool physicsStops;  // Box2D aborts on it rather than building something odd
    } cases[] = {
        {"4.0,2.0,1,vehicle,0,3000,0.4,0,0", VehicleBody::Part, "too far", true},  // a wheel far above
        {"4.0,2.0,0,1,vehicle,9000,1,2,1,0,0", VehicleBody::Part, "too far", true},
        {"1.0,0.5,0,1,load,0.5,7000,1.0,0.3,-0.0,0", VehicleBody::Load, "too far", true},
        {"1.0,0.5,1,crate,4000,0,0.2,0,0", VehicleBody::Load, "too far", true},  // a load takes every circle
        // The physics judges the body after every piece: a far wheel that comes
        // first stops it, although the whole would turn.
        {"4.0,2.0,2,vehicle,0,3000,0.2,vehicle,0.45,0,3.57,0,0", VehicleBody::Part, "too far", true},
        {"4.0,2.0,1,vehicle,1,1,0,0,0", VehicleBody::Part, "no size", false},
        {"4.0,2.0,0,1,vehicle,2,1,3,0,0,0", VehicleBody::Part, "no area", true},
        {"1.0,0.5,1,marker,0.5,0.5,0,0,0", VehicleBody::Load, "no size", false},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(readVehicleDescription(c.text, c.body, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << ": " << error;
        if (c.physicsStops) {
            EXPECT_DEATH(buildUnchecked(c.text, c.body), "") << c.text;
        }
    }
    // Far-off markers are no part of the body, and a body well away from its
    // origin still turns.
    const char* fine[] = {
        "4.0,2.0,2,vehicle,0.5,0.5,0.4,anchor_rear,3000,0,0.1,0,0",
        "4.0,2.0,1,vehicle,0,30,0.4,0,0",
    };
    for (const char* text : fine) {
        std::string error;
        EXPECT_TRUE(readVehicleDescription(text, VehicleBody::Part, error)) << text << ": " << error;
        buildUnchecked(text, VehicleBody::Part);
    }
}

// Fields a read description takes: header, counts and elements.
size_t fieldsTaken(const ShapeDescription& d) {
    size_t n = 2 + 3 + 4 * d.circles.size() + 6 * d.rects.size();
    for (const SVGpoly& p : d.polys) n += 2 + 2 * p.points.size();
    return n;
}

// Every built-in text cut at each comma is refused; with any one field
// dropped it is refused or read within its fields. The sanitizer build
// checks that nothing steps past the last field.
TEST(VehicleDescription, CutAndThinnedTextsNeverReadPastTheEnd) {
    for (const auto& [text, body] : catalogue()) {
        const std::vector<std::string> fields = Vehicle::split(text, ',');
        std::string error;
        for (size_t keep = 0; keep < fields.size(); ++keep) {
            std::string cut;
            for (size_t i = 0; i < keep; ++i) cut += (i ? "," : "") + fields[i];
            EXPECT_FALSE(readVehicleDescription(cut, body, error)) << cut;
        }
        for (size_t drop = 0; drop < fields.size(); ++drop) {
            std::string thinned;
            for (size_t i = 0; i < fields.size(); ++i)
                if (i != drop) thinned += (thinned.empty() ? "" : ",") + fields[i];
            const auto d = readVehicleDescription(thinned, body, error);
            if (d) {
                EXPECT_LE(fieldsTaken(*d), fields.size() - 1) << thinned;
            }
        }
    }
}

} // namespace
