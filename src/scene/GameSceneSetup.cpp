// Setting the game screen up for a level, and leaving it.

#include <cstdio>

#include "camera/PanZoomLayer.h"
#include "engine/director.h"
#include "level/LevelCatalogue.h"
#include "physics/Conn.h"
#include "platform/NativeUtils.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"

engine::Scene* GameScene::createScene() {
    auto* layer = new GameScene();
    // No parent holds the layer yet, so a failed init has to delete it here.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    auto* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

bool GameScene::init() {
    GameManager* gm = GameManager::MyApplication();
    visibleSize = engine::Director::instance().getVisibleSize();

    panZoomLayer = PanZoomLayer::create();
    addChild(panZoomLayer);
    panZoomLayer->SetPanBoundsRect(engine::Rect(-1024, -640, 1024, 640));
    panZoomLayer->setScale(1.0f);

    levelNumber = gm->lastPlayedLevel + 1;
    stressViewOn = !gm->getGameDataBoolean("StressViewOff");
    // lastPlayedLevel counts from 0 and levelNumber from 1. A stored -1 gives 0, which is out of
    // range, and level 1 is opened instead.
    if (levelNumber < 1 || levelNumber > LevelCatalogue::kLevelCount) levelNumber = 1;

    const std::string background =
        "bgs/bg" + std::to_string(LevelCatalogue::backgroundNumber(levelNumber)) + ".jpg";
    try {
        engine::Sprite* bg = engine::Sprite::create(background);
        bg->setPosition(bg->getContentSize().width / 2, bg->getContentSize().height / 2);
        panZoomLayer->addChild(bg, 0);
    } catch (const engine::MissingAsset& e) {
        // The level still plays without its picture.
        std::fprintf(stderr, "spanwright: %s\n", e.what());
    }

    gridDotSize = 0.2f;
    sceneMode = 1;
    editState = 0;
    beamBudget = getStageWoodBeams(levelNumber);
    vehicleStartPoints.clear();
    vehicleFinishPoints.clear();
    // The object lists of a new scene are empty, so this only creates an empty world with its
    // gravity.
    resetWorld();
    setWayType();
    if (!parseSVG(levelNumber, 0.1f)) {
        std::fprintf(stderr, "spanwright: level %d could not be loaded: %s\n", levelNumber, levelLoadError.c_str());
        return false;
    }
    setExistingConnection(levelNumber);
    LoadExistingConnections();
    // onExit saves only when this is set, so a level that failed to load can't overwrite the
    // stored construction.
    levelLoaded = true;
    if (levelNumber <= 2) showGrid = false;
    AddGrid();

    // What a finger is drawing goes above the controls, in world space.
    editorOverlay = engine::Node::create();
    addChild(editorOverlay, kEditorOverlayZ);
    // The overlay is a child of the scene, not of the pan and zoom layer, so it has to be
    // registered to move along with the view.
    panZoomLayer->SetFollower(editorOverlay);
    beamPreview = engine::Sprite::createWithSpriteFrameName("draw.png");
    // With the anchor in the middle of the left edge, the preview turns and stretches about its
    // starting end.
    beamPreview->setAnchorPoint({0.0f, 0.5f});
    beamPreview->setVisible(false);
    editorOverlay->addChild(beamPreview, 202);
    dragCursor = engine::Sprite::createWithSpriteFrameName("cursor.png");
    dragCursor->setVisible(false);
    editorOverlay->addChild(dragCursor, 202);
    drawMaterial = WoodBeam;

    // openLevel advances the clock by 0.75 s to get past this delay and the 0.2 s one in LoadUI.
    // Longer delays here need a longer advance there.
    scheduleOnce([this](float dt) { LoadUI(dt); }, 0.5f, "LoadUI");
    return true;
}

// Until this has run there are no controls, no ticks and no restored construction, so code that
// drives the scene must wait for it.
void GameScene::LoadUI(float) {
    AddActionButtons();
    schedule([this](float dt) { tick(dt); }, "tick", stepSeconds);
    schedule([this](float dt) { drawRunFrame(dt); }, "runDraw");
    GameManager* gm = GameManager::MyApplication();
    // The tutorial levels start empty until they have been won once.
    const bool tutorialFirstPlay = levelNumber <= 2 && gm->GetStarsForLevel(levelNumber) == 0;
    if (!tutorialFirstPlay) restore();
    scheduleOnce([this](float dt) { ShowHelp(dt); }, 0.2f, "ShowHelp");
}

void GameScene::onEnter() {
    engine::Layer::onEnter();
    auto l = std::make_unique<engine::KeyListener>();
    l->owner = this;
    l->onKeyPressed = [this](const engine::KeyEvent& e) { HandleShortcutKey(e); };
    l->onKeyReleased = [this](const engine::KeyEvent& e) { onKeyReleased(e); };
    // The dispatcher takes ownership of the listener; keyListener is kept only so that onExit can
    // remove it. Its callbacks hold this scene's pointer and must not outlive it.
    keyListener = engine::Director::instance().eventDispatcher().addKeyListener(std::move(l));
    schedule([this](float dt) { panByKeys(dt); }, "panByKeys", 0.0f);
}

// The order matters: first the callbacks that point to this scene go, then the construction is
// saved, then the objects it is saved from are deleted. After ActionHome the beams are already
// gone, so the empty list keeps a second save from storing nothing over the first.
void GameScene::onExit() {
    engine::EventDispatcher& events = engine::Director::instance().eventDispatcher();
    engine::Layer::onExit();
    if (keyListener) events.removeKeyListener(keyListener);
    keyListener = nullptr;
    unscheduleAllCallbacks();
    // Left without ActionHome (the window closed, the app quit): keep the
    // construction as leaving would.
    if (!conns.empty() && levelLoaded) save();
    // World objects hold their pictures; let them go while the pictures live.
    clearObjects();
    // The overlay is about to be removed with the other children, so the layer must stop following
    // it first.
    if (panZoomLayer) panZoomLayer->SetFollower(nullptr);
    removeAllChildren(true);
    // These pointed to children that were just removed. Code such as resetWorld and tick tests
    // some of them for null before use.
    panZoomLayer = nullptr;
    editorOverlay = nullptr;
    beamPreview = dragCursor = nullptr;
    hudLayer = nullptr;
    fuelGauge = nullptr;
    fuelReadout = nullptr;
    beamsLeftLabel = nullptr;
    undoButton = deleteButton = solutionButton = nullptr;
    playButton = cancelButton = menuButton = beamButton = nullptr;
    goLabel = nullptr;
    peakPinLabel = pinReadout = nullptr;
    speedLabel = pausedLabel = nullptr;
    pauseButton = resumeButton = stepButton = speedButton = stressButton = nullptr;
    breakMarker = nullptr;
    buyInstrOverlay = switchInstrOverlay = nullptr;
    if (touchListener) events.removeTouchListener(touchListener);
    touchListener = nullptr;
}

// With a popup open, the first press only cancels the run or closes the popup. The window after a
// win (mode 2) doesn't hold the player back.
void GameScene::ActionHome(engine::Node* sender) {
    if (isPopupOpen && sceneMode != 2) {
        if (sceneMode == 0) ActionCancel(nullptr);
        else RemovePopup();
        return;
    }
    // Both callbacks work on the objects that clearObjects deletes, so they are stopped first. The
    // save has to come before the clearing as well.
    unschedule("tick");
    unschedule("runDraw");
    save();
    clearObjects();
    // AutoMenu and the Back key pass no sender, so leaving that way submits nothing.
    if (sender) NativeUtils::SubmitLevelDrop(levelNumber);
    GameManager::MyApplication()->SwitchState(GameManager::kMenuScreen);
}

void GameScene::setWayType() {
    if (levelNumber < 1 || levelNumber > LevelCatalogue::kLevelCount) return;
    wayType = LevelCatalogue::wayTypeForLevel(levelNumber);
}

int GameScene::getStageWoodBeams(int level) {
    GameManager* gm = GameManager::MyApplication();
    const int optimum = gm->getOptimumWoodBeamsUsed(level);
    // Also guards the array access below, where level 1 reads record 0.
    if (level < 1 || level > LevelCatalogue::kLevelCount) return optimum;
    return LevelCatalogue::stageWoodBeams(level, optimum, gm->levelRecords[level - 1]);
}

// Rates the beams in use at the time of the call, so it must be asked before the construction
// changes.
int GameScene::getStars(int level) {
    return LevelCatalogue::starsForBeams(beamsUsed, GameManager::MyApplication()->getOptimumWoodBeamsUsed(level));
}
