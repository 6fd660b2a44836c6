#pragma once
// The level-select screen on the headless engine over a fresh saved game,
// with a wall clock the test sets, the silent audio engine recording what
// was played, and fingers put down on the screen's own buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/headless_audio.h"
#include "engine/label.h"
#include "engine/texture.h"
#include "level/LevelRecord.h"
#include "menu/MenuLayer.h"
#include "platform/JavaHost.h"
#include "scene/ScreenSwitch.h"
#include "state/GameManager.h"

class MenuTest : public ::testing::Test {
protected:
    static constexpr long long kStartMins = 29'000'000;

    void SetUp() override {
        engine::Director::instance().end();
        nowSeconds() = kStartMins * 60 + 30;
        GameManager::wallClockSeconds = [] { return nowSeconds(); };
        auto silent = std::make_unique<engine::HeadlessAudio>();
        audio = silent.get();
        engine::AudioEngine::install(std::move(silent));
        std::string error;
        ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist", &error)) << error;

        // The Java side marks at its start whether a video is ready; start it
        // first so the test's own setting stands.
        JavaHost::start();
        gm = GameManager::MyApplication();
        gm->resetSavedData();
        gm->LoadGameData();
        // What lives only in memory, and what only the Java side writes.
        gm->pendingWinStars = 0;
        gm->freeCoinsTaken = false;
        gm->freeCoinsPending = false;
        gm->bonusAvailable = false;
        gm->setGameDataBoolean("RewardVideoCached", false);
        gm->setGameDataInt("lastlevelcomplete", 0);
        screens::setMenuScene([] { return MenuLayer::createScene(); });
    }
    void TearDown() override {
        engine::Director::instance().end();
        screens::setMenuScene(nullptr);
        engine::AudioEngine::install(nullptr);
        GameManager::wallClockSeconds = savedClock;
    }

    static long long& nowSeconds() {
        static long long seconds = 0;
        return seconds;
    }
    static void advanceMinutes(double mins) { nowSeconds() += static_cast<long long>(mins * 60); }

    // A player who has won levels 1 .. n-1 with the given stars and may play level n.
    void setProgress(const std::vector<int>& starsOfWonLevels) {
        for (int i = 0; i < GameManager::kLevelCount; ++i) gm->levelRecords[i] = LevelRecord::fresh();
        int index = 0;
        for (int s : starsOfWonLevels) {
            LevelRecord::setField(gm->levelRecords[index], LevelRecord::kStars, s);
            LevelRecord::setField(gm->levelRecords[index], LevelRecord::kUnlocked, 1);
            ++index;
        }
        if (index < GameManager::kLevelCount) LevelRecord::setField(gm->levelRecords[index], LevelRecord::kUnlocked, 1);
        gm->currentLevel = index < GameManager::kLevelCount ? index : GameManager::kLevelCount - 1;
        gm->SaveAllLevels();
        gm->SaveGameLooseVars();
    }

    // A player past level 1 with 6 coins, on the screen, a video ready.
    MenuLayer* openWithVideoReady() {
        setProgress({3});
        gm->setGameDataBoolean("RewardVideoCached", true);
        setCoins(6);
        return open();
    }

    // The player's balance, in the file as well.
    void setCoins(int n) {
        gm->setCoins(n);
        gm->flushSavedData();
    }
    // What the file holds, read afresh.
    static int coinsOnDisk() {
        return engine::KeyValueStore(engine::KeyValueStore::shared().path()).getInt("currentCoins");
    }

    // Builds the screen as the game does and lets its controls settle.
    MenuLayer* open(double settle = 1.0) {
        engine::Director::instance().runWithScene(MenuLayer::createScene());
        engine::Director::instance().advance(settle);
        return running();
    }
    static MenuLayer* running() {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* n : scene->getChildren())
            if (auto* m = dynamic_cast<MenuLayer*>(n)) return m;
        return nullptr;
    }
    static void advance(double seconds) { engine::Director::instance().advance(seconds); }

    // A finger down and up on the middle of a node, through the dispatcher.
    static void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size s = node->getContentSize();
        tapAt(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    static void tapAt(engine::Vec2 p) {
        engine::EventDispatcher& events = engine::Director::instance().eventDispatcher();
        events.touchBegan(7, p);
        events.touchEnded(7);
    }
    static void key(engine::KeyCode code) {
        engine::KeyEvent e;
        e.code = code;
        engine::Director::instance().eventDispatcher().keyReleased(e);
    }

    static std::string text(MenuLayer* menu, int tag) {
        auto* l = dynamic_cast<engine::Label*>(menu->getChildByTag(tag));
        return l ? l->getString() : "<no label " + std::to_string(tag) + ">";
    }
    static std::string shownStars(MenuLayer* menu) {
        std::string s;
        for (int i = 0; i < 3; ++i)
            s += menu->stars[i]->isVisible() ? '*' : (menu->emptyStars[i]->isVisible() ? 'o' : '.');
        return s + (menu->lockSprite->isVisible() ? " locked" : "");
    }

    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& c : audio->calls())
            if (c.op == engine::HeadlessAudio::Op::PlayEffect) out.push_back(c.file);
        return out;
    }
    int count(const std::string& effect) const {
        int n = 0;
        for (const std::string& e : effects()) n += e == effect;
        return n;
    }

    GameManager* gm = nullptr;
    engine::HeadlessAudio* audio = nullptr;
    long long (*savedClock)() = GameManager::wallClockSeconds;
};
