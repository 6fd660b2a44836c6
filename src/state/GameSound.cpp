// Music and sound effects, through the engine's audio and the sound switch.
#include "state/GameManager.h"

#include "engine/audio.h"

namespace {

// Fetched on each use rather than kept, so no reference outlasts a change of the current engine.
engine::AudioEngine& audio() { return engine::AudioEngine::current(); }

} // namespace

void GameManager::setUpSounds() {
    audio().preloadBackgroundMusic("ambler.mp3");
    // Loaded whatever the sound switch says, so the effects are ready if it is turned on later.
    for (const char* effect : {"menuclick.mp3", "correct.mp3", "incorrect.mp3", "sound1.mp3", "sound2.mp3",
                               "sound3.mp3", "star1.mp3", "star2.mp3", "star3.mp3", "coinadd.mp3"}) {
        audio().preloadEffect(effect);
    }
}

void GameManager::PlayGameSound(const char* file) {
    if (soundOn) audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void GameManager::playButtonTouchSound() {
    PlayGameSound("menuclick.mp3");
}

void GameManager::playMusic(const char* file) {
    // A tune already playing is never restarted or replaced.
    if (soundOn && !audio().isBackgroundMusicPlaying()) audio().playBackgroundMusic(file, true);
}

void GameManager::stopMusic() {
    audio().stopBackgroundMusic();
}

// The effect loops until stopVehicleMusic gets the returned id. With sound off the result is -1,
// which that method ignores, so callers can hand it back untested.
int GameManager::playVehicleMusic(const char* file) {
    if (!soundOn) return -1;
    return static_cast<int>(audio().playEffect(file, true, 1.0f, 0.0f, 1.0f));
}

void GameManager::stopVehicleMusic(int id) {
    if (id < 1) return;
    audio().stopEffect(static_cast<unsigned>(id));
}

// Stores the switch as it stands: set soundOn first. Sounds already playing are not stopped here.
void GameManager::saveSoundStatus() {
    setGameDataBoolean("SoundStatus", soundOn);
}
