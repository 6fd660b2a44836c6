// The mixer-backed audio engine, on SDL's dummy audio driver: it mixes
// for real, but into nothing.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/sdl/mixer_audio.h"
#include "support/temp_folder.h"

namespace {

// A mono 16-bit tone of `seconds`.
void writeWav(const std::string& path, double seconds) {
    // Writes the 44-byte header of a PCM file and then the samples. For 0.05 s that is 1102
    // samples, the half sample being cut off, and so 2204 bytes of data.
    const uint32_t rate = 22050;
    const auto samples = static_cast<uint32_t>(rate * seconds);
    std::ofstream f(path, std::ios::binary);
    // The numbers go out in the machine's own byte order, which matches the format on
    // little-endian machines.
    auto u32 = [&f](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus two bytes per sample.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    // A format block of 16 bytes: PCM, one channel, the sample rate, the bytes per second, 2 bytes
    // per frame and 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // A tone of about 175 Hz, well below full scale. Going through int16_t first keeps the
        // sign of the negative half as its two's complement bits.
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(i * 0.05))));
    }
}

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before the engine is opened, as SDL reads the driver's name when it starts
        // its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string why;
        audio = engine::sdl::MixerAudio::open(&why);
        ASSERT_NE(audio, nullptr) << why;
        // The lengths matter to the tests: the tune outlasts them, while the blip and one pass of
        // the engine sound both end within the 400 ms wait below.
        writeWav(folder.path() + "/tune.wav", 3.0);
        writeWav(folder.path() + "/blip.wav", 0.05);
        writeWav(folder.path() + "/engine.wav", 0.3);
    }
    std::string file(const char* name) const { return folder.path() + "/" + name; }

    // Declared before `audio` and so destroyed after it: the sound files are still there while the
    // engine shuts down.
    testsupport::TempFolder folder;
    std::unique_ptr<engine::sdl::MixerAudio> audio;
};

} // namespace

TEST_F(MixerAudioTest, MusicPlaysPausesResumesAndStops) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Loading alone starts nothing; playing is a separate call.
    audio->preloadBackgroundMusic(file("tune.wav"));
    audio->playBackgroundMusic(file("tune.wav"), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(audio->isMusicPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "a paused tune still counts as playing";
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isMusicPaused());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Stopped music stays loaded and plays again.
    audio->playBackgroundMusic(file("tune.wav"), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(MixerAudioTest, EffectIdsNameOneSoundEach) {
    unsigned loop = audio->playEffect(file("engine.wav"), true);
    unsigned once = audio->playEffect(file("blip.wav"), false);
    EXPECT_GE(loop, 1u);
    EXPECT_NE(loop, once);
    EXPECT_TRUE(audio->isEffectPlaying(loop));
    // Real time has to pass, since the mixer plays at real speed. After 400 ms the 0.3 s loop has
    // begun again and the 0.05 s blip is over.
    SDL_Delay(400);  // longer than either sound
    EXPECT_TRUE(audio->isEffectPlaying(loop)) << "a looping effect keeps going";
    EXPECT_FALSE(audio->isEffectPlaying(once));
    audio->stopEffect(loop);
    EXPECT_FALSE(audio->isEffectPlaying(loop));
    // The channel is free again; a stale id must not stop the next sound on it.
    unsigned next = audio->playEffect(file("engine.wav"), true);
    // `loop` was stopped above, so its id must be dead even if `next` now uses the same channel.
    // The 0 that follows is below any id handed out here, as these start at 1.
    audio->stopEffect(loop);
    audio->stopEffect(0);
    EXPECT_TRUE(audio->isEffectPlaying(next));
}

TEST_F(MixerAudioTest, PauseAllPausesChannelsAndMusicSeparately) {
    audio->playBackgroundMusic(file("tune.wav"), true);
    unsigned loop = audio->playEffect(file("engine.wav"), true);
    audio->pauseAllEffects();
    // With -1 SDL_mixer returns how many channels are paused: the one effect. Music is not played
    // on a channel, so it is not part of this count.
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_FALSE(audio->isMusicPaused()) << "effects and music pause on their own";
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(audio->isMusicPaused());
    audio->resumeAllEffects();
    audio->resumeBackgroundMusic();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_FALSE(audio->isMusicPaused());
    EXPECT_TRUE(audio->isEffectPlaying(loop));
}

TEST_F(MixerAudioTest, ManyEffectsAtOnceAllGetChannels) {
    std::vector<unsigned> ids;
    // Far more than the eight channels SDL_mixer opens by default. They loop, so none can end and
    // free its channel before the checks.
    for (int i = 0; i < 40; ++i) ids.push_back(audio->playEffect(file("engine.wav"), true));
    for (unsigned id : ids) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;
}

// A sound that cannot be loaded still gets an id of its own, so a caller can keep it and stop it
// later like any other. Nothing is kept in the cache for it.
TEST_F(MixerAudioTest, MissingSoundsFailQuietlyAndKeepIdsApart) {
    unsigned a = audio->playEffect(file("nothere.mp3"), true);
    unsigned b = audio->playEffect(file("nothere.mp3"), true);
    EXPECT_GE(a, 1u);
    EXPECT_NE(a, b);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    audio->playBackgroundMusic(file("nothere.mp3"), true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->loadedEffects(), 0u);
}

TEST(MixerAudioDevice, NoDeviceGivesNoEngineAndAReason) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string why;
    EXPECT_EQ(engine::sdl::MixerAudio::open(&why), nullptr);
    EXPECT_FALSE(why.empty());
    // Opening works again after the failure, so a failed attempt leaves nothing behind that blocks
    // the next one. It also resets the driver's name for later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_NE(engine::sdl::MixerAudio::open(&why), nullptr) << why;
}

TEST(MixerAudioDevice, DecodesMp3) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = engine::sdl::MixerAudio::open();
    ASSERT_NE(audio, nullptr);
    bool mp3 = false;
    // Asked after opening, because SDL_mixer fills its list of decoders then. This shows that the
    // decoder is there; no file is decoded.
    for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i) mp3 = mp3 || std::string(Mix_GetMusicDecoder(i)) == "MP3";
    EXPECT_TRUE(mp3) << "the game's sounds are MP3 files";
}
