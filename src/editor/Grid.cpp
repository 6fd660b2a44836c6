// The grid markers: one dot per lattice point where a beam may end.

#include "camera/PanZoomLayer.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"

void GameScene::AddGrid() {
    if (!showGrid || !panZoomLayer) return;
    const float k = GameManager::MyApplication()->pixelsPerMeter;
    const float s = gridDotSize;
    // No column on the level's left and right borders.
    for (float x = 1.0f; x < levelWidth; x = static_cast<float>(static_cast<int>(x + gridStep))) {
        for (float y = gridBottom; y <= gridTop; y += 1.0f) {
            engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName("grid.png");
            dot->setScale(s * k / dot->getContentSize().width);
            // Centred on the lattice point, where a joint on it is centred too.
            dot->setPosition(x * k, y * k);
            panZoomLayer->addChild(dot);
        }
    }
}
