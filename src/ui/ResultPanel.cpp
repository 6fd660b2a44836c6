// The panel that ends a run: a congratulation with its stars, or the
// failure message with its picture. It sits in the popup slot.

#include <cstdlib>

#include "engine/menu.h"
#include "engine/sprite.h"
#include "platform/LocalizationManager.h"
#include "scene/GameScene.h"
#include "ui/BreakReport.h"
#include "ui/GameText.h"

int (*GameScene::randomNumber)() = [] { return std::rand(); };

namespace {

// Rows: stars 0 to 3; columns: the three wordings. A failure and three
// stars have one wording each.
const char* const kResultKeys[4][3] = {
    {"level_fail", "level_fail", "level_fail"},
    {"Clear_1_star", "Clear_1_star_2", "Clear_1_star_3"},
    {"Clear_2_star", "Clear_2_star_2", "Clear_2_star_3"},
    {"Clear_3_star", "Clear_3_star", "Clear_3_star"},
};

} // namespace

void GameScene::ShowWinLose(int stars) {
    if (stars < 0 || stars > 3) return;
    engine::Sprite* panel = engine::Sprite::createWithSpriteFrameName("starsBg.png");
    panel->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(panel, 207, 1040);
    const float W = panel->getContentSize().width, H = panel->getContentSize().height;
    int x0 = static_cast<int>(W / 2);

    HideSimulationMenu();

    // The tutorial levels always say it the plain way.
    const int variant = levelNumber <= 2 ? 1 : randomNumber() % 3 + 1;

    engine::Label* message =
        gametext::caption(LocalizationManager::GetInstance()->GetLocalizedString(kResultKeys[stars][variant - 1]), 44,
                          {visibleSize.width, 46}, engine::HAlign::Center, engine::VAlign::Center);
    if (stars == 0) {
        message->setPosition(W / 2 - 200, H - 80);
        engine::Sprite* missing = engine::Sprite::createWithSpriteFrameName("helpMissing.png");
        missing->setPosition(W - missing->getContentSize().width / 2 - 60, H - 110);
        panel->addChild(missing, 207, 1040);
        // What gave way, a line each, along the bottom of the panel.
        const std::vector<std::string> lines = breakReportLines(firstPinBreak, firstHitchBreak, vehicleFall);
        for (size_t i = 0; i < lines.size(); ++i) {
            engine::Label* line = gametext::caption(lines[i], 19, {W - 40, 24}, engine::HAlign::Center,
                                                    engine::VAlign::Center);
            line->setPosition(W / 2, 26.0f + 24.0f * static_cast<float>(lines.size() - 1 - i));
            panel->addChild(line, 208);
        }
    } else {
        message->setPosition(W / 2, H - 50);
        if (stars == 2) x0 = static_cast<int>(W / 2 - 50);
        if (stars == 3) x0 = static_cast<int>(W / 2 - 100);
    }
    panel->addChild(message);

    for (int i = 0; i < stars; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("smallStar.png");
        star->setPosition(static_cast<float>(x0 + 100 * i), 60);
        panel->addChild(star);
    }

    // Under the panel, once there is a run to show again (a tutorial's
    // demonstration is none).
    if (!runTickLog.empty() && !tutorialOneActive && !tutorialTwoActive) {
        auto* watch = engine::MenuItemImage::create("btnwatch.png", "btnwatch.png",
                                                    [this](engine::Node* s) { WatchAgain(s); });
        const engine::Size size = watch->getContentSize();
        engine::Label* label =
            gametext::caption(LocalizationManager::GetInstance()->GetLocalizedString("watch_again"), 28,
                              {size.width - 84, size.height}, engine::HAlign::Center, engine::VAlign::Center);
        label->setTextColor({255, 255, 255});
        label->setPosition(size.width / 2 + 34, size.height / 2);
        watch->addChild(label, 1);
        engine::Menu* menu = engine::Menu::create({watch});
        menu->setPosition(0, 0);
        watch->setPosition(W / 2, -size.height / 2 - 10);
        panel->addChild(menu, 209);
    }
    isPopupOpen = true;
}
