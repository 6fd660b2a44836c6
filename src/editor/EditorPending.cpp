// Grid markers. The editor issue replaces this file.

#include "scene/GameScene.h"

void GameScene::AddGrid() {}
