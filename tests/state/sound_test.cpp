/*
 * Checks which audio calls the game makes by putting a recording HeadlessAudio in place of the
 * real engine. The fixture installs it before each test, the game's sound methods reach it through
 * AudioEngine, and the tests read its call list, current tune and looping effects. The game's own
 * sound switch decides whether a request gets that far.
 */
#include "engine/headless_audio.h"
#include "state_fixture.h"

using engine::HeadlessAudio;

class Sound : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        auto owned = std::make_unique<HeadlessAudio>();
        // The pointer is taken before ownership moves to AudioEngine. It only observes, and must
        // not be used once another engine is installed.
        audio = owned.get();
        engine::AudioEngine::install(std::move(owned));
    }
    void TearDown() override {
        // Taken out so that the next user of AudioEngine does not inherit this recorder. From here
        // on audio must not be read.
        engine::AudioEngine::install(nullptr);
        GameStateTest::TearDown();
    }
    HeadlessAudio* audio = nullptr;
};

TEST_F(Sound, PreloadsEverySoundInOrder) {
    launch().setUpSounds();
    EXPECT_EQ(audio->preloadedMusic(), std::vector<std::string>{"ambler.mp3"});
    const std::vector<std::string> effects = {"menuclick.mp3", "correct.mp3", "incorrect.mp3", "sound1.mp3",
                                              "sound2.mp3", "sound3.mp3", "star1.mp3", "star2.mp3",
                                              "star3.mp3", "coinadd.mp3"};
    EXPECT_EQ(audio->preloadedEffects(), effects);
    ASSERT_FALSE(audio->calls().empty());
    EXPECT_EQ(audio->calls().front().op, HeadlessAudio::Op::PreloadMusic);
}

TEST_F(Sound, EffectsAndMusicFollowTheSwitch) {
    GameManager& gm = launch();
    gm.playButtonTouchSound();
    // Exactly one call, so launching the game makes no sound calls of its own.
    ASSERT_EQ(audio->calls().size(), 1u);
    EXPECT_EQ(audio->calls()[0].op, HeadlessAudio::Op::PlayEffect);
    EXPECT_EQ(audio->calls()[0].file, "menuclick.mp3");
    EXPECT_FALSE(audio->calls()[0].loop);

    gm.playMusic("ambler.mp3");
    gm.playMusic("ambler.mp3");
    gm.playMusic("other.mp3");
    int plays = 0;
    // The comparison adds 1 for each match: three requests, but just one start.
    for (const auto& c : audio->calls()) plays += c.op == HeadlessAudio::Op::PlayMusic;
    EXPECT_EQ(plays, 1) << "a playing tune is never restarted or replaced";
    EXPECT_EQ(audio->musicFile(), "ambler.mp3");

    // Switched off: the music stops and nothing new plays.
    gm.soundOn = false;
    // Clearing the field only blocks new sounds, so the running tune has to be stopped separately.
    gm.stopMusic();
    gm.saveSoundStatus();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->clearCalls();
    gm.PlayGameSound("correct.mp3");
    gm.playMusic("ambler.mp3");
    // -1 stands for no loop, and stopVehicleMusic accepts it without calling the engine.
    EXPECT_EQ(gm.playVehicleMusic("sound1.mp3"), -1);
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_FALSE(onDisk().getBool("SoundStatus"));
    // An absent key can read as false too, so this proves that the switch was really stored.
    EXPECT_TRUE(onDisk().has("SoundStatus"));

    // Sound off at the next start: still off, and no music.
    GameManager& again = relaunch();
    EXPECT_FALSE(again.isSoundOn());
    again.playMusic("ambler.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    again.soundOn = true;
    again.playMusic("ambler.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(Sound, VehicleLoops) {
    GameManager& gm = launch();
    int a = gm.playVehicleMusic("sound1.mp3");
    int b = gm.playVehicleMusic("sound3.mp3");
    EXPECT_GE(a, 1);
    EXPECT_NE(a, b);
    ASSERT_EQ(audio->loopingEffects().size(), 2u);
    // The engine keys its loops by unsigned numbers, while the game uses int to have room for -1.
    EXPECT_EQ(audio->loopingEffects().at(static_cast<unsigned>(b)).file, "sound3.mp3");

    audio->clearCalls();
    gm.stopVehicleMusic(-1);
    gm.stopVehicleMusic(0);
    EXPECT_TRUE(audio->calls().empty());
    gm.stopVehicleMusic(a);
    EXPECT_EQ(audio->loopingEffects().count(static_cast<unsigned>(a)), 0u);
    // Stopping one loop leaves the other playing.
    EXPECT_EQ(audio->loopingEffects().size(), 1u);
}
