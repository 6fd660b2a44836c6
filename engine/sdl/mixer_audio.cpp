/*
 * Plays music and effects through SDL_mixer. open() starts the audio subsystem and device, and the
 * destructor undoes that. Sounds load on first use or preload and stay in the music_ and chunks_
 * maps, which own them until destruction. Each effect call returns an id, and channelIds_ records
 * which id last used each mixer channel, so a stale id cannot reach a newer effect.
 */
#include "engine/sdl/mixer_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdio>

#include "engine/files.h"

namespace engine::sdl {
namespace {

constexpr int kStartChannels = 16;
constexpr int kMaxChannels = 256;

} // namespace

// Returns null with the reason in why, if given. Whatever was started before the failure is shut
// down again, so a failed open leaves no audio running.
std::unique_ptr<MixerAudio> MixerAudio::open(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (why) *why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kStartChannels);
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    // An entry of 0 means the channel has not been used; playEffect never hands out 0.
    audio->channelIds_.assign(kStartChannels, 0);
    return audio;
}

MixerAudio::~MixerAudio() {
    // Playback stops before the sounds are freed, and they are freed before the device closes.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [file, m] : music_) Mix_FreeMusic(m);
    for (auto& [file, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Failed loads are tried again on every request, so the set keeps it to one message per file.
void MixerAudio::complain(const std::string& file, const char* what) {
    if (reported_.insert(file).second) {
        std::fprintf(stderr, "spanwright: cannot load sound \"%s\": %s\n", file.c_str(), what);
    }
}

// Keyed by the requested name, not the resolved path. Failures are not stored, so a file that
// appears later can still load.
template <typename Sound, typename Load>
Sound* MixerAudio::loadOnce(std::map<std::string, Sound*>& loaded, const std::string& file, Load load) {
    auto it = loaded.find(file);
    if (it != loaded.end()) return it->second;
    std::string path = Files::fullPathFor(file);
    if (path.empty()) {
        complain(file, "not found among the assets");
        return nullptr;
    }
    Sound* sound = load(path.c_str());
    if (!sound) {
        complain(file, Mix_GetError());
        return nullptr;
    }
    loaded.emplace(file, sound);
    return sound;
}

Mix_Music* MixerAudio::music(const std::string& file) {
    return loadOnce(music_, file, [](const char* path) { return Mix_LoadMUS(path); });
}

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
    return loadOnce(chunks_, file, [](const char* path) { return Mix_LoadWAV(path); });
}

void MixerAudio::preloadBackgroundMusic(const std::string& file) { music(file); }

void MixerAudio::playBackgroundMusic(const std::string& file, bool loop) {
    Mix_Music* m = music(file);
    if (!m) return;
    // Music counts plays, so 1 is once; the effect calls below count extra repeats, so 0 is once.
    // In both, -1 loops without end.
    Mix_PlayMusic(m, loop ? -1 : 1);
}

void MixerAudio::stopBackgroundMusic() { Mix_HaltMusic(); }
void MixerAudio::pauseBackgroundMusic() { Mix_PauseMusic(); }
void MixerAudio::resumeBackgroundMusic() { Mix_ResumeMusic(); }
// The mixer counts a paused tune as playing, as the interface wants.
bool MixerAudio::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() != 0; }
bool MixerAudio::isMusicPaused() const { return Mix_PausedMusic() != 0; }

void MixerAudio::preloadEffect(const std::string& file) { chunk(file); }

unsigned MixerAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    // Every call gets its own id, even one that cannot sound, so a caller
    // never stops somebody else's effect with it.
    unsigned id = nextId_++;
    // Skips 0 when the counter wraps, because 0 marks an unused channel.
    if (nextId_ == 0) nextId_ = 1;
    Mix_Chunk* c = chunk(file);
    if (!c) return id;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) {
        // An argument of -1 only asks for the count. When all channels are busy it doubles, 16 to
        // 32 and so on up to 256, and the effect is tried once more.
        int now = Mix_AllocateChannels(-1);
        if (now < kMaxChannels) {
            Mix_AllocateChannels(std::min(kMaxChannels, now * 2));
            channelIds_.resize(static_cast<size_t>(Mix_AllocateChannels(-1)), 0);
            channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        }
    }
    if (channel < 0) return id;
    if (static_cast<size_t>(channel) >= channelIds_.size()) channelIds_.resize(static_cast<size_t>(channel) + 1, 0);
    // Replaces the id of the effect that used the channel before, which from now on finds no
    // channel.
    channelIds_[static_cast<size_t>(channel)] = id;
    // A gain of 0.5 gives 64 of the mixer's 128.
    Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: 0 leaves both at 255, and 0.5 gives left 127, right 255.
    auto left = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f - p));
    auto right = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f + p));
    Mix_SetPanning(channel, left, right);
    return id;
}

int MixerAudio::channelOf(unsigned id) const {
    if (id == 0) return -1;
    for (size_t ch = 0; ch < channelIds_.size(); ++ch) {
        // A finished channel keeps its old id, so the mixer must confirm it is still playing. It
        // counts a paused channel as playing.
        if (channelIds_[ch] == id && Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    }
    return -1;
}

// Does nothing for an id that has finished or never sounded.
void MixerAudio::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool MixerAudio::isEffectPlaying(unsigned id) const { return channelOf(id) >= 0; }

void MixerAudio::pauseAllEffects() { Mix_Pause(-1); }
void MixerAudio::resumeAllEffects() { Mix_Resume(-1); }

} // namespace engine::sdl
