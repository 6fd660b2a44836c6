// Help pages and the guided tutorials of levels 1 and 2. The tutorial issue
// replaces this file; until then no help shows and no tutorial starts.

#include "scene/GameScene.h"

void GameScene::ShowHelp(float) {}
void GameScene::TutorialOneStartRun() {}
void GameScene::TutorialShowRunLost(const char*, int nextStep) { tutorialStep = nextStep; }
