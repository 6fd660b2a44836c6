#pragma once
// The fuel as a number beside its gauge, for the game screen and the level
// select screen alike. The label is a child of the gauge, so it slides with it.

#include "engine/label.h"
#include "engine/progress_timer.h"

namespace fuelreadout {

// Adds the readout to `gauge` (a ring centred on the screen's lower right
// corner), left of the ring on the bottom edge.
engine::Label* add(engine::ProgressTimer* gauge);
// The level select screen's line above it: what one run takes from the tank.
engine::Label* addRunCost(engine::ProgressTimer* gauge, int cost);
// Shows `fuel` (0 to 100) as a whole number, rounded down so a run that
// needs 20 never seems possible at 19.6.
void show(engine::Label* readout, double fuel);

} // namespace fuelreadout
