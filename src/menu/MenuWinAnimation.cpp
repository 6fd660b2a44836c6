// The celebration when the player comes back from a level whose stars
// improved: the new stars grow in one by one, each throws coins into the
// counter, and the carousel slides on to the next level.

#include <string>

#include "engine/actions.h"
#include "level/LevelCatalogue.h"
#include "menu/MenuLayer.h"
#include "platform/NativeUtils.h"
#include "state/GameManager.h"

namespace {

const int kThrownCoinZ = 100;
const float kStarGrowSeconds = 0.2f;

} // namespace

void MenuLayer::StartWinAnimation() {
    GameManager* gm = GameManager::MyApplication();
    if (gm->getGameDataInt("lastlevelcomplete") < selectedLevel) NativeUtils::SubmitAnaltyics(selectedLevel);
    for (engine::Sprite* s : stars) {
        s->setScale(0.0f);
        s->setVisible(true);
    }
    // The first level pays nothing, so it needs no counter yet.
    if (selectedLevel > 1) AddCoinsMenu();
    scheduleOnce([this](float dt) { AnimateWinAnimation(dt); }, 0.5f, "AnimateWinAnimation");
}

void MenuLayer::AnimateWinAnimation(float) {
    const int won = GameManager::MyApplication()->pendingWinStars;
    const float waits[3] = {0.0f, 0.4f, 0.6f};
    for (int i = 0; i < 3 && i < won; ++i) {
        const std::string sound = "star" + std::to_string(i + 1) + ".mp3";
        stars[i]->runAction(engine::sequence(engine::delayTime(waits[i]), engine::scaleTo(kStarGrowSeconds, 1.0f),
                                             engine::callFunc([this, sound] { PlaySound(sound); })));
    }
    scheduleOnce([this](float dt) { AnimOver(dt); }, 1.0f + 0.2f * static_cast<float>(won), "AnimOver");
}

void MenuLayer::PlaySound(const std::string& file) {
    GameManager* gm = GameManager::MyApplication();
    if (selectedLevel <= 1) {
        gm->PlayGameSound(file.c_str());
        return;
    }
    // The first star is worth one coin, each further star two.
    int star = -1, coins = 0;
    if (file == "star1.mp3") star = 0, coins = 1;
    else if (file == "star2.mp3") star = 1, coins = 2;
    else if (file == "star3.mp3") star = 2, coins = 2;
    if (coins == 0) {
        gm->PlayGameSound(file.c_str());
        return;
    }
    for (int i = 0; i < coins; ++i) {
        engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("coinanimated.png");
        coin->setPosition(stars[star]->getPosition());
        coin->setScale(0.0f);
        addChild(coin, kThrownCoinZ);
        coin->runAction(engine::sequence(
            engine::delayTime(0.1f * static_cast<float>(i)), engine::scaleTo(0.1f, 0.5f),
            engine::spawn(engine::scaleTo(0.2f, 1.0f), engine::moveTo(0.2f, coinButtonHome)),
            engine::callFunc([this] { UpdateCoinBy1(); }), engine::callFunc([this] { PlayCoinFillSound(); }),
            engine::scaleTo(0.1f, 0.0f), engine::callFunc([coin] { coin->removeFromParent(); })));
    }
}

void MenuLayer::AnimOver(float) {
    GameManager* gm = GameManager::MyApplication();
    const float W = visibleSize.width;
    const int wonLevel = selectedLevel;
    selectedLevel = gm->lastPlayedLevel + 2;
    if (selectedLevel < 1 || selectedLevel > GameManager::kLevelCount) selectedLevel = 1;

    engine::Node* name = getChildByTag(kNameLabelTag);
    engine::Node* nextName = getChildByTag(kNextNameLabelTag);
    if (name) name->runAction(engine::moveBy(0.2f, {-W, 0}));
    if (nextName)
        nextName->runAction(engine::sequence(engine::moveBy(0.2f, {-W, 0}), engine::delayTime(0.1f),
                                             engine::callFunc([this] { RestoreLabels(); })));
    for (engine::Sprite* s : stars) s->setScale(1.0f);
    UpdateScreen();
    // The name leaving the screen keeps the won level's name until the
    // labels are put back.
    if (auto* leavingName = dynamic_cast<engine::Label*>(name))
        leavingName->setString(LevelCatalogue::stageName(wonLevel));
    AddMenu();
    // Level 1's first star brings the counter now, not on the next visit.
    if (gm->GetStarsForLevel(1) >= 1) AddCoinsMenu();
    gm->pendingWinStars = 0;
    // The coins thrown are in the store since they landed; now on disk too.
    gm->flushSavedData();
}
