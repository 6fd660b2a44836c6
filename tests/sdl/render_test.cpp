// The renderer draws what the node tree says: checked pixel by pixel on a
// small known scene drawn offscreen.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "sdl_fixture.h"

using engine::Color4B;
using engine::Vec2;

namespace {

// Each channel is 0 or 255, so no two of these can be confused within the default tolerance of 3
// in near(). That check compares red, green and blue but not alpha. Black also stands for "nothing
// drawn here" in the scenes below.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255),
    kBlack(0, 0, 0, 255), kYellow(255, 255, 0, 255);
// An absolute path: the label tests depend on this font being installed at exactly this place.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// 16 x 16 pixels: red, green / blue, white quadrants (top row first).
std::string writeQuadrantTexture(const std::string& folder) {
    // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, which keeps the colours
    // right in the saved file.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    // x and y are the top-left corner of an 8 x 8 block, a quarter of the picture, with y running
    // down as SDL counts it.
    auto fill = [s](int x, int y, const Color4B& c) {
        SDL_Rect r{x, y, 8, 8};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    };
    fill(0, 0, kRed);
    fill(8, 0, kGreen);
    fill(0, 8, kBlue);
    fill(8, 8, kWhite);
    std::string path = folder + "/quadrants.png";
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string. The surface is therefore freed even when saving fails.
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    return path;
}

} // namespace

TEST_P(OffscreenTest, RotatedScaledSpriteTurnsClockwiseAboutItsAnchor) {
    auto* scene = engine::Scene::create();
    auto* sprite = engine::Sprite::create(writeQuadrantTexture(folder.path()));
    // 64 x 32 points before turning; a quarter turn clockwise stands it up.
    sprite->setScaleX(4.0f);
    // The two scales differ so that a missing turn shows: unturned, the sprite would reach 32
    // points to each side and cover the offset (24, 0), which has to be black.
    sprite->setScaleY(2.0f);
    sprite->setRotation(90.0f);
    sprite->setPosition(Vec2(300, 300));
    scene->addChild(sprite);
    drawScene(scene);

    // Clockwise: the top-left quadrant goes to the top right, and so on.
    struct Case {
        // Offsets from the centre in design points, y up. The turned sprite spans 16 points to
        // each side and 32 up and down, so (8, 16) is the middle of its top-right quadrant.
        float dx, dy;
        Color4B want;
    } cases[] = {
        {8, 16, kRed}, {8, -16, kGreen}, {-8, -16, kWhite}, {-8, 16, kBlue},
        {0, 40, kBlack},   // 32 points above the centre is past the top
        {24, 0, kBlack},   // 16 points right of the centre is past the side
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(near(at(300 + c.dx, 300 + c.dy), c.want)) << "at offset " << c.dx << ", " << c.dy;
    }
}

TEST_P(OffscreenTest, TextureRectanglePreviewShowsOnlyItsPart) {
    auto* scene = engine::Scene::create();
    auto* sprite = engine::Sprite::create(writeQuadrantTexture(folder.path()));
    // Four times 8 x 8 gives a square of 32 points, from 484 to 516 across and from 284 to 316 up.
    sprite->setTextureRect(engine::Rect(8, 0, 8, 8));  // the green quadrant, origin top-left
    sprite->setScale(4.0f);
    sprite->setPosition(Vec2(500, 300));
    scene->addChild(sprite);
    drawScene(scene);

    // The content size follows the rectangle, not the 16 x 16 file, and leaves the scale out.
    EXPECT_EQ(sprite->getContentSize(), engine::Size(8, 8));
    // Nine points up to 12 from the centre, where the edge is at 16. Were the whole texture drawn,
    // the left and lower ones would hit the other quadrants.
    for (float dx : {-12.0f, 0.0f, 12.0f}) {
        for (float dy : {-12.0f, 0.0f, 12.0f}) {
            EXPECT_TRUE(near(at(500 + dx, 300 + dy), kGreen)) << "at offset " << dx << ", " << dy;
        }
    }
    // 20 is 4 points past the edge of the part, but would still be inside the whole texture, which
    // at this scale reaches 32.
    EXPECT_TRUE(near(at(500 + 20, 300), kBlack));
    EXPECT_TRUE(near(at(500, 300 - 20), kBlack));
}

TEST_P(OffscreenTest, LabelShadowSitsAtItsOffset) {
    auto* scene = engine::Scene::create();
    // A full block glyph: the text and its shadow are solid rectangles.
    auto* label = engine::Label::create("\xE2\x96\x88", kFont, 60);
    label->setTextColor(engine::Color3B(255, 0, 0));
    label->enableShadow(kBlue, Vec2(6, -6));
    label->setPosition(Vec2(512, 288));
    scene->addChild(label);
    drawScene(scene);

    // Bounding boxes of the pure red and pure blue pixels, in window pixels.
    struct Box {
        // The box starts inside out, so the first pixel added sets all four sides. With no pixel
        // added maxX stays at -1, which the assertions below use to tell that nothing was found.
        int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
        void add(int x, int y) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    } red, blue;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            Color4B c = pixels.at(x, y);
            // Only nearly pure colours count. Softened edge pixels and mixtures of red and blue
            // fall in neither box.
            if (c.r > 247 && c.g < 8 && c.b < 8) red.add(x, y);
            if (c.r < 8 && c.g < 8 && c.b > 247) blue.add(x, y);
        }
    }
    // These two stop the test before the starting values of an empty box get into the
    // subtractions.
    ASSERT_GE(red.maxX, 0) << "no text drawn";
    ASSERT_GE(blue.maxX, 0) << "no shadow drawn";
    EXPECT_GT(red.maxX - red.minX, 20);
    // The text covers the shadow but where the shadow sticks out: right and
    // below by 6 pixels (y up offset -6 is down on the screen).
    EXPECT_NEAR(blue.maxX - red.maxX, 6, 1);
    // The left and top sides of the shadow can be measured too, although the text covers most of
    // it: the strip showing below the text starts at the shadow's left edge, and the strip at its
    // right starts at the shadow's top.
    EXPECT_NEAR(blue.maxY - red.maxY, 6, 1);
    EXPECT_NEAR(blue.minX - red.minX, 6, 1);
    EXPECT_NEAR(blue.minY - red.minY, 6, 1);
}

TEST_P(OffscreenTest, TranslucentColourLayerBlendsOverWhatIsBelow) {
    auto* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kWhite), 0);
    // Alpha 128 of 255 leaves 127/255 of the white: red and green become 255 - 128 = 127, while
    // blue is full in both layers and stays 255.
    auto* glass = engine::LayerColor::create(Color4B(0, 0, 255, 128), 200, 100);
    glass->setPosition(Vec2(400, 100));
    scene->addChild(glass, 1);
    drawScene(scene);

    EXPECT_TRUE(near(at(500, 150), Color4B(127, 127, 255, 255), 2));
    // The position is the layer's bottom-left corner, so the glass covers x 400 to 600 and y 100
    // to 200. This point is 5 inside its top-left corner; the next two are 5 outside, to the left
    // and above.
    EXPECT_TRUE(near(at(405, 195), Color4B(127, 127, 255, 255), 2));
    EXPECT_TRUE(near(at(395, 150), kWhite));
    EXPECT_TRUE(near(at(500, 205), kWhite));
}

TEST_P(OffscreenTest, PolygonFillsInsideWithItsBorderOnTheEdges) {
    auto* scene = engine::Scene::create();
    auto* node = engine::DrawNode::create();
    // The base runs along y = 300 and the tip is at (650, 400). The border colour differs from the
    // fill so that each can be found by itself.
    node->drawPolygon({{600, 300}, {700, 300}, {650, 400}}, engine::Color4F(1, 1, 0, 1), 6.0f,
                      engine::Color4F(0, 1, 0, 1));
    scene->addChild(node);
    drawScene(scene);

    // 35 points above the base and about 29 from either slanted side, far from the 6 point border.
    EXPECT_TRUE(near(at(650, 335), kYellow));
    EXPECT_TRUE(near(at(650, 301), kGreen)) << "border along the base";
    EXPECT_TRUE(near(at(650, 290), kBlack));
    // Inside the triangle's bounding box but about 27 points off its left side, so a filled
    // rectangle would fail here.
    EXPECT_TRUE(near(at(610, 380), kBlack)) << "outside the slanted side";
}

TEST_P(OffscreenTest, DesignAreaKeepsItsShapeInAnyWindowWithBarsBeside) {
    // Not black, so a bar can be told from an empty part of the design area.
    const engine::Color4B kBar(0x17, 0x26, 0x3a, 255);
    struct Case {
        // In 512 x 432 the scale is min(512/1024, 432/576) = 0.5 and the picture takes rows 72 to
        // 360. The blue quarter is then 256 x 144 pixels, columns 0 to 256 and rows 216 to 360:
        // (253, 219) is 3 pixels inside its corner and (259, 213) 3 outside.
        int w, h;
        // Inside the picture: the blue quarter's far corner and just past it;
        // then a point on each bar.
        int blueX, blueY, pastX, pastY, barAX, barAY, barBX, barBY;
    } cases[] = {
        // Taller than 16:9: half scale, bars of 72 above and below.
        {512, 432, 253, 219, 259, 213, 10, 30, 10, 400},
        // Wider than 16:9: half scale, bars of 256 left and right.
        {1024, 288, 256 + 253, 147, 256 + 259, 141, 100, 100, 900, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_SetWindowSize(window->sdlWindow(), c.w, c.h);
        auto* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(kBlue, 512, 288));  // the bottom-left quarter
        // Drawn past the design area: the bars stay clear of it.
        scene->addChild(engine::LayerColor::create(kBlue, 4096, 4096));
        // This layer starts 24 points above the 576 point design area. In the tall window that is
        // 12 pixels into the top bar, so without clipping it would turn the bar point (10, 30)
        // blue.
        scene->getChildren().back()->setPosition(Vec2(-2048, 600));
        drawScene(scene);
        // The expected positions hold for this window size only, so the case ends here if the
        // resize did not take effect.
        ASSERT_EQ(pixels.width, c.w);
        ASSERT_EQ(pixels.height, c.h);
        // Read straight from the window pixels, y down, because the fixture's at() assumes a 1024
        // x 576 window.
        EXPECT_TRUE(near(pixels.at(c.blueX, c.blueY), kBlue));
        EXPECT_TRUE(near(pixels.at(c.pastX, c.pastY), kBlack));
        EXPECT_TRUE(near(pixels.at(c.barAX, c.barAY), kBar));
        EXPECT_TRUE(near(pixels.at(c.barBX, c.barBY), kBar));
    }
}

TEST_P(OffscreenTest, AWindowOfTwiceThePixelsDrawsTheTwiceAsLargePicture) {
    // quadrants.png, and a yellow quadrants@2x.png beside it (32 x 32);
    // from 1.5 pixels per point on, the larger one is drawn.
    const std::string path = writeQuadrantTexture(folder.path());
    SDL_Surface* twice = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    // A null rectangle fills the whole surface. With one flat colour, any pixel of the sprite
    // tells which file was used.
    SDL_FillRect(twice, nullptr, SDL_MapRGBA(twice->format, 255, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(twice, (folder.path() + "/quadrants@2x.png").c_str()), 0);
    SDL_FreeSurface(twice);
    struct Case {
        // The widths give 1, 1.25 and 1.5 pixels per point, the last exactly on the limit. All
        // cases share one window, so the last also shows that the smaller picture drawn before is
        // not kept.
        int w, h;
        Color4B seen;
    } cases[] = {{1024, 576, kRed}, {1280, 720, kRed}, {1536, 864, kYellow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w));
        SDL_SetWindowSize(window->sdlWindow(), c.w, c.h);
        auto* scene = engine::Scene::create();
        auto* sprite = engine::Sprite::create(path);
        // The sprite measures 16 x 8 = 128 points whichever file is drawn, so one sample point
        // serves all the cases.
        sprite->setScale(8.0f);
        sprite->setPosition(Vec2(512, 288));
        scene->addChild(sprite);
        drawScene(scene);
        ASSERT_EQ(pixels.width, c.w);
        // The top left quadrant of the sprite: red at 1x, all yellow at 2x.
        const float k = static_cast<float>(c.w) / 1024.0f;
        // 32 points left of and above the centre, the middle of the quadrant, scaled to window
        // pixels with y down. At 1536 wide this is (720, 384).
        EXPECT_TRUE(near(pixels.at(static_cast<int>((512 - 32) * k), static_cast<int>((288 - 32) * k)), c.seen));
    }
}

TEST_P(OffscreenTest, PicturesLoadOnceAndOneAtlasIsOneBatch) {
    std::string path = writeQuadrantTexture(folder.path());
    auto* scene = engine::Scene::create();
    for (int i = 0; i < 50; ++i) {
        auto* s = engine::Sprite::create(path);
        // Steps of 20 keep the 16 point wide sprites from overlapping, and the last one, at 980,
        // is still in the window.
        s->setPosition(Vec2(20.0f * float(i), 100));
        scene->addChild(s);
    }
    drawScene(scene);
    // A second frame of the same scene: the texture count must stay at one when everything is
    // drawn again.
    redraw();
    EXPECT_EQ(window->renderer().textures().size(), 1u);
    EXPECT_EQ(window->renderer().lastFrameStats().batches, 1);
    // Each sprite is two triangles of three vertices, 300 in all, and they share a single batch.
    EXPECT_EQ(window->renderer().lastFrameStats().vertices, 50 * 6);
}

TEST_P(OffscreenTest, TextIsRasterisedOncePerDistinctBlock) {
    auto* scene = engine::Scene::create();
    auto* a = engine::Label::create("fuel", kFont, 20);
    auto* b = engine::Label::create("fuel", kFont, 20);
    a->setPosition(Vec2(100, 100));
    b->setPosition(Vec2(100, 200));
    b->setTextColor(engine::Color3B(255, 0, 0));  // colour is a tint, not a new picture
    scene->addChild(a);
    scene->addChild(b);
    drawScene(scene);
    redraw();
    // Both labels have the same string, font and size, so they share one entry even after two
    // frames.
    EXPECT_EQ(window->renderer().text().cachedCount(), 1u);
    a->setString("coins");
    redraw();
    // "coins" adds an entry while "fuel" is still needed by the other label.
    EXPECT_EQ(window->renderer().text().cachedCount(), 2u);
    EXPECT_EQ(window->renderer().lastFrameStats().texts, 2);
}

TEST_P(OffscreenTest, LabelsAreMeasuredWithTheRealFont) {
    engine::TextStyle style;
    style.font = kFont;
    style.fontSize = 20;
    engine::Size one = engine::Label::measure("iii", style);
    engine::Size wide = engine::Label::measure("WWW", style);
    // A real font tells narrow glyphs from wide ones; an estimate cannot.
    EXPECT_LT(one.width * 2.0f, wide.width);
    engine::Size two = engine::Label::measure("WWW\nWWW", style);
    // The width of a block is that of its widest line, so repeating a line adds height only.
    EXPECT_FLOAT_EQ(two.width, wide.width);
    EXPECT_GT(two.height, wide.height * 1.5f);
}

TEST_P(OffscreenTest, SavedScreenshotIsThePictureDrawn) {
    auto* scene = engine::Scene::create();
    // Covers the left half of the design area; the right half stays empty.
    auto* layer = engine::LayerColor::create(kRed, 512, 576);
    scene->addChild(layer);
    drawScene(scene);
    std::string png = folder.path() + "/shot.png";
    std::string error;
    ASSERT_TRUE(window->savePng(png, &error)) << error;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks a pixel format to suit the file, while px below reads exactly four bytes
    // per pixel in the order R, G, B, A. The conversion makes a new surface, so the loaded one can
    // go at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(rgba->w, 1024);
    ASSERT_EQ(rgba->h, 576);
    auto px = [rgba](int x, int y) {
        // Rows are stepped by pitch, the row length in bytes, which may be more than four times
        // the width.
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(near(px(10, 10), kRed));
    EXPECT_TRUE(near(px(1000, 10), kBlack));
    // Checked separately because near() ignores alpha: the empty part has to be opaque in the file
    // as well.
    EXPECT_EQ(px(1000, 10).a, 255);
    SDL_FreeSurface(rgba);
    // Saving into a folder that does not exist must return false and give a reason.
    EXPECT_FALSE(window->savePng(folder.path() + "/no/such/folder/shot.png", &error));
    EXPECT_FALSE(error.empty());
}

// Runs each test once per renderer; SetUp skips those whose renderer the window did not get.
// GoogleTest applies this to every TEST_P of the fixture in the same program, also those defined
// further down. The parameter becomes the end of the test name, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Renderers, OffscreenTest, ::testing::Values("opengl", "software"),
                         [](const auto& info) { return std::string(info.param); });

namespace {

// Bounding box of the pixels `pick` accepts, in window pixels.
struct PixelBox {
    // Both ends are inclusive, and the starting values are inside out so that the first accepted
    // pixel sets all four.
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    bool empty() const { return maxX < 0; }
};

// `pick` can be a function or a lambda that takes a colour. The whole window is scanned, so
// whatever else in the scene matches will widen the box.
template <typename Pick>
PixelBox boxOf(const engine::sdl::Pixels& pixels, Pick pick) {
    PixelBox b;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (!pick(pixels.at(x, y))) continue;
            b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
            b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
        }
    }
    return b;
}

// Takes white text on black. The limit at half brightness counts edge pixels that are mostly
// covered and drops the fainter ones.
bool isWhiteText(const Color4B& c) { return c.r > 128 && c.g > 128 && c.b > 128; }

} // namespace

TEST_P(OffscreenTest, LabelTextSitsInItsBoxAsAligned) {
    // A 400 x 200 box with its bottom-left corner at (300, 200) on the screen.
    struct Case {
        // Three cases are enough to use each horizontal and each vertical alignment once.
        engine::HAlign h;
        engine::VAlign v;
        const char* where;
    } cases[] = {
        {engine::HAlign::Left, engine::VAlign::Top, "top left"},
        {engine::HAlign::Center, engine::VAlign::Center, "centre"},
        {engine::HAlign::Right, engine::VAlign::Bottom, "bottom right"},
    };
    for (const Case& c : cases) {
        auto* scene = engine::Scene::create();
        auto* label = engine::Label::create("Mm", kFont, 40, engine::Size(400, 200), c.h, c.v);
        // With the anchor at (0, 0) the position is the box's bottom-left corner instead of a
        // point inside the text box.
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2(300, 200));
        scene->addChild(label);
        drawScene(scene);
        PixelBox text = boxOf(pixels, isWhiteText);
        ASSERT_FALSE(text.empty()) << c.where;
        // Window pixels: the box spans x 300..700 and y 176..376.
        float midX = (text.minX + text.maxX) / 2.0f, midY = (text.minY + text.maxY) / 2.0f;
        EXPECT_GE(text.minX, 300) << c.where;
        EXPECT_LE(text.maxX, 700) << c.where;
        EXPECT_GE(text.minY, 176) << c.where;
        EXPECT_LE(text.maxY, 376) << c.where;
        switch (c.h) {
            // 10 pixels of slack at the sides, since a glyph's ink need not begin right at the
            // edge of its advance.
            case engine::HAlign::Left: EXPECT_LT(text.minX, 310) << c.where; break;
            case engine::HAlign::Center: EXPECT_NEAR(midX, 500, 6) << c.where; break;
            case engine::HAlign::Right: EXPECT_GT(text.maxX, 690) << c.where; break;
        }
        switch (c.v) {
            // 20 pixels here, as a line of text has room above and below its letters. In the
            // middle, 276 is halfway between 176 and 376.
            case engine::VAlign::Top: EXPECT_LT(text.minY, 196) << c.where; break;
            case engine::VAlign::Center: EXPECT_NEAR(midY, 276, 10) << c.where; break;
            case engine::VAlign::Bottom: EXPECT_GT(text.maxY, 356) << c.where; break;
        }
    }
}

TEST_P(OffscreenTest, LongTextWrapsInsideItsBoxWidth) {
    auto* scene = engine::Scene::create();
    auto* label = engine::Label::create("wrap this rather long line of text inside the box", kFont, 24,
                                        engine::Size(200, 300), engine::HAlign::Center, engine::VAlign::Top);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(100, 100));
    scene->addChild(label);
    drawScene(scene);
    PixelBox text = boxOf(pixels, isWhiteText);
    ASSERT_FALSE(text.empty());
    // The box is 200 wide from x = 100. A line that did not wrap would run past one of these
    // limits.
    EXPECT_GE(text.minX, 100);
    EXPECT_LE(text.maxX, 300);
    // The ink of a single line at size 24 is much lower than 60 pixels.
    EXPECT_GT(text.maxY - text.minY, 60) << "several lines";
}

TEST_P(OffscreenTest, RadialProgressShowsTheSweptPartClockwiseFromTwelve) {
    auto* scene = engine::Scene::create();
    auto* timer = engine::ProgressTimer::create(engine::Sprite::create(writeQuadrantTexture(folder.path())));
    // Half the side is 64 points, so the offsets of 32 below are the middles of the four
    // quadrants.
    timer->setScale(8.0f);  // 128 x 128 points
    timer->setPosition(Vec2(512, 288));
    timer->setPercentage(25.0f);
    scene->addChild(timer);
    drawScene(scene);
    // A quarter turn from 12 o'clock: only the top-right quadrant.
    EXPECT_TRUE(near(at(512 + 32, 288 + 32), kGreen));
    EXPECT_TRUE(near(at(512 - 32, 288 + 32), kBlack));
    EXPECT_TRUE(near(at(512 - 32, 288 - 32), kBlack));
    EXPECT_TRUE(near(at(512 + 32, 288 - 32), kBlack));
    // Three quarters is 270 degrees: top right, bottom right, bottom left. The top left stays
    // empty. A redraw alone has to pick up the new value, without running the scene again.
    timer->setPercentage(75.0f);
    redraw();
    EXPECT_TRUE(near(at(512 + 32, 288 - 32), kWhite));
    EXPECT_TRUE(near(at(512 - 32, 288 - 32), kBlue));
    EXPECT_TRUE(near(at(512 - 32, 288 + 32), kBlack));
}

TEST_P(OffscreenTest, ZOrderAndVisibilityDecideWhatShows) {
    auto* scene = engine::Scene::create();
    auto* front = engine::LayerColor::create(kRed, 100, 100);
    auto* back = engine::LayerColor::create(kGreen, 100, 100);
    auto* hidden = engine::LayerColor::create(kBlue, 100, 100);
    front->setPosition(Vec2(100, 100));
    back->setPosition(Vec2(150, 100));
    hidden->setPosition(Vec2(120, 100));
    // The hidden layer has the highest z-order and covers x 120 to 220, so it would show at 175 if
    // it were drawn.
    hidden->setVisible(false);
    scene->addChild(front, 2);  // added first, drawn last
    scene->addChild(back, 1);
    scene->addChild(hidden, 3);
    drawScene(scene);
    EXPECT_TRUE(near(at(175, 150), kRed)) << "the higher z-order covers the overlap";
    // x = 225 lies on the back layer alone, which spans 150 to 250, and x = 110 on the front one
    // alone, which spans 100 to 200.
    EXPECT_TRUE(near(at(225, 150), kGreen));
    EXPECT_TRUE(near(at(110, 150), kRed)) << "an invisible layer draws nothing";
}

TEST_P(OffscreenTest, SlideTransitionShowsBothScenesMidway) {
    auto* first = engine::Scene::create();
    first->addChild(engine::LayerColor::create(kRed));
    // The first scene must be running before the replacement, or there would be no old scene to
    // slide over.
    drawScene(first);
    auto* second = engine::Scene::create();
    second->addChild(engine::LayerColor::create(kBlue));
    engine::Director& director = engine::Director::instance();
    director.replaceScene(second, 1.0f, engine::SlideFrom::Right);
    director.advance(0.5);
    redraw();
    // Half way: the new scene has come in over the right half.
    EXPECT_TRUE(near(at(200, 288), kRed));
    EXPECT_TRUE(near(at(800, 288), kBlue));
    // 0.5 + 0.6 = 1.1 seconds, past the end of the 1 second transition, so the new scene fills the
    // left half as well.
    director.advance(0.6);
    redraw();
    EXPECT_TRUE(near(at(200, 288), kBlue));
}
