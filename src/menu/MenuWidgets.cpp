/*
 * Makes image buttons whose pressed picture is rescaled, and moves nodes in from an offset to
 * their resting place.
 */
#include "menu/MenuWidgets.h"

#include "engine/actions.h"

namespace menuwidgets {

engine::MenuItemImage* button(const std::string& normal, const std::string& pressed, float pressedScale,
                              engine::MenuItemImage::Callback callback) {
    engine::MenuItemImage* item = engine::MenuItemImage::create(normal, pressed, std::move(callback));
    if (engine::Sprite* p = item->getSelectedImage()) {
        const engine::Size s = item->getContentSize();
        p->setAnchorPoint({0.5f, 0.5f});
        p->setPosition(s.width / 2, s.height / 2);
        p->setScale(pressedScale);
    }
    return item;
}

void slideIn(engine::Node* node, engine::Vec2 home, engine::Vec2 offset) {
    node->setPosition(home + offset);
    // The move is relative: a node at home + (300, 0) travels (-300, 0), so shifting it meanwhile
    // shifts where it stops.
    node->runAction(engine::moveBy(kSlideSeconds, offset * -1.0f));
}

} // namespace menuwidgets
