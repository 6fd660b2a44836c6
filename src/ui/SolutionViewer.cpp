// The solution of a level: the offer, the purchase, the download of its
// picture into the data folder, and the popup that shows it.

#include <algorithm>
#include <string>

#include "engine/files.h"
#include "engine/http.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "platform/LocalizationManager.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"
#include "ui/GameText.h"
#include "ui/SolutionSource.h"

namespace {

const int kPopupTag = 1040;
const int kPopupZ = 207;
const int kSolutionPrice = 20;
const engine::Color3B kWhite(255, 255, 255);
// The viewer shows a picture in at most 840 x 320 of the design area; twice
// that keeps it sharp in a window of twice the design size, and a picture
// that size loads in a moment when it is first drawn.
const int kLargestPictureWidth = 1680;
const int kLargestPictureHeight = 640;

std::string text(const char* key) { return LocalizationManager::GetInstance()->GetLocalizedString(key); }

engine::Sprite* panel(const engine::Size& visible) {
    engine::Sprite* p = engine::Sprite::create("helpBg2.png");
    p->setPosition(visible.width / 2, visible.height / 2);
    return p;
}

void addLabel(engine::Node* to, const std::string& s, float size, engine::Size box, engine::Vec2 at) {
    engine::Label* label = gametext::caption(s, size, box, engine::HAlign::Center, engine::VAlign::Top);
    label->setPosition(at);
    to->addChild(label);
}

bool contains(const std::vector<engine::Node*>& children, const engine::Node* n) {
    return std::find(children.begin(), children.end(), n) != children.end();
}

} // namespace

void GameScene::ShowSolution(engine::Node*) {
    if (isPopupOpen) {
        RemovePopup();
        return;
    }
    GameManager* gm = GameManager::MyApplication();
    switch (gm->GetSolutionStatus(levelNumber)) {
    case 1: {
        engine::Sprite* offer = panel(visibleSize);
        const float W = offer->getContentSize().width, H = offer->getContentSize().height;
        addLabel(offer, text("Exchange_Coins_Solution"), 40, {visibleSize.width, 42}, {W / 2, H / 2 + 40});
        auto* yes = engine::MenuItemImage::create("btnYes.png", "btnYes.png", [this](engine::Node* s) { BuySolution(s); });
        yes->setPosition(W / 2 - 150, 120);
        auto* no = engine::MenuItemImage::create("btnNo.png", "btnNo.png", [this](engine::Node* s) { CancelBuy(s); });
        no->setPosition(W / 2 + 150, 120);
        engine::Menu* menu = engine::Menu::create({yes, no});
        menu->setPosition(0, 0);
        offer->addChild(menu);
        ShowPopup(offer);
        break;
    }
    case 2:
        if (ShowSolutionViewer(solutions::cachePath(solutions::safeSet(gm->solutionPath), levelNumber))) break;
        ShowSolutionLoading("loading");
        downLoadImage(levelNumber);
        break;
    default:
        break;
    }
}

void GameScene::BuySolution(engine::Node*) {
    GameManager* gm = GameManager::MyApplication();
    if (gm->coins() < kSolutionPrice) {
        RemovePopup();
        ShowNotEnoughCoins(2);
        return;
    }
    gm->UnlockSolution(levelNumber);
    // An offer is shown grey; a bought solution in its own colours.
    if (solutionButton) {
        solutionButton->getNormalImage()->setColor(kWhite);
        if (solutionButton->getSelectedImage()) solutionButton->getSelectedImage()->setColor(kWhite);
    }
    RemovePopup();
    ShowSolutionLoading("Loading...");
    downLoadImage(levelNumber);
}

// Loading panels sit in the popup slot but leave the screen usable: the
// construction keeps its touches while the picture comes.
void GameScene::ShowSolutionLoading(const char* textKey) {
    engine::Sprite* loading = panel(visibleSize);
    const float W = loading->getContentSize().width, H = loading->getContentSize().height;
    addLabel(loading, text(textKey), 40, {visibleSize.width, 42}, {W / 2, H / 2});
    addChild(loading, kPopupZ, kPopupTag);
    solutionLoadingPanels.push_back(loading);
}

bool GameScene::ShowSolutionViewer(const std::string& picturePath) {
    if (!engine::Files::isFile(picturePath) || !engine::readImageSize(picturePath)) return false;
    engine::Sprite* picture = nullptr;
    try {
        picture = engine::Sprite::create(picturePath);
    } catch (const engine::MissingAsset&) {
        return false;
    }
    engine::Sprite* viewer = panel(visibleSize);
    const float W = viewer->getContentSize().width, H = viewer->getContentSize().height;
    addLabel(viewer, text("Solution"), 60, {visibleSize.width, 62}, {W / 2, H - 60});
    // A picture from another server may be any size: it fits under the title.
    const engine::Size size = picture->getContentSize();
    const float fit = std::min({1.0f, (W - 80) / size.width, (H - 180) / size.height});
    picture->setScale(fit);
    picture->setPosition(W / 2, H / 2 - 60);
    viewer->addChild(picture);
    ShowPopup(viewer);
    return true;
}

void GameScene::downLoadImage(int level) {
    const std::string set = solutions::safeSet(GameManager::MyApplication()->solutionPath);
    engine::HttpRequest request(solutions::pictureUrl(solutions::baseUrl(), set, level),
                                solutions::cacheFileName(set, level),
                                [this](engine::HttpClient* c, engine::HttpResponse* r) { onImageDownLoaded(c, r); });
    // The screen may be left before the answer comes; the whole scene stays
    // until the callback has run.
    engine::Node* root = this;
    while (root->getParent()) root = root->getParent();
    request.keepAlive(root);
    // The worker decodes, shrinks and saves it: a large picture costs the
    // frames nothing.
    request.saveAsPicture(solutions::cachePath(set, level), kLargestPictureWidth, kLargestPictureHeight);
    engine::HttpClient::instance().send(std::move(request));
}

void GameScene::onImageDownLoaded(engine::HttpClient*, engine::HttpResponse* response) {
    // Each answer takes one loading panel away, never another popup.
    const auto& children = getChildren();
    while (!solutionLoadingPanels.empty()) {
        engine::Node* loading = solutionLoadingPanels.front();
        solutionLoadingPanels.erase(solutionLoadingPanels.begin());
        if (contains(children, loading)) {
            removeChild(loading, true);
            break;
        }
    }
    const bool pictureSaved = response && response->succeeded && response->responseCode == 200 &&
                              !response->picturePath.empty();
    // A screen that was left shows nothing; the picture waits in the cache.
    // With a popup already open (another answer's viewer), one is enough.
    if (!isRunning() || isPopupOpen) return;
    if (!pictureSaved || !ShowSolutionViewer(response->picturePath)) ShowSolutionNotLoaded();
}

// The solution stays bought, so pressing again fetches it again for nothing.
// No buttons: a touch anywhere closes it.
void GameScene::ShowSolutionNotLoaded() {
    engine::Sprite* notice = panel(visibleSize);
    const float W = notice->getContentSize().width, H = notice->getContentSize().height;
    addLabel(notice, text("SolutionNotLoaded"), 40, {visibleSize.width, 42}, {W / 2, H / 2 + 50});
    addLabel(notice, text("SolutionTryAgainFree"), 40, {visibleSize.width, 42}, {W / 2, H / 2 - 20});
    ShowPopup(notice);
}
