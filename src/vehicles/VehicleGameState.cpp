/*
 * Answers questions about sound and scale from one shared record, created on the first standIn
 * call and changeable through the reference it returns.
 */
#include "vehicles/VehicleGameState.h"

#include "engine/audio.h"

namespace vehicle_game_state {

StandIn& standIn() {
    static StandIn state;
    return state;
}

bool soundOn() { return standIn().soundOn; }

int playVehicleMusic(const std::string& file) {
    if (!soundOn()) return -1;
    return static_cast<int>(engine::AudioEngine::current().playEffect(file, true, 1.0f, 0.0f, 1.0f));
}

void stopVehicleMusic(int id) {
    // This also covers the -1 that playVehicleMusic returns when sound is off.
    if (id < 1) return;
    engine::AudioEngine::current().stopEffect(static_cast<unsigned>(id));
}

float pixelsPerMeter() { return standIn().pixelsPerMeter; }

} // namespace vehicle_game_state
