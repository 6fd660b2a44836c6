#pragma once
// The game screen the program loop is showing, for watchers that run on it.

#include "engine/director.h"
#include "scene/GameScene.h"

namespace gui {

// Null while another screen shows or a slide is under way.
inline GameScene* gameScreen() {
    engine::Scene* s = engine::Director::instance().getRunningScene();
    if (!s || engine::Director::instance().isInTransition()) return nullptr;
    for (engine::Node* n : s->getChildren())
        if (auto* g = dynamic_cast<GameScene*>(n)) return g;
    return nullptr;
}

} // namespace gui
