// The game screen's controls: the buttons, the beams-left number, the fuel
// gauge over the play button, and how they slide away during a run.

#include <string>

#include "engine/actions.h"
#include "engine/scene.h"
#include "physics/Conn.h"
#include "platform/LocalizationManager.h"
#include "scene/GameScene.h"
#include "state/GameManager.h"
#include "ui/ControlLayout.h"
#include "ui/FuelReadout.h"
#include "ui/GameText.h"

namespace {

using controllayout::kMargin;
using controllayout::kSlide;
using controllayout::kSlideSeconds;
const engine::Color3B kGreyTint(166, 166, 166);

// Fuel 0..100 onto the last quarter of the sweep, the only one on screen.
float gaugePercentage(double fuel) { return static_cast<float>(fuel * 25.0 / 100.0 + 75.0); }

// One picture serves both the normal and the pressed state.
engine::MenuItemImage* button(const char* frame, engine::MenuItemImage::Callback callback) {
    return engine::MenuItemImage::create(frame, frame, std::move(callback));
}

// A button's colour lives in its pictures; the button node does not pass it on.
void tint(engine::MenuItemImage* b, const engine::Color3B& c) {
    // Both pictures get the colour, or the button would lose its tint while pressed.
    b->getNormalImage()->setColor(c);
    if (b->getSelectedImage()) b->getSelectedImage()->setColor(c);
}

// Buttons that cannot act now are drawn faded.
void enable(engine::MenuItemImage* b, bool on) {
    b->setEnabled(on);
    b->setOpacity(on ? 255 : 110);
}

} // namespace

// Builds the controls in a fixed order: first the buttons, then their places through
// ResetConstructionMenu, then the labels that read those places, and the gauge last because its
// picture may be missing. An existing hudLayer is reused.
void GameScene::AddActionButtons() {
    GameManager* gm = GameManager::MyApplication();
    const float W = visibleSize.width;
    if (!hudLayer) {
        hudLayer = engine::Layer::create();
        addChild(hudLayer, 100);
    }

    playButton = button("fuelbg.png", [this](engine::Node* s) { ActionPlay(s); });
    cancelButton = button("btncancel.png", [this](engine::Node* s) { ActionCancel(s); });
    menuButton = button("btnmenu.png", [this](engine::Node* s) { ActionHome(s); });
    beamButton = button("btnbridge.png", [this](engine::Node* s) { ActionBeam(s); });
    undoButton = button("btnundo.png", [this](engine::Node* s) { ActionUndo(s); });
    deleteButton = button("btndelete.png", [this](engine::Node* s) { ActionDelete(s); });
    solutionButton = button("btnSoln.png", [this](engine::Node* s) { ShowSolution(s); });

    const engine::Size cancel = cancelButton->getContentSize();
    // Cancel starts 300 below its place, out of sight, until ShowSimulationMenu brings it up. With
    // a height of 100 its centre is at 50 + 12 - 300 = -238.
    cancelButton->setPosition(cancel.width / 2 + kMargin, cancel.height / 2 + kMargin - kSlide);
    // Needs all the construction buttons to exist, as it uses them without a check; only the gauge
    // and the labels may still be null. It must come before the labels below, which copy the
    // buttons' positions.
    ResetConstructionMenu(true);

    // Status 1 is an offer, drawn grey and shown only with at least 10 coins. Status 2 shows the
    // button in its own colours, and any other value hides it.
    switch (gm->GetSolutionStatus(levelNumber)) {
    case 1:
        solutionButton->setVisible(gm->coins() >= 10);
        tint(solutionButton, kGreyTint);
        break;
    case 2:
        solutionButton->setVisible(true);
        break;
    default:
        solutionButton->setVisible(false);
        break;
    }

    engine::Menu* menu =
        engine::Menu::create({playButton, cancelButton, menuButton, beamButton, undoButton, deleteButton, solutionButton});
    // With the menu at the origin, button positions and the positions of the labels and gauge on
    // hudLayer share the same coordinates.
    menu->setPosition(0, 0);
    hudLayer->addChild(menu, 1012);

    beamsLeftLabel = gametext::caption(std::to_string(beamBudget - beamsUsed), 30, {100, 32}, engine::HAlign::Center,
                                       engine::VAlign::Top);
    beamsLeftLabel->setPosition(beamButton->getPositionX(), beamButton->getPositionY() + 10);
    hudLayer->addChild(beamsLeftLabel, 1014);

    goLabel = gametext::caption(LocalizationManager::GetInstance()->GetLocalizedString("GO"), 40, {100, 42},
                                engine::HAlign::Center, engine::VAlign::Top);
    goLabel->setPosition(playButton->getPositionX() - 70, playButton->getPositionY() + 60);
    goLabel->setRotation(-40);
    hudLayer->addChild(goLabel, 1014);
    AddRunControls();

    engine::Sprite* ring = nullptr;
    // Anything that must exist without the gauge has to be added above this point, since a missing
    // picture ends the method here. The other methods therefore check fuelGauge before using it.
    try {
        ring = engine::Sprite::create("fuelover.png");
    } catch (const engine::MissingAsset&) {
        return;  // the game plays on without its gauge
    }
    fuelGauge = engine::ProgressTimer::create(ring);
    if (!fuelGauge) return;
    // Fuel 0 gives 75, 40 gives 85 and 100 gives 100.
    fuelGauge->setPercentage(gaugePercentage(gm->fuel));
    fuelGauge->setPosition(W, 0);
    fuelGauge->setVisible(true);
    hudLayer->addChild(fuelGauge, 1013);
    fuelReadout = fuelreadout::add(fuelGauge);
    // Comes after fuelReadout is set, because it fills in the number as well as the colour.
    UpdateProgressColor();
}

// Puts every construction control at its exact place, or with shown false 300 off screen along the
// direction it slides. The offsets must match the slides in HideConstructionMenu and
// ShowConstructionMenu, or the controls would come to rest in the wrong spot.
void GameScene::ResetConstructionMenu(bool shown) {
    if (!hudLayer) return;
    const float W = visibleSize.width, H = visibleSize.height;
    const float a = shown ? 0.0f : kSlide;
    // A slide still running would carry a control past its place.
    for (engine::Node* n : std::initializer_list<engine::Node*>{playButton, fuelGauge, goLabel, menuButton, undoButton,
                                                                 deleteButton, beamButton, beamsLeftLabel,
                                                                 solutionButton})
        if (n) n->stopAllActions();

    playButton->setPosition(W + a, -a);
    if (fuelGauge) fuelGauge->setPosition(W + a, -a);
    // The offsets of -70 and 60 here, and of 10 for the beams-left number below, repeat those in
    // AddActionButtons; change them together.
    if (goLabel) goLabel->setPosition(W + a - 70, -a + 60);
    const engine::Size menu = menuButton->getContentSize();
    menuButton->setPosition(menu.width / 2 + kMargin, H - kMargin - menu.height / 2 + a);
    const engine::Size undo = undoButton->getContentSize();
    undoButton->setPosition(undo.width / 2 + kMargin, undo.height / 2 + kMargin - a);
    const engine::Size del = deleteButton->getContentSize();
    // Stands right of undo with one margin between, provided both are equally wide. At width 100
    // undo covers 12 to 112 and delete 124 to 224.
    deleteButton->setPosition(1.5f * del.width + 2 * kMargin, del.height / 2 + kMargin - a);
    const engine::Size beam = beamButton->getContentSize();
    beamButton->setPosition(W - kMargin - beam.width / 2 + a, H - kMargin - beam.height / 2 + a);
    if (beamsLeftLabel)
        beamsLeftLabel->setPosition(W - kMargin - beam.width / 2 + a, H - kMargin - beam.height / 2 + a + 10);
    const engine::Size soln = solutionButton->getContentSize();
    // Only the height depends on the slide, as this button leaves straight up. It sits one margin
    // left of the beam button, so its x uses that button's width.
    solutionButton->setPosition(W - 2 * kMargin - beam.width - soln.width / 2, H - kMargin - soln.height / 2 + a);
}

// The slides are relative to where each control stands now, so a second call would carry the beam
// button another 300 away. ShowConstructionMenu is not affected, since it sets the positions anew
// first.
void GameScene::HideConstructionMenu() {
    if (!hudLayer) return;
    const float W = visibleSize.width;
    auto slide = [](engine::Node* n, float dx, float dy) {
        if (n) n->runAction(engine::moveBy(kSlideSeconds, {dx, dy}));
    };
    // The tutorial may have sent the play controls away already.
    if (playButton->getPositionX() <= W) {
        // At rest the play button's x is exactly W, which still passes the check; once slid away
        // it is W + 300 and the three are left alone.
        slide(playButton, kSlide, -kSlide);
        slide(fuelGauge, kSlide, -kSlide);
        slide(goLabel, kSlide, -kSlide);
    }
    slide(beamButton, kSlide, kSlide);
    slide(beamsLeftLabel, kSlide, kSlide);
    if (menuButton->getPositionX() > 0) slide(menuButton, 0, kSlide);
    slide(deleteButton, 0, -kSlide);
    slide(undoButton, 0, -kSlide);
    slide(solutionButton, 0, kSlide);
}

void GameScene::ShowConstructionMenu() {
    if (!hudLayer) return;
    // Starts from the exact off-screen places, so the relative slides below end exactly on the
    // resting places, even if an earlier slide was cut short.
    ResetConstructionMenu(false);
    auto slide = [](engine::Node* n, float dx, float dy) {
        if (n) n->runAction(engine::moveBy(kSlideSeconds, {dx, dy}));
    };
    slide(playButton, -kSlide, kSlide);
    slide(fuelGauge, -kSlide, kSlide);
    slide(goLabel, -kSlide, kSlide);
    slide(beamButton, -kSlide, -kSlide);
    slide(beamsLeftLabel, -kSlide, -kSlide);
    slide(menuButton, 0, -kSlide);
    slide(deleteButton, 0, kSlide);
    slide(undoButton, 0, kSlide);
    slide(solutionButton, 0, -kSlide);
}

void GameScene::ShowSimulationMenu() {
    if (!cancelButton) return;
    const engine::Size cs = cancelButton->getContentSize();
    cancelButton->stopAllActions();
    // Moves to a fixed target, not by a distance, so repeated or interrupted calls still end in
    // the same place.
    cancelButton->runAction(engine::moveTo(kSlideSeconds, {cs.width / 2 + kMargin, cs.height / 2 + kMargin}));
    slideRunControls(true);
}

// Sends cancel back to the off-screen place AddActionButtons gave it.
void GameScene::HideSimulationMenu() {
    if (!cancelButton) return;
    const engine::Size cs = cancelButton->getContentSize();
    cancelButton->stopAllActions();
    cancelButton->runAction(
        engine::moveTo(kSlideSeconds, {cs.width / 2 + kMargin, cs.height / 2 + kMargin - kSlide}));
    slideRunControls(false);
}

void GameScene::UpdateProgressColor() {
    if (!fuelGauge) return;
    const double fuel = GameManager::MyApplication()->fuel;
    fuelreadout::show(fuelReadout, fuel);
    // The limits belong to the lower band: exactly 50 is already orange and exactly 20 already
    // red.
    if (fuel > 50) fuelGauge->setColor({124, 171, 216});
    else if (fuel > 20) fuelGauge->setColor({227, 148, 49});
    else fuelGauge->setColor({180, 30, 30});
}

// Counts anew from conns, so the number cannot drift after deletes or undos. Only wood beams the
// player placed count. The label changes later, in updateConstructionControls.
void GameScene::updateButtonsQuantities() {
    int used = 0;
    for (Conn* c : conns)
        if (c->type == WoodBeam && !c->isPreplaced) ++used;
    beamsUsed = used;
    // The hint comes as soon as the last beam is used, for example 10 of 10, but not on levels 1
    // and 2. ShowBuyInstr sets the flag, so later recounts do not bring it back.
    if (beamsUsed >= beamBudget && levelNumber > 2 && !buyInstrShown) ShowBuyInstr();
}

void GameScene::updateConstructionControls() {
    if (beamsLeftLabel) beamsLeftLabel->setString(std::to_string(beamBudget - beamsUsed));
    // A delete can be taken back even when no player beam is left.
    if (undoButton) enable(undoButton, beamsUsed != 0 || editHistory.canUndo());
    if (deleteButton) {
        // Delete looks only at player beams, unlike undo, which also stays on for an edit that can
        // be taken back.
        enable(deleteButton, beamsUsed != 0);
        // Held down while delete mode is on.
        tint(deleteButton, editState == 3 ? engine::Color3B(255, 140, 140) : engine::Color3B(255, 255, 255));
    }
}

void GameScene::ShowSolutionButton() {
    if (!solutionButton) return;
    // Offered, not bought: the grey look.
    tint(solutionButton, kGreyTint);
    solutionButton->setVisible(true);
}
