/*
 * Tears the scene down, deleting its objects before the physics world.
 */
#include "scene/GameScene.h"

GameScene::GameScene() = default;

GameScene::~GameScene() {
    clearObjects();
    delete world;
    world = nullptr;
}
