#pragma once
// The silent audio engine: plays nothing, remembers what would be playing and
// records every call, so tests can see what the game asked for.

#include "engine/audio.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class HeadlessAudio : public AudioEngine {
public:
    enum class Op {
        PreloadMusic, PlayMusic, StopMusic, PauseMusic, ResumeMusic,
        PreloadEffect, PlayEffect, StopEffect, PauseAllEffects, ResumeAllEffects,
    };
    struct Call {
        Op op;
        std::string file;  // empty when the call names no file
        bool loop = false;
        unsigned id = 0;   // the effect id returned or stopped
    };
    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
    };

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    // What was asked, oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    const std::string& musicFile() const { return musicFile_; }
    bool musicPaused() const { return musicPaused_; }
    const std::vector<std::string>& preloadedMusic() const { return preloadedMusic_; }
    const std::vector<std::string>& preloadedEffects() const { return preloadedEffects_; }
    // Looping effects still playing, by id. One-shot effects end at once.
    const std::map<unsigned, Effect>& loopingEffects() const { return looping_; }

private:
    std::vector<Call> calls_;
    std::string musicFile_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    std::vector<std::string> preloadedMusic_;
    std::vector<std::string> preloadedEffects_;
    std::map<unsigned, Effect> looping_;
    unsigned nextId_ = 1;
};

} // namespace engine
