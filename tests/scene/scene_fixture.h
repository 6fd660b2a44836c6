#pragma once
// A game screen for one level, set up on the headless engine the way the
// game does it, over a fresh saved game.

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/texture.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().end();
        std::string error;
        ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist", &error)) << error;
        gm = GameManager::MyApplication();
        gm->resetSavedData();
        gm->LoadGameData();
        // A new game has no constructions either.
        auto batch = gm->saveTogether();
        for (int level = 1; level <= 50; ++level)
            gm->setGameDataString(("LevelData_" + std::to_string(level)).c_str(), "");
    }
    void TearDown() override { engine::Director::instance().end(); }

    // Sets the level up and runs the first 0.75 s (controls, restore, help).
    GameScene* open(int level) {
        gm->lastPlayedLevel = level - 1;
        engine::Scene* scene = GameScene::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        engine::Director::instance().runWithScene(scene);
        engine::Director::instance().advance(0.75);
        for (engine::Node* n : scene->getChildren())
            if (auto* g = dynamic_cast<GameScene*>(n)) return g;
        return nullptr;
    }
    // Levels 1 and 2 play as ordinary levels once they have stars; before
    // that they open on their tutorial.
    GameScene* openPastTutorial(int level) {
        if (level <= 2) gm->updateLevelData(level - 1, 1);
        return open(level);
    }
    GameManager* gm = nullptr;
};
