// A description that cannot be loaded is refused whole: the scene, the
// world and the drawing scale stay as they were.

#include <string>

#include <gtest/gtest.h>

#include "engine/texture.h"
#include "physics/WorldScale.h"
#include "support/world_scene.h"

namespace {

// Two snapshots agree when their counts and floats agree; the objects themselves are not compared.
// The drawing scale is included because it is read through a free function, not from the scene.
struct SceneSnapshot {
    size_t anchors, staticBodies, conns, blockedAreas, starts, finishes, pictures;
    int bodies;
    float scale, gridTop, gridBottom, levelWidth;

    static SceneSnapshot of(const GameScene& s) {
        // The values follow the declaration order of the fields: seven sizes, one int, four
        // floats. Neighbours share a type, so two swapped entries would still compile.
        return {s.anchors.size(),
                s.staticBodies.size(),
                s.conns.size(),
                s.blockedAreas.size(),
                s.vehicleStartPoints.size(),
                s.vehicleFinishPoints.size(),
                s.panZoomLayer->getChildren().size(),
                s.world->GetBodyCount(),
                worldPixelsPerMeter(),
                s.gridTop,
                s.gridBottom,
                s.levelWidth};
    }
    // Floats are compared exactly, which suits a refusal: it must leave them unwritten, not merely
    // close.
    bool operator==(const SceneSnapshot&) const = default;
};

} // namespace

class LevelRefusal : public WorldSceneTest {};

TEST_F(LevelRefusal, BadDescriptionsLoadNothingAndSayWhy) {
    struct Case {
        const char* text;
        const char* errorMentions;
    };
    // Counts are held against the tokens that follow. The second text promises two circles of four
    // tokens each, but only seven tokens remain. In the third, three khai points need six numbers
    // and four are given. The galt texts have consistent counts and fail on shape instead, such as
    // three points on one line.
    const Case cases[] = {
        {"", "width"},
        {"20,20,2,khunto,6,6,0.25,khunto,12,6", "circle count"},
        {"20,20,1,khunto,6,6,0.25,0,1,khai,3,0,0,1,1", "point count"},
        {"20,20,1,khunto,6,6,0.25,0,2,rasto,2,0,6,-5,6,khai", "point count"},
        {"20,20,-4,0,0", "circle count"},
        {"20,20,1,khunto,6,6,0.25,0,1,khai,2147483647,0,0", "point count"},
        {"0,20,1,khunto,6,6,0.25,0,0", "width"},
        {"-20,20,0,0,0", "width"},
        {"20,20,1,khunto,6,6,0.25,0,1,galt,2,0,0,5,5", "blocked area"},
        {"20,20,1,khunto,6,6,0.25,0,1,galt,3,0,0,1,1,2,2", "blocked area"},
        {"20,20,1,khunto,6,6,0.25,0,1,galt,4,1,1,1,1,1,1.001,1,1", "blocked area"},
        {"20,20,1,khunto,6,6,0.25,0,1,galt,0", "blocked area"},
        {"20,20,1,shuru_-1,6,6,0.25,0,0", "shuru_-1"},
        {"20,20,1,khatam_100000000,6,6,0.25,0,0", "khatam_100000000"},
        {"20,20,1,khunto,6,inf,0.25,0,0", "y"},
    };
    // Something already loaded must survive every refusal untouched.
    ASSERT_TRUE(load("20,20,2,khunto,6,6,0.25,shuru_0,-2,6,0.25,0,1,rasto,2,26,6,12,6"));
    // Taken once, before the loop, so leftovers of one refusal would also show up in the cases
    // after it.
    const SceneSnapshot before = SceneSnapshot::of(*scene);
    for (const Case& c : cases) {
        EXPECT_FALSE(scene->parseSVGText(c.text, 0.1f)) << c.text;
        EXPECT_NE(scene->levelLoadError.find(c.errorMentions), std::string::npos)
            << c.text << " -> " << scene->levelLoadError;
        EXPECT_EQ(SceneSnapshot::of(*scene), before) << c.text;
    }
}

TEST_F(LevelRefusal, ALevelOutsideTheTableIsRefused) {
    // 0 and 51 lie just outside the levels 1 to 50.
    EXPECT_FALSE(scene->parseSVG(0, 0.1f));
    EXPECT_FALSE(scene->parseSVG(51, 0.1f));
    EXPECT_TRUE(scene->anchors.empty());
}

TEST_F(LevelRefusal, MissingPicturesUndoEverythingAlreadyBuilt) {
    // The road's picture is missing: the anchors and terrain made before it go too.
    engine::SpriteFrameCache::instance().clear();
    // Relies on the clear above: a road.png frame still in the cache could be found in place of
    // the missing one.
    ASSERT_TRUE(world_atlas::install(nullptr, "road.png"));
    const float scale = worldPixelsPerMeter();
    EXPECT_FALSE(scene->parseSVG(1, 0.1f));
    EXPECT_NE(scene->levelLoadError.find("pictures"), std::string::npos) << scene->levelLoadError;
    EXPECT_EQ(scene->world->GetBodyCount(), 0);
    EXPECT_TRUE(scene->anchors.empty());
    EXPECT_TRUE(scene->staticBodies.empty());
    EXPECT_TRUE(scene->conns.empty());
    EXPECT_TRUE(scene->vehicleStartPoints.empty());
    EXPECT_EQ(worldPixelsPerMeter(), scale);
    // The frame cache is shared, so the full set goes back for the tests that run later.
    world_atlas::install();
}

TEST(LevelRefusalWithoutWorld, NeedsAWorldAndACameraLayer) {
    GameScene scene;
    EXPECT_FALSE(scene.parseSVG(1, 0.1f));
    EXPECT_NE(scene.levelLoadError.find("world"), std::string::npos);
    // The world is asked for before the camera layer, so with a world in place the same call gets
    // one step further and names the camera.
    scene.resetWorld();
    EXPECT_FALSE(scene.parseSVG(1, 0.1f));
    EXPECT_NE(scene.levelLoadError.find("camera"), std::string::npos);
    EXPECT_EQ(scene.world->GetBodyCount(), 0);
}
