#pragma once
// A loaded level put through its first moments: the pins of a run made, a
// few physics steps with the pin check, the pins taken away again.

#include "physics/Conn.h"
#include "scene/GameScene.h"

inline void pinAndStep(GameScene& s) {
    for (Conn* c : s.conns) c->resetToStart(true);
    s.updateJoints();
    for (int i = 0; i < 3; ++i) {
        s.world->Step(s.stepSeconds, 8, 3);
        s.checkStageJoints();
    }
    s.clearJoints();
}
