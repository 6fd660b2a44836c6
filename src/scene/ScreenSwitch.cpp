/*
 * Holds one replaceable factory for the menu scene; until one is installed, asking for a scene
 * gives null.
 */
#include "scene/ScreenSwitch.h"

namespace screens {

namespace {
SceneFactory& menuFactory() {
    static SceneFactory factory;
    return factory;
}
} // namespace

void setMenuScene(SceneFactory factory) { menuFactory() = std::move(factory); }

engine::Scene* createMenuScene() { return menuFactory() ? menuFactory()() : nullptr; }

} // namespace screens
