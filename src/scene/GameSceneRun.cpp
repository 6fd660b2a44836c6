// A run: start, the fixed-step frame, the outcome, stopping.

#include <cmath>

#include "camera/PanZoomLayer.h"
#include "engine/actions.h"
#include "physics/Conn.h"
#include "platform/NativeUtils.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"
#include "vehicles/Vehicle.h"

namespace {
// Detaches every picture of a vehicle: loads first, then the part.
void detachPictures(Vehicle* v) {
    // Pictures that are null are skipped. The vehicle and its bodies are left alone, so dispose
    // and delete still have to follow.
    for (VehiclePart* part : v->parts) {
        for (VehicleLoad* load : part->loadSlots)
            if (load->sprite) load->sprite->removeFromParent();
        if (part->sprite) part->sprite->removeFromParent();
    }
}
} // namespace

// The cases are tried in order: a tutorial, then an open popup, then a normal run. Tutorial runs
// and the press that closes a popup return before ConsumeFuel, so they cost no fuel. sceneMode
// becomes 0 only after startSimulation has built the run, because 0 is what lets tick play it.
void GameScene::ActionPlay(engine::Node*) {
    GameManager* gm = GameManager::MyApplication();
    if (buyInstrShown) HideBuyInstr();
    if (tutorialOneActive) {
        if (tutorialStep != 3) return;
        TutorialOneStartRun();
        gm->PlayGameSound("menuclick.mp3");
        startSimulation();
        sceneMode = 0;
        tutorialOneActive = false;
        return;
    }
    if (tutorialTwoActive) {
        if (tutorialStep != 4) return;
        startSimulation();
        HideConstructionMenu();
        sceneMode = 0;
        return;
    }
    if (isPopupOpen) {
        RemovePopup();
        return;
    }
    if (gm->ConsumeFuel()) {
        gm->PlayGameSound("menuclick.mp3");
        // Must be cleared before startSimulation, which would otherwise play back the old tick log
        // instead of starting a new one.
        replaying = false;
        startSimulation();
        // Played again while the controls still slide back from the last
        // run: they leave from their places, or play would stay on screen.
        if (playButton && playButton->getNumberOfRunningActions() > 0) ResetConstructionMenu(true);
        HideConstructionMenu();
        ShowSimulationMenu();
        sceneMode = 0;
    } else {
        ShowOutOfFuelPopup();
        gm->PlayGameSound("incorrect.mp3");
        isPopupOpen = true;
    }
}

// resetWorld goes first because it discards the old world together with its vehicles. addVehicles
// then supplies new ones, and updateJoints runs once vehicles and beams are back at their start.
void GameScene::startSimulation() {
    resetWorld();
    addVehicles();
    for (Vehicle* v : vehicles) v->resetToStart(true);
    for (Conn* c : conns) c->resetToStart(true);
    updateJoints();
    if (replaying) {
        // The time left over from earlier ticks decides when steps fall, so a replay needs the
        // same leftover. With 0.02 s steps, a first tick of 0.016 s gives one step after a
        // leftover of 0.005 but none after 0.
        stepAccumulator = runStartAccumulator;
        replayTick = 0;
    } else {
        runStartAccumulator = stepAccumulator;
        runTickLog.clear();
    }
    peakJointForce = 0.0f;
    peakPinLoad = 0.0f;
    runSteps = 0;
    // -1 means no tick is under way; 0 would mean a tick whose steps are all played but whose
    // checks are still due.
    pendingSteps = -1;
    firstPinBreak = PinBreak{};
    firstHitchBreak = HitchBreak{};
    vehicleFall = VehicleFall{};
    runClock.restart();
    bodyPoses.clear();
    updateRunControls();
    world->ClearForces();
    // A camera move may still be running, such as the 0.3 s return that stopSimulation starts; it
    // would pull against the move below.
    panZoomLayer->stopAllActions();
    // A replay starts from the run's view; building goes back to the one before it.
    if (!replaying) {
        savedCameraPosition = panZoomLayer->getPosition();
        savedCameraScale = panZoomLayer->getScale();
    }
    panZoomLayer->runAction(engine::spawn(engine::scaleTo(0.3f, 1.0f), engine::moveTo(0.3f, {0.0f, 0.0f})));
}

// Turns uneven tick lengths into whole steps and carries the rest over. With 0.02 s steps, ticks
// of 0.015 s give 0, 1, 1 and 1 steps, with 0.015, 0.01, 0.005 and 0 left.
int GameScene::stepsFor(float dt) {
    stepAccumulator += static_cast<double>(dt);
    int n = static_cast<int>(std::floor(stepAccumulator / stepSeconds));
    if (n > 0) {
        // All due steps are paid for before the cap, so dropped ones are not made up later: 0.17 s
        // gives 8 steps, leaves 0.01 s and plays 5.
        stepAccumulator -= static_cast<float>(n) * stepSeconds;
        // Slow frames drop what lies beyond five steps.
        if (n > 5) n = 5;
    }
    return n < 0 ? 0 : n;
}

// Joints are checked after each step, not once a tick, so a short peak between two ticks still
// counts. Forces stay on the bodies until finishRunTick clears them.
void GameScene::stepOnce() {
    ++runSteps;
    world->Step(stepSeconds, 8, 3);
    checkStageJoints();
}

int GameScene::stepPhysics(float dt) {
    const int n = stepsFor(dt);
    for (int i = 0; i < n; ++i) stepOnce();
    return n;
}

void GameScene::tick(float dt) {
    GameManager* gm = GameManager::MyApplication();
    // Fuel moves the gauge only within its top quarter: 0 shows as 75, 40 as 85 and 100 as 100.
    if (fuelGauge) fuelGauge->setPercentage(static_cast<float>(gm->fuel * 25.0 / 100.0 + 75.0));
    UpdateProgressColor();

    if (sceneMode == 0) {
        lastTickSeconds = dt;
        const int ticks = runClock.ticksDue();
        // At x4 four run ticks are due at once. If the second ends the run, sceneMode changes and
        // the other two are dropped.
        for (int i = 0; i < ticks && sceneMode == 0; ++i) runTick(dt);
    }
    if (sceneMode == 1) updateConstructionControls();
    placeBreakMarker();
}

// nextTickSeconds writes or reads one log entry per call, so it may be called only when a new tick
// begins. A second call for the same tick would shift the rest of the replay.
void GameScene::runTick(float dt) {
    // A tick that single steps began is played to its end first.
    if (pendingSteps < 0) pendingSteps = stepsFor(nextTickSeconds(dt));
    for (; pendingSteps > 0; --pendingSteps) stepOnce();
    pendingSteps = -1;
    finishRunTick();
}

void GameScene::singleStep() {
    if (sceneMode != 0 || !runClock.paused) return;
    // A tick is never shorter than a step, so one always comes.
    const float dt = lastTickSeconds < stepSeconds ? stepSeconds : lastTickSeconds;
    if (pendingSteps < 0) pendingSteps = stepsFor(nextTickSeconds(dt));
    // A replay takes its lengths from the log, which can hold ticks too short for a step. Those
    // are finished here, checks included, until one brings a step or the run ends.
    while (pendingSteps == 0) {
        pendingSteps = -1;
        finishRunTick();
        if (sceneMode != 0) return;
        pendingSteps = stepsFor(nextTickSeconds(dt));
    }
    stepOnce();
    --pendingSteps;
    if (pendingSteps == 0) {
        pendingSteps = -1;
        finishRunTick();
    } else {
        // In the middle of a tick only the pictures move; win and loss wait for the tick's last
        // step, as in normal play.
        syncSprites();
    }
}

// Closes a tick whose steps are done and decides the outcome. A win is tested before a loss, so a
// tick that brings both counts as won.
void GameScene::finishRunTick() {
    GameManager* gm = GameManager::MyApplication();
    world->ClearForces();
    runLost = 0;
    finishedVehicles = 0;
    for (Vehicle* v : vehicles) {
        v->checkJoints(reactionRate, &firstHitchBreak, runMoment());
        v->checkSpeed(speedStep);
        const int w = v->checkWinState();
        lastWinState = static_cast<uint8_t>(w);
        // The first vehicle found lost settles the value, and later ones are not asked. The fall
        // is noted once per run, at the first part's position.
        if (runLost == 0) {
            runLost = v->checkLoseState();
            if (runLost && !vehicleFall.happened && !v->parts.empty() && v->parts[0]->body)
                vehicleFall = {true, v->parts[0]->body->GetPosition(), runMoment()};
        }
        if (w == 1) finishedVehicles += 1;
    }
    const bool allFinished = !vehicles.empty() && finishedVehicles == static_cast<int>(vehicles.size());
    // The tutorials' demonstration runs always end as failures.
    if (allFinished && ((levelNumber == 1 && tutorialOneActive && tutorialStep == 0) ||
                        (levelNumber == 2 && tutorialTwoActive && tutorialStep == 5))) {
        runLost = 1;
        // -1 can't equal the number of vehicles, so the win branch is skipped and the loss branch
        // taken.
        finishedVehicles = -1;
    }
    if (!vehicles.empty() && finishedVehicles == static_cast<int>(vehicles.size())) {
        // The record, its unlock and the winning construction are one write.
        auto saving = gm->saveTogether();
        const int stars = getStars(levelNumber);
        // A replay records nothing: the run it shows already did.
        if (!replaying) {
            failedRuns = 0;
            const int old = gm->GetStarsForLevel(levelNumber);
            if (old < stars) gm->updateLevelData(levelNumber - 1, stars);
            // Only an improvement is passed on: 3 stars over an old 2 gives 3, while 2 over an old
            // 3 gives 0.
            gm->pendingWinStars = old < stars ? stars : 0;
        }
        ShowWinLose(stars);
        sceneMode = 2;
        gm->PlayGameSound("correct.mp3");
        for (Vehicle* v : vehicles) {
            v->stopSound();
            detachPictures(v);
            v->dispose();
            delete v;
        }
        // The vehicles were just deleted; left in the list, they would be deleted again by
        // resetWorld or clearObjects.
        vehicles.clear();
        if (!replaying) save();
        schedule([this](float t) { AutoMenu(t); }, "AutoMenu", 4.0f);
    } else if (runLost > 0) {
        // After a loss the vehicles are kept, and the world stands still because tick plays run
        // ticks only in mode 0.
        sceneMode = 3;
        if (tutorialOneActive) {
            if (tutorialStep == 0) {
                TutorialShowRunLost("tut1_step3", 1);
                for (Vehicle* v : vehicles) v->stopSound();
            }
        } else if (tutorialTwoActive) {
            if (tutorialStep == 5) {
                TutorialShowRunLost("tut2_step7", 6);
                for (Vehicle* v : vehicles) v->stopSound();
            }
        } else {
            ShowWinLose(0);
            for (Vehicle* v : vehicles) v->stopSound();
            schedule([this](float t) { AutoStop(t); }, "AutoStop", 4.0f);
        }
    }
    syncSprites();
    // Below x1 several calls of tick pass between two run ticks, four at x0.25.
    if (sceneMode == 0 && runClock.factor() < 1.0f) recordBodyPoses();
    // The teaching runs of the tutorials show the bridge as it is.
    if (!tutorialOneActive && !tutorialTwoActive) updateRunView();
}

// Relies on the user data of every moving body being either null or an engine::Sprite; anything
// else would break the cast. Static bodies are skipped.
void GameScene::syncSprites() {
    const float s = GameManager::MyApplication()->pixelsPerMeter;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_staticBody) continue;
        auto* sprite = reinterpret_cast<engine::Sprite*>(b->GetUserData().pointer);
        if (!sprite) continue;
        const b2Vec2 p = b->GetPosition();
        sprite->setPosition(p.x * s, p.y * s);
        // Radians become degrees with the sign turned round: 0.5 gives about -28.65.
        sprite->setRotation(-(b->GetAngle() * 57.29578f));
    }
}

void GameScene::stopSimulation() {
    GameManager* gm = GameManager::MyApplication();
    clearRunView();
    runClock.paused = false;
    bodyPoses.clear();
    updateRunControls();
    world->ClearForces();
    for (Vehicle* v : vehicles) {
        v->stopSound();
        v->resetToStart(false);
    }
    clearJoints();
    for (Conn* c : conns) c->resetToStart(false);
    // Stopping a replay is no failed try.
    const bool wasReplay = replaying;
    // Cleared so that the next run is a normal one; the tests below go by wasReplay instead.
    replaying = false;
    // Tested before this stop is counted, so from a count of 0 the twelfth stop shows the
    // solution. A win sets the count back to 0.
    if (!wasReplay && failedRuns > 10 && gm->GetSolutionStatus(levelNumber) == 0) {
        gm->UnHideSolution(levelNumber);
        ShowSolutionButton();
    }
    if (!wasReplay) failedRuns += 1;
    panZoomLayer->runAction(engine::spawn(engine::scaleTo(0.3f, savedCameraScale),
                                          engine::moveTo(0.3f, savedCameraPosition)));
    runLost = 0;
    lastWinState = 0;
    finishedVehicles = 0;
    if (levelNumber > 2 && !wasReplay) NativeUtils::showAd(0);
}

// With a popup open this goes through AutoStop, which removes the popup and calls back here. That
// ends only because RemovePopup clears isPopupOpen; otherwise the two would call each other
// forever.
void GameScene::ActionCancel(engine::Node*) {
    if (isPopupOpen) {
        AutoStop(0.0f);
        RemovePopup();
        return;
    }
    stopSimulation();
    HideSimulationMenu();
    ShowConstructionMenu();
    sceneMode = 1;
}

void GameScene::AutoStop(float) {
    RemovePopup();
    ActionCancel(nullptr);
    unschedule("AutoStop");
}

void GameScene::AutoMenu(float) {
    RemovePopup();
    unschedule("AutoMenu");
    ActionHome(nullptr);
}

void GameScene::onKeyReleased(const engine::KeyEvent& e) {
    if (keyboardPan.release(e.code)) return;
    // Phones only report the back key; the desktop's other keys are shortcuts.
    if (e.code != engine::KeyCode::Back) return;
    // Outside the tutorials, Back does nothing once a run has been won or lost (modes 2 and 3).
    if (!tutorialOneActive && !tutorialTwoActive) {
        if (sceneMode == 0) ActionCancel(nullptr);
        else if (sceneMode == 1) ActionHome(nullptr);
        return;
    }
    ActionHome(nullptr);
}
