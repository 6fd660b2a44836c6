#pragma once
// The stress view's colour scale: cividis (Nuñez, Anderton and Renslow,
// 2018), sampled from matplotlib's table at six even points. It runs from
// dark blue through grey to yellow, and reads the same with red-green
// colour blindness. Linear between the samples.

#include "engine/types.h"

namespace stresspalette {

// A pin's force over its limit, 0 and above; beyond 1 stays at the top.
engine::Color3B colourFor(float load);

// Above this share of the limit a beam also gets its warning stripes.
constexpr float kWarningLoad = 0.8f;

} // namespace stresspalette
