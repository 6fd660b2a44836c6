// The desktop's keys on one panel, opened with F1 or ?: every key the game
// screen answers to, in the player's language. Any touch or the key again
// closes it, as it closes every popup.

#include <string>

#include "engine/sprite.h"
#include "platform/LocalizationManager.h"
#include "scene/GameScene.h"
#include "ui/GameText.h"

namespace {
// Title first, then one line per group of keys.
const char* const kLines[] = {"keys_play", "keys_run", "keys_undo", "keys_delete", "keys_pan",
                              "keys_zoom", "keys_back", "keys_help"};
} // namespace

const std::vector<std::string>& GameScene::keysHelpLines() {
    static const std::vector<std::string> keys(std::begin(kLines), std::end(kLines));
    return keys;
}

void GameScene::ShowKeysHelp() {
    if (isPopupOpen) return;
    LocalizationManager* texts = LocalizationManager::GetInstance();
    engine::Sprite* panel = engine::Sprite::create("helpBg2.png");
    panel->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    const float W = panel->getContentSize().width, H = panel->getContentSize().height;
    engine::Label* title = gametext::caption(texts->GetLocalizedString("keys_title"), 54, {W, 64},
                                             engine::HAlign::Center, engine::VAlign::Top);
    title->setPosition(W / 2, H - 56);
    panel->addChild(title, 0, kKeysHelpTitleTag);
    float y = H - 130;
    for (const std::string& key : keysHelpLines()) {
        engine::Label* line = gametext::caption(texts->GetLocalizedString(key), 26, {W - 120, 34},
                                                engine::HAlign::Left, engine::VAlign::Center);
        line->setTextColor({253, 246, 227});
        line->setPosition(W / 2, y);
        panel->addChild(line);
        y -= 44;
    }
    ShowPopup(panel);
    keysHelpOpen = true;
}
