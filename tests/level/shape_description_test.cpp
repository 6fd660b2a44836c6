/*
 * Pins down how a level's text is read, from the smallest step up: cutting it at commas, reading
 * one number or one count, then parsing a whole description. The single readers are lenient about
 * form, as the C functions are, and refuse only values out of range. Negative counts and counts
 * larger than the remaining text are left to the parser, which returns nothing and fills in an
 * error. The tables therefore list accepted oddities next to refusals, and a change to a reader
 * can move cases in the parser's tests too.
 */
#include <gtest/gtest.h>

#include "level/ShapeDescription.h"

TEST(SplitDescription, EmptyTokensCountAndATrailingCommaAddsNone) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    // A comma ends the token before it, and nothing is added after the last one: "a,b," gives two
    // tokens and "a,b,," three, the third empty. Empty tokens have to survive because a polygon's
    // identifier may be empty.
    const Case cases[] = {
        {"", {}},
        {",", {""}},
        {"a", {"a"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,b,", {"a", "b"}},
        {"a,b,,", {"a", "b", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitDescription(c.text), c.tokens) << '"' << c.text << '"';
}

TEST(ReadDescriptionNumber, ReadsLikeStrtodAndRefusesWhatThePhysicsCannotHold) {
    struct Case {
        const char* token;
        float value;
        bool ok;
    };
    // Reading stops at the first character that does not fit, so "12abc" is 12, and "abc" or an
    // empty token is 0 and still accepted. Size is what gets refused: 10000 passes and 10000.5
    // does not, nor do inf and nan.
    const Case cases[] = {
        {"6.0566406", 6.0566406f, true},
        {"-0.5", -0.5f, true},
        {"  3.25", 3.25f, true},
        {"12abc", 12.0f, true},
        {"abc", 0.0f, true},
        {"", 0.0f, true},
        {"10000", 10000.0f, true},
        {"10000.5", 0.0f, false},
        {"-1e30", 0.0f, false},
        {"inf", 0.0f, false},
        {"nan", 0.0f, false},
    };
    for (const Case& c : cases) {
        bool ok = true;
        const float v = readDescriptionNumber(c.token, ok);
        EXPECT_EQ(ok, c.ok) << c.token;
        // After a refusal the returned value has no agreed meaning, so only the flag is checked.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.token;
        }
    }
}

TEST(ReadDescriptionCount, ReadsLikeAtoiAndRefusesWhatDoesNotFit) {
    struct Case {
        const char* token;
        int value;
        bool ok;
    };
    // "3.9" stops at the point and gives 3. The limit is that of a 32-bit int: 2147483647 fits and
    // one more is refused. A count of -2 passes here, and the parser turns it down later.
    const Case cases[] = {
        {"6", 6, true},     {" 7", 7, true},        {"3.9", 3, true},
        {"x", 0, true},     {"", 0, true},          {"-2", -2, true},
        {"2147483647", 2147483647, true},           {"2147483648", 0, false},
        {"-99999999999", 0, false},
    };
    for (const Case& c : cases) {
        bool ok = true;
        const int v = readDescriptionCount(c.token, ok);
        EXPECT_EQ(ok, c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.token;
        }
    }
}

TEST(ParseShapeDescription, ReadsEveryGroupAsWrittenAndIgnoresTrailingTokens) {
    std::string error;
    // After the size come one circle of four tokens, one rectangle of six, and two polygons. The
    // second polygon is written ",,0": an empty identifier and no points. With that both promised
    // polygons are read, so the closing khai,1,9,9 is left over and ignored.
    auto d = parseShapeDescription(
        "20.5,19,1,khunto,6.06,6.07,0.25,1,samne_1,2.41,9.24,1.22,4.89,-0.5,"
        "2,khai,2,1.5,2.5,3.5,4.5,,0,khai,1,9,9",
        error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->width, 20.5f);
    EXPECT_EQ(d->height, 19.0f);
    ASSERT_EQ(d->circles.size(), 1u);
    EXPECT_EQ(d->circles[0].id, "khunto");
    EXPECT_EQ(d->circles[0].x, 6.06f);
    EXPECT_EQ(d->circles[0].y, 6.07f);
    EXPECT_EQ(d->circles[0].r, 0.25f);
    ASSERT_EQ(d->rects.size(), 1u);
    EXPECT_EQ(d->rects[0].id, "samne_1");
    EXPECT_EQ(d->rects[0].x, 2.41f);
    EXPECT_EQ(d->rects[0].y, 9.24f);
    EXPECT_EQ(d->rects[0].width, 1.22f);
    EXPECT_EQ(d->rects[0].height, 4.89f);
    EXPECT_EQ(d->rects[0].angle, -0.5f);
    ASSERT_EQ(d->polys.size(), 2u);
    EXPECT_EQ(d->polys[0].id, "khai");
    ASSERT_EQ(d->polys[0].points.size(), 2u);
    EXPECT_EQ(d->polys[0].points[1].x, 3.5f);
    EXPECT_EQ(d->polys[0].points[1].y, 4.5f);
    EXPECT_EQ(d->polys[1].id, "");
    EXPECT_TRUE(d->polys[1].points.empty());
}

TEST(ParseShapeDescription, RefusesCountsThatRunPastTheEndOrAreNotCounts) {
    struct Case {
        const char* text;
        const char* errorMentions;
    };
    // A count must fit the tokens that are left. One circle needs four, so khunto,1,1 is too
    // short. A polygon needs at least an identifier and a point count, so two polygons need four
    // tokens and khai,0 offers two. The huge counts must be refused without wrapping: 2147483647
    // times four does not fit a 32-bit int.
    const Case cases[] = {
        {"", "width and height"},
        {"20", "width and height"},
        {"20,20", "circle count"},
        {"20,20,1,khunto,1,1", "circle count"},
        {"20,20,0", "rectangle count"},
        {"20,20,0,1,samne_1,1,1,1,1", "rectangle count"},
        {"20,20,0,0", "polygon count"},
        {"20,20,0,0,1,khai", "polygon count"},
        {"20,20,0,0,2,khai,0", "polygon count"},
        {"20,20,0,0,1,khai,2,1,1,2", "point count"},
        {"20,20,0,0,2,khai,0,galt", "polygon"},
        {"20,20,2147483647,a,1,1,1", "circle count"},
        {"20,20,99999999999,a,1,1,1", "circle count"},
        {"20,20,-1,0,0", "circle count"},
        {"20,20,0,-3,0", "rectangle count"},
        {"20,20,0,0,1,khai,-2", "point count"},
        {"20,20,1,khunto,nan,1,0.25,0,0", "x"},
        {"inf,20,0,0,0", "width"},
        {"20,20,0,0,1,khai,2,0,0,1e9,0", "x"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a message from an earlier case cannot satisfy a later one.
        std::string error;
        EXPECT_FALSE(parseShapeDescription(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.text << " -> " << error;
    }
}
