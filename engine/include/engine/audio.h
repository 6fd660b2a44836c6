#pragma once
// The audio engine the game plays through: one background-music channel and
// any number of short or looping effects.
//
// There is always a current engine. Until a backend installs itself, it is
// the silent HeadlessAudio (engine/headless_audio.h), which plays nothing and
// records every call.

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // The engine in use for the whole process.
    static AudioEngine& current();
    // Makes `engine` the current one (the store keeps it alive). Null puts
    // back the built-in silent engine.
    static void install(std::unique_ptr<AudioEngine> engine);

    // Background music. A paused tune still counts as playing; stop() ends it
    // but keeps the preloaded data.
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop = true) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    // Effects. playEffect returns an id of 1 or more that names this one
    // playing (ids are never 0, so callers may keep 0 or -1 for "none").
    virtual void preloadEffect(const std::string& file) = 0;
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
};

} // namespace engine
