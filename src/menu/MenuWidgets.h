#pragma once
// The level-select screen's image buttons and how its controls slide.

#include <string>

#include "engine/menu.h"

namespace menuwidgets {

// Most of the screen's texts are centred both ways in their boxes.
constexpr engine::HAlign kCentre = engine::HAlign::Center;
constexpr engine::VAlign kMiddle = engine::VAlign::Center;

// Controls come and go by sliding this far in this time.
constexpr float kSlideSeconds = 0.3f;
constexpr float kSlideDistance = 300.0f;

// Puts a node `offset` away from `home` and slides it there.
void slideIn(engine::Node* node, engine::Vec2 home, engine::Vec2 offset);

// A button whose pressed look is `pressed` shrunk to `pressedScale` about
// its centre.
engine::MenuItemImage* button(const std::string& normal, const std::string& pressed, float pressedScale,
                              engine::MenuItemImage::Callback callback);

} // namespace menuwidgets
