#pragma once
// The game screen's control layout: the margin to the screen's edges and how
// the controls slide away and back.

namespace controllayout {

constexpr float kMargin = 12.0f;
constexpr float kSlide = 300.0f;  // how far the controls leave the screen
constexpr float kSlideSeconds = 0.3f;

} // namespace controllayout
