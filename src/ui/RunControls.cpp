// The run's own controls, in a row beside the stop button: pause (resume
// while paused), one physics step, the speed with its number, and the stress
// view. They slide in and out with stop; the keys P, '.', '[', ']' and S do
// the same as the buttons.

#include <string>

#include "engine/actions.h"
#include "engine/menu.h"
#include "platform/LocalizationManager.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"
#include "ui/ControlLayout.h"
#include "ui/GameText.h"

namespace {

using controllayout::kMargin;
using controllayout::kSlide;
using controllayout::kSlideSeconds;

constexpr float kGap = 8.0f;

// The return after the switch leaves the label blank for a value that is none of the five speeds.
const char* speedText(RunSpeed s) {
    switch (s) {
    case RunSpeed::Quarter: return "\u00d70.25";
    case RunSpeed::Half: return "\u00d70.5";
    case RunSpeed::Normal: return "\u00d71";
    case RunSpeed::Double: return "\u00d72";
    case RunSpeed::Quadruple: return "\u00d74";
    }
    return "";
}

} // namespace

// Needs the HUD layer and the stop button first, since the row starts to the right of the stop
// button. Without them nothing is built, and slideRunControls and updateRunControls return early
// on a null pauseButton.
void GameScene::AddRunControls() {
    if (!hudLayer || !cancelButton) return;
    pauseButton = engine::MenuItemImage::create("btnpause.png", "btnpause.png", [this](engine::Node* s) { ActionPause(s); });
    resumeButton =
        engine::MenuItemImage::create("btnresume.png", "btnresume.png", [this](engine::Node* s) { ActionPause(s); });
    stepButton = engine::MenuItemImage::create("btnstep.png", "btnstep.png", [this](engine::Node* s) { ActionStep(s); });
    speedButton =
        engine::MenuItemImage::create("btnspeed.png", "btnspeed.png", [this](engine::Node* s) { ActionSpeed(s); });
    stressButton =
        engine::MenuItemImage::create("btnstress.png", "btnstress.png", [this](engine::Node* s) { ActionStress(s); });
    // Empty for now: updateRunControls, called at the end, writes the speed.
    speedLabel = gametext::caption("", 24, {76, 28}, engine::HAlign::Center, engine::VAlign::Center);
    speedLabel->setTextColor({255, 255, 255});
    speedLabel->setPosition(speedButton->getContentSize().width / 2, speedButton->getContentSize().height / 2 - 4);
    speedButton->addChild(speedLabel, 1);

    engine::Menu* menu = engine::Menu::create({pauseButton, resumeButton, stepButton, speedButton, stressButton});
    menu->setPosition(0, 0);
    hudLayer->addChild(menu, 1012);

    pausedLabel = gametext::caption(LocalizationManager::GetInstance()->GetLocalizedString("paused"), 34,
                                    {300, 38}, engine::HAlign::Center, engine::VAlign::Center);
    pausedLabel->setPosition(visibleSize.width / 2, visibleSize.height - 80);
    pausedLabel->setVisible(false);
    hudLayer->addChild(pausedLabel, 1014);

    // Below the screen until a run starts.
    float x = kMargin + cancelButton->getContentSize().width + kGap;
    // resumeButton is left out because it shares the pause button's place and must not widen the
    // row. With a stop button 100 wide, pause starts at kMargin + 108.
    for (engine::MenuItemImage* b : {pauseButton, stepButton, speedButton, stressButton}) {
        const engine::Size size = b->getContentSize();
        b->setPosition(x + size.width / 2, kMargin + size.height / 2 - kSlide);
        if (b == pauseButton) resumeButton->setPosition(b->getPosition());
        x += size.width + kGap;
    }
    updateRunControls();
}

// The target height is worked out afresh, not added to where the button stands, so a slide turned
// back halfway still ends in the right place. The old move is stopped first so that two never pull
// on one button.
void GameScene::slideRunControls(bool in) {
    if (!pauseButton) return;
    for (engine::MenuItemImage* b : {pauseButton, resumeButton, stepButton, speedButton, stressButton}) {
        b->stopAllActions();
        const float y = kMargin + b->getContentSize().height / 2 - (in ? 0.0f : kSlide);
        b->runAction(engine::moveTo(kSlideSeconds, {b->getPositionX(), y}));
    }
    updateRunControls();
}

// Redraws the row from the run clock and stressViewOn, so it has to run after either changes. A
// clock left paused outside sceneMode 0 still shows the pause button and keeps step disabled.
void GameScene::updateRunControls() {
    if (!pauseButton) return;
    const bool paused = runClock.paused && sceneMode == 0;
    pauseButton->setVisible(!paused);
    resumeButton->setVisible(paused);
    stepButton->setEnabled(paused);
    stepButton->setOpacity(paused ? 255 : 110);
    stressButton->setOpacity(stressViewOn ? 255 : 110);
    if (speedLabel) speedLabel->setString(speedText(runClock.speed));
    if (pausedLabel) pausedLabel->setVisible(paused);
}

void GameScene::setRunPaused(bool paused) {
    runClock.paused = paused;
    // A pause shows the pictures where the bodies are.
    if (paused && sceneMode == 0) syncSprites();
    bodyPoses.clear();
    // The readout goes when the run moves on, as it does after a single step; pausing leaves it
    // alone.
    if (!paused && pinReadout) pinReadout->setVisible(false);
    updateRunControls();
}

void GameScene::ActionPause(engine::Node*) {
    if (sceneMode != 0) return;
    setRunPaused(!runClock.paused);
}

// Works only while paused and does not resume the clock itself, so the run can be walked through
// press by press.
void GameScene::ActionStep(engine::Node*) {
    if (sceneMode != 0 || !runClock.paused) return;
    singleStep();
    bodyPoses.clear();
    if (pinReadout) pinReadout->setVisible(false);
    updateRunControls();
}

// Only the sign of by counts: 2 does the same as 1, and 0 cycles, as the speed button does. Unlike
// pause and step, this has no sceneMode check.
void GameScene::changeRunSpeed(int by) {
    if (by > 0) runClock.faster();
    else if (by < 0) runClock.slower();
    else runClock.cycle();
    bodyPoses.clear();
    syncSprites();
    updateRunControls();
}

void GameScene::ActionSpeed(engine::Node*) { changeRunSpeed(0); }

void GameScene::ActionStress(engine::Node*) {
    setStressView(!stressViewOn);
    updateRunControls();
}

// True means the key was taken, even if it changed nothing, such as '.' during an unpaused run. In
// a tutorial no key is taken, and S with Ctrl held is left to the caller.
bool GameScene::HandleRunKey(const engine::KeyEvent& e) {
    using engine::KeyCode;
    if (tutorialOneActive || tutorialTwoActive) return false;
    switch (e.code) {
    case KeyCode::P: ActionPause(nullptr); return true;
    case KeyCode::Period: ActionStep(nullptr); return true;
    case KeyCode::LeftBracket: changeRunSpeed(-1); return true;
    case KeyCode::RightBracket: changeRunSpeed(1); return true;
    case KeyCode::S:
        if (e.ctrl) return false;
        ActionStress(nullptr);
        return true;
    default: return false;
    }
}
