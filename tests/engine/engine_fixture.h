#pragma once
// Every engine test starts from an empty director and ends by tearing
// down what it built, so no test sees another's scenes or timers.

#include <gtest/gtest.h>

#include "engine/director.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Director::instance().end(); }
    void TearDown() override { engine::Director::instance().end(); }

    engine::Director& director() { return engine::Director::instance(); }
    // A running scene to hang nodes on.
    engine::Scene* runScene() {
        auto* s = engine::Scene::create();
        director().runWithScene(s);
        return s;
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) director().mainLoop(dt);
    }
};
