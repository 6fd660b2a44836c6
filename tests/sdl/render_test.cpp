// The renderer draws what the node tree says: checked pixel by pixel on a
// small known scene drawn offscreen.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/draw_node.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "sdl_fixture.h"

using engine::Color4B;
using engine::Vec2;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255),
    kBlack(0, 0, 0, 255), kYellow(255, 255, 0, 255);
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// 16 x 16 pixels: red, green / blue, white quadrants (top row first).
std::string writeQuadrantTexture(const std::string& folder) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    auto fill = [s](int x, int y, const Color4B& c) {
        SDL_Rect r{x, y, 8, 8};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    };
    fill(0, 0, kRed);
    fill(8, 0, kGreen);
    fill(0, 8, kBlue);
    fill(8, 8, kWhite);
    std::string path = folder + "/quadrants.png";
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
    sprite->setScaleY(2.0f);
    sprite->setRotation(90.0f);
    sprite->setPosition(Vec2(300, 300));
    scene->addChild(sprite);
    drawScene(scene);

    // Clockwise: the top-left quadrant goes to the top right, and so on.
    struct Case {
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
    sprite->setTextureRect(engine::Rect(8, 0, 8, 8));  // the green quadrant, origin top-left
    sprite->setScale(4.0f);
    sprite->setPosition(Vec2(500, 300));
    scene->addChild(sprite);
    drawScene(scene);

    EXPECT_EQ(sprite->getContentSize(), engine::Size(8, 8));
    for (float dx : {-12.0f, 0.0f, 12.0f}) {
        for (float dy : {-12.0f, 0.0f, 12.0f}) {
            EXPECT_TRUE(near(at(500 + dx, 300 + dy), kGreen)) << "at offset " << dx << ", " << dy;
        }
    }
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
        int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
        void add(int x, int y) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    } red, blue;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            Color4B c = pixels.at(x, y);
            if (c.r > 247 && c.g < 8 && c.b < 8) red.add(x, y);
            if (c.r < 8 && c.g < 8 && c.b > 247) blue.add(x, y);
        }
    }
    ASSERT_GE(red.maxX, 0) << "no text drawn";
    ASSERT_GE(blue.maxX, 0) << "no shadow drawn";
    EXPECT_GT(red.maxX - red.minX, 20);
    // The text covers the shadow but where the shadow sticks out: right and
    // below by 6 pixels (y up offset -6 is down on the screen).
    EXPECT_NEAR(blue.maxX - red.maxX, 6, 1);
    EXPECT_NEAR(blue.maxY - red.maxY, 6, 1);
    EXPECT_NEAR(blue.minX - red.minX, 6, 1);
    EXPECT_NEAR(blue.minY - red.minY, 6, 1);
}

TEST_P(OffscreenTest, TranslucentColourLayerBlendsOverWhatIsBelow) {
    auto* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kWhite), 0);
    auto* glass = engine::LayerColor::create(Color4B(0, 0, 255, 128), 200, 100);
    glass->setPosition(Vec2(400, 100));
    scene->addChild(glass, 1);
    drawScene(scene);

    EXPECT_TRUE(near(at(500, 150), Color4B(127, 127, 255, 255), 2));
    EXPECT_TRUE(near(at(405, 195), Color4B(127, 127, 255, 255), 2));
    EXPECT_TRUE(near(at(395, 150), kWhite));
    EXPECT_TRUE(near(at(500, 205), kWhite));
}

TEST_P(OffscreenTest, PolygonFillsInsideWithItsBorderOnTheEdges) {
    auto* scene = engine::Scene::create();
    auto* node = engine::DrawNode::create();
    node->drawPolygon({{600, 300}, {700, 300}, {650, 400}}, engine::Color4F(1, 1, 0, 1), 6.0f,
                      engine::Color4F(0, 1, 0, 1));
    scene->addChild(node);
    drawScene(scene);

    EXPECT_TRUE(near(at(650, 335), kYellow));
    EXPECT_TRUE(near(at(650, 301), kGreen)) << "border along the base";
    EXPECT_TRUE(near(at(650, 290), kBlack));
    EXPECT_TRUE(near(at(610, 380), kBlack)) << "outside the slanted side";
}

TEST_P(OffscreenTest, DesignAreaStretchesOntoAnyWindowShape) {
    // Half as wide and three quarters as tall as the design: no borders,
    // the aspect ratio follows the window.
    SDL_SetWindowSize(window->sdlWindow(), 512, 432);
    auto* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kBlue, 512, 288));  // the bottom-left quarter
    drawScene(scene);

    ASSERT_EQ(pixels.width, 512);
    ASSERT_EQ(pixels.height, 432);
    EXPECT_TRUE(near(pixels.at(2, 429), kBlue));
    EXPECT_TRUE(near(pixels.at(253, 219), kBlue));
    EXPECT_TRUE(near(pixels.at(259, 219), kBlack));
    EXPECT_TRUE(near(pixels.at(253, 213), kBlack));
}

TEST_P(OffscreenTest, PicturesLoadOnceAndOneAtlasIsOneBatch) {
    std::string path = writeQuadrantTexture(folder.path());
    auto* scene = engine::Scene::create();
    for (int i = 0; i < 50; ++i) {
        auto* s = engine::Sprite::create(path);
        s->setPosition(Vec2(20.0f * float(i), 100));
        scene->addChild(s);
    }
    drawScene(scene);
    redraw();
    EXPECT_EQ(window->renderer().textures().size(), 1u);
    EXPECT_EQ(window->renderer().lastFrameStats().batches, 1);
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
    EXPECT_EQ(window->renderer().text().cachedCount(), 1u);
    a->setString("coins");
    redraw();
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
    EXPECT_FLOAT_EQ(two.width, wide.width);
    EXPECT_GT(two.height, wide.height * 1.5f);
}

TEST_P(OffscreenTest, SavedScreenshotIsThePictureDrawn) {
    auto* scene = engine::Scene::create();
    auto* layer = engine::LayerColor::create(kRed, 512, 576);
    scene->addChild(layer);
    drawScene(scene);
    std::string png = folder.path() + "/shot.png";
    std::string error;
    ASSERT_TRUE(window->savePng(png, &error)) << error;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(rgba->w, 1024);
    ASSERT_EQ(rgba->h, 576);
    auto px = [rgba](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(near(px(10, 10), kRed));
    EXPECT_TRUE(near(px(1000, 10), kBlack));
    EXPECT_EQ(px(1000, 10).a, 255);
    SDL_FreeSurface(rgba);
    EXPECT_FALSE(window->savePng(folder.path() + "/no/such/folder/shot.png", &error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Renderers, OffscreenTest, ::testing::Values("opengl", "software"),
                         [](const auto& info) { return std::string(info.param); });
