#pragma once
// The audio engine on SDL2_mixer: one music stream (MP3, looping) and
// effects on mixer channels. Music and channels pause separately in the
// mixer, so pausing everything means pausing both.
//
// open() gives null when there is no audio device (or the driver is
// "dummy" and cannot open); the game then keeps the silent engine and
// nothing fails.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace engine::sdl {

class MixerAudio : public AudioEngine {
public:
    // Opens the audio device; null (with the reason in *why) when it cannot.
    static std::unique_ptr<MixerAudio> open(std::string* why = nullptr);
    ~MixerAudio() override;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop = true) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    // True while the effect `id` is still sounding (paused counts).
    bool isEffectPlaying(unsigned id) const;
    bool isMusicPaused() const;
    size_t loadedEffects() const { return chunks_.size(); }

private:
    MixerAudio() = default;
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    // A missing or undecodable file is said once and gives null.
    template <typename Sound, typename Load>
    Sound* loadOnce(std::map<std::string, Sound*>& loaded, const std::string& file, Load load);
    int channelOf(unsigned id) const;
    void complain(const std::string& file, const char* what);

    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelIds_;  // id of what each channel last played
    std::set<std::string> reported_;
    unsigned nextId_ = 1;
};

} // namespace engine::sdl
