// The game screen's controls, result panel and popups, as far as the run
// needs them now. The controls issue replaces this file with the real
// buttons, gauge, panels and popups; until then the screen has none, and
// only the bookkeeping that the rules depend on is done here.

#include "physics/Conn.h"
#include "scene/GameScene.h"

void GameScene::AddActionButtons() {}
void GameScene::HideConstructionMenu() {}
void GameScene::ShowConstructionMenu() {}
void GameScene::ShowSimulationMenu() {}
void GameScene::HideSimulationMenu() {}
void GameScene::UpdateProgressColor() {}
void GameScene::HideBuyInstr() {}
void GameScene::ShowBuyInstr() { buyInstrShown = true; }
void GameScene::ShowSwitchInstr() {}
void GameScene::HideSwitchBeamInstr(float) {}
void GameScene::ShowNotEnoughCoins(float) {}
void GameScene::ShowBuyBeamsPopup() {}
void GameScene::ShowWinLose(int) {}
void GameScene::ShowOutOfFuelPopup() {}
void GameScene::ShowSolutionButton() {}
void GameScene::updateConstructionControls() {}

// The beam count drives the stars, so it is real already.
void GameScene::updateButtonsQuantities() {
    int used = 0;
    for (Conn* c : conns)
        if (c->type == WoodBeam && !c->isPreplaced) ++used;
    beamsUsed = used;
}

void GameScene::RemovePopup() {
    removeChildByTag(1040, true);
    isPopupOpen = false;
}
