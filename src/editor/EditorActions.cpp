// The undo, delete and beam buttons, and the desktop keys that press them.

#include "engine/actions.h"
#include "camera/PanZoomLayer.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"

namespace {
// A key presses its button only when the button could be pressed.
bool pressable(const engine::MenuItemImage* button) { return !button || button->isEnabled(); }

void pulse(engine::Node* button) {
    if (button) button->runAction(engine::sequence(engine::scaleTo(0.2f, 1.1f), engine::scaleTo(0.2f, 1.0f)));
}
} // namespace

void GameScene::ActionUndo(engine::Node*) {
    if (isPopupOpen) {
        unschedule("AutoStop");
        RemovePopup();
        return;
    }
    undo();
    editState = 0;
    stickySnapArmed = false;
    drawMaterial = WoodBeam;
}

void GameScene::ActionDelete(engine::Node*) {
    if (isPopupOpen) {
        unschedule("AutoStop");
        RemovePopup();
        return;
    }
    dragStart = dragEnd;
    editState = 3;
    if (beamButton && beamButton->getScale() > 1.0f) beamButton->runAction(engine::scaleTo(0.2f, 1.0f));
    pulse(deleteButton);
}

void GameScene::ActionBeam(engine::Node*) {
    if (isPopupOpen) {
        unschedule("AutoStop");
        RemovePopup();
        return;
    }
    if (switchInstrOverlay) HideSwitchBeamInstr(0.0f);
    editState = 0;
    drawMaterial = WoodBeam;
    pulse(beamButton);
    if (beamBudget == beamsUsed) {
        if (GameManager::MyApplication()->coins() <= 9) ShowNotEnoughCoins(0);
        else ShowBuyBeamsPopup();
    }
}

void GameScene::panByKeys(float dt) {
    const bool tutorial = tutorialOneActive || tutorialTwoActive;
    if (sceneMode != 1 || tutorial || isPopupOpen || !panZoomLayer) return;
    const engine::Vec2 d = keyboardPan.step(dt);
    if (d.x != 0.0f || d.y != 0.0f) panZoomLayer->setPosition(panZoomLayer->getPosition() + d);
}

bool GameScene::HandleShortcutKey(const engine::KeyEvent& e) {
    using engine::KeyCode;
    const bool tutorial = tutorialOneActive || tutorialTwoActive;
    if (keyboardPan.press(e.code)) return true;
    if (e.code == KeyCode::F1 || e.code == KeyCode::Slash) {
        // Opens the keys panel on any screen state but a tutorial; the key again closes it.
        if (keysHelpOpen) RemovePopup();
        else if (!tutorial) ShowKeysHelp();
        return true;
    }
    if (e.code == KeyCode::Space || e.code == KeyCode::Enter) {
        // The play button runs the tutorials' own steps; nothing else does.
        if (sceneMode == 1 || tutorial) ActionPlay(nullptr);
        else if (sceneMode == 0) ActionCancel(nullptr);
        else if (sceneMode == 3) AutoStop(0.0f);
        return true;
    }
    if (HandleRunKey(e)) return true;
    const bool redoKey = e.ctrl && ((e.code == KeyCode::Z && e.shift) || e.code == KeyCode::Y);
    const bool editKey = (e.code == KeyCode::Z && e.ctrl) || redoKey || e.code == KeyCode::Delete || e.code == KeyCode::B;
    if (!editKey) return false;
    // The editing buttons are only on screen while building.
    if (tutorial || sceneMode != 1) return true;
    if (redoKey) {
        // Redo has no button; it acts where undo could.
        if (!isPopupOpen) redo();
    } else if (e.code == KeyCode::Z) {
        if (pressable(undoButton)) ActionUndo(undoButton);
    } else if (e.code == KeyCode::B) {
        if (pressable(beamButton)) ActionBeam(beamButton);
    } else if (editState == 3 && !isPopupOpen) {
        // Leaving delete mode by key offers no beams for sale.
        removeSelectionRect();
        editState = 0;
        drawMaterial = WoodBeam;
    } else if (pressable(deleteButton)) {
        ActionDelete(deleteButton);
    }
    return true;
}
