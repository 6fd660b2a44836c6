#pragma once
// A game scene with a camera layer and an empty physics world, ready for a
// level to be loaded, with the world's pictures available.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "camera/PanZoomLayer.h"
#include "engine/node.h"
#include "scene/GameScene.h"
#include "support/world_atlas.h"

class WorldSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(world_atlas::install(&error)) << error;
        scene = std::make_unique<GameScene>();
        scene->retain();  // ours, not the sweep's
        scene->panZoomLayer = PanZoomLayer::create();
        scene->addChild(scene->panZoomLayer);
        scene->resetWorld();
    }
    // Without a director nobody else sweeps the pictures that left the layer.
    void TearDown() override {
        scene.reset();
        engine::NodePool::sweep();
    }

    // Loads a description with the game's ground restitution.
    ::testing::AssertionResult load(const std::string& text) {
        if (scene->parseSVGText(text, 0.1f)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << scene->levelLoadError;
    }

    int worldBodyCount() const { return scene->world ? scene->world->GetBodyCount() : 0; }

    // Pictures in the camera layer at a z-order.
    int picturesAt(int z) const {
        int n = 0;
        for (engine::Node* child : scene->panZoomLayer->getChildren())
            if (child->getLocalZOrder() == z) ++n;
        return n;
    }

    std::unique_ptr<GameScene> scene;
};
