#pragma once
// Playing the game screen with the fingers: touches injected where the
// player would put them, and the clock advanced by hand.

#include <string>

#include "camera/PanZoomLayer.h"
#include "ui_fixture.h"

class TutorialTest : public UiTest {
protected:
    static engine::EventDispatcher& input() { return engine::Director::instance().eventDispatcher(); }
    static void frame() { engine::Director::instance().mainLoop(1.0f / 60.0f); }

    // Where a world point is on the screen, through the camera.
    engine::Vec2 screenOf(b2Vec2 w) const {
        const float k = GameManager::MyApplication()->pixelsPerMeter;
        return game->panZoomLayer->convertToWorldSpace({w.x * k, w.y * k});
    }
    void tap(engine::Vec2 at) {
        input().touchBegan(1, at);
        frame();
        input().touchEnded(1);
        frame();
    }
    // One finger from a screen point to another, in small moves.
    void dragScreen(engine::Vec2 from, engine::Vec2 to) {
        input().touchBegan(1, from);
        frame();
        for (int i = 1; i <= 6; ++i) {
            input().touchMoved(1, from + (to - from) * (i / 6.0f));
            frame();
        }
        input().touchEnded(1);
        frame();
    }
    void drag(b2Vec2 from, b2Vec2 to) { dragScreen(screenOf(from), screenOf(to)); }
    // A touch on a button's visible part; the play button only shows its
    // upper-left quarter at the screen corner.
    void press(engine::Node* button, engine::Vec2 inward = {0, 0}) {
        tap(button->getParent()->convertToWorldSpace(button->getPosition()) + inward);
    }
    // Runs the run until it is won or lost, at most `seconds`.
    void runToItsEnd(double seconds = 30.0) {
        for (int i = 0; i < seconds * 60 && game->sceneMode == 0; ++i) frame();
    }

    engine::Label* label(int tag) const { return dynamic_cast<engine::Label*>(game->hudLayer->getChildByTag(tag)); }
    std::string topText() const { return label(1041) ? label(1041)->getString() : "(none)"; }
    std::string bottomText() const { return label(1042) ? label(1042)->getString() : "(none)"; }
    bool topShown() const { return label(1041) && label(1041)->isVisible(); }
    bool bottomShown() const { return label(1042) && label(1042)->isVisible(); }
    engine::Node* hand() const { return game->hudLayer->getChildByTag(1043); }
    engine::Node* arrow() const { return game->hudLayer->getChildByTag(1044); }
    bool stripsShown() const {
        return game->buyInstrOverlay && game->buyInstrOverlay->isVisible() && game->tutorialBottomStrip &&
               game->tutorialBottomStrip->isVisible();
    }
    int playerBeams() const { return game->beamsUsed; }

    GameScene* game = nullptr;
};
