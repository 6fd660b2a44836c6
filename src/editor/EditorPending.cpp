// Grid markers and pre-placed beams. The editor issue replaces this file.

#include "scene/GameScene.h"

void GameScene::AddGrid() {}
void GameScene::setExistingConnection(int) {}
void GameScene::LoadExistingConnections() {}
