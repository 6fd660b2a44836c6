// The solution viewer on the real renderer: the downloaded picture, saved
// in the data folder, is what the popup shows.

#include "sdl_fixture.h"

#include "engine/image.h"
#include "engine/texture.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"
#include "ui/SolutionSource.h"

namespace {

// Looks at the direct children only and returns the first GameScene among them, or null if there
// is none.
GameScene* gameOf(engine::Scene* scene) {
    for (engine::Node* n : scene->getChildren())
        if (auto* g = dynamic_cast<GameScene*>(n)) return g;
    return nullptr;
}

} // namespace

TEST_P(OffscreenTest, TheViewerShowsTheSavedPicture) {
    std::string error;
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist", &error)) << error;
    GameManager* gm = GameManager::MyApplication();
    // Starts from cleared data, so that progress saved by an earlier run cannot change what the
    // scene shows.
    gm->resetSavedData();
    gm->LoadGameData();
    gm->lastPlayedLevel = 5;
    gm->levelRecords[5][4] = '2';
    engine::RgbImage picture;
    picture.width = 300;
    picture.height = 200;
    // Three bytes per pixel, 60000 pixels of one flat colour that is easy to recognise on the
    // panel.
    for (int i = 0; i < 300 * 200; ++i) picture.pixels.insert(picture.pixels.end(), {200, 30, 160});
    // The file is numbered 6 where lastPlayedLevel is 5. It has to be in place before ShowSolution
    // runs.
    const std::string cache = solutions::cachePath("solnv31", 6);
    ASSERT_TRUE(engine::savePng(picture, cache, &error)) << error;

    engine::Scene* scene = GameScene::createScene();
    ASSERT_NE(scene, nullptr);
    engine::Director::instance().runWithScene(scene);
    engine::Director::instance().advance(0.75);
    GameScene* game = gameOf(scene);
    ASSERT_NE(game, nullptr);
    game->ShowSolution(nullptr);
    ASSERT_TRUE(game->isPopupOpen);
    redraw();
    // The picture sits 60 points below the middle of the centred panel.
    const engine::Color4B purple(200, 30, 160, 255);
    EXPECT_TRUE(near(at(512, 288 - 60), purple));
    // At 300 x 200 the picture reaches 150 to each side and 100 up and down: this point is 10
    // inside its top-left corner, the next one 10 past its left edge.
    EXPECT_TRUE(near(at(512 - 140, 288 - 60 + 90), purple));
    EXPECT_FALSE(near(at(512 - 160, 288 - 60), purple)) << "the picture ends where it should";
    std::remove(cache.c_str());
}
