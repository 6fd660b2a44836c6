// Help pages and the guided tutorials of levels 1 and 2. The tutorial issue
// replaces this file; until then no help shows and no tutorial starts.

#include "scene/GameScene.h"

// The help step's first job stays: the scene starts hearing touches.
void GameScene::ShowHelp(float) {
    AddTouchListener();
    isPopupOpen = false;
}
void GameScene::HandleTutorialTouch(const engine::Touches&) {}
void GameScene::HandleTutorialTouchesEnded() {}
void GameScene::TutorialOneStartRun() {}
void GameScene::TutorialShowRunLost(const char*, int nextStep) { tutorialStep = nextStep; }
