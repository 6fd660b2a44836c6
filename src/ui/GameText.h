#pragma once
// The game screen's one text look: the game font in caption blue with a
// hard dark shadow down and to the right.

#include <string>

#include "engine/label.h"

namespace gametext {

constexpr engine::Color3B kCaptionBlue(124, 171, 216);
constexpr engine::Color4B kShadow(50, 50, 50, 255);

inline engine::Label* caption(const std::string& text, float fontSize, const engine::Size& box,
                              engine::HAlign h, engine::VAlign v) {
    engine::Label* label = engine::Label::create(text, "aero.ttf", fontSize, box, h, v);
    label->setTextColor(kCaptionBlue);
    label->enableShadow(kShadow, engine::Vec2(2, -2));
    return label;
}

} // namespace gametext
