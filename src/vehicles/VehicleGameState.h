#pragma once
// What vehicles take from the game state: the sound switch, the looping
// engine sounds and the picture scale.

#include <string>

namespace vehicle_game_state {

bool soundOn();
// The id of the looping sound now playing, or -1 when sound is off.
int playVehicleMusic(const std::string& file);
// Ids below 1 name nothing.
void stopVehicleMusic(int id);
float pixelsPerMeter();

// Until the game state exists, these stand in for its sound switch and scale.
struct StandIn {
    bool soundOn = true;
    float pixelsPerMeter = 55.1f;
};
StandIn& standIn();

} // namespace vehicle_game_state
