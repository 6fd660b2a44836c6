/*
 * Feeds touches, pointer moves and key releases straight into the director's event dispatcher and
 * checks who hears them and in what order. Listeners made by listen() write one line per callback
 * into a log, which the tests compare with what they expect. Events reach the listeners within the
 * call that reports them, so a frame is run just where a removed node has to be destroyed.
 */
#include <gtest/gtest.h>

#include "engine/menu.h"
#include "engine_fixture.h"
#include "test_atlas.h"

using namespace engine;

class InputTest : public EngineTest {
protected:
    EventDispatcher& events() { return director().eventDispatcher(); }
    // Adds a listener that logs as name.what:count, for instance tutorial.began:2 for two touches
    // in one callback. The dispatcher takes ownership, and the log is held by reference, so it has
    // to outlive the events sent.
    TouchListener* listen(int priority, const std::string& name, std::vector<std::string>& log,
                          Node* owner = nullptr) {
        auto l = std::make_unique<TouchListener>();
        l->priority = priority;
        l->owner = owner;
        // The name is copied into the callbacks because they run after listen() has returned; what
        // points at a literal and needs no copy.
        auto note = [&log, name](const char* what) {
            return [&log, name, what](const Touches& t) {
                log.push_back(name + "." + what + ":" + std::to_string(t.size()));
            };
        };
        l->onTouchesBegan = note("began");
        l->onTouchesMoved = note("moved");
        l->onTouchesEnded = note("ended");
        return events().addTouchListener(std::move(l));
    }
};

TEST_F(InputTest, LowerPriorityHearsFirstAndAllTouchesArriveTogether) {
    runScene();
    std::vector<std::string> log;
    // Added in the opposite order to the one expected, so it is the priority that decides and not
    // the order of adding.
    listen(0, "scene", log);
    listen(-10, "tutorial", log);
    events().touchesBegan({{1, {10, 10}}, {2, {20, 20}}});
    events().touchesMoved({{1, {11, 10}}, {2, {21, 20}}});
    events().touchesEnded({1, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"tutorial.began:2", "scene.began:2", "tutorial.moved:2",
                                             "scene.moved:2", "tutorial.ended:2", "scene.ended:2"}));
    EXPECT_EQ(events().activeTouchCount(), 0u);
}

TEST_F(InputTest, TouchKeepsPreviousLocation) {
    runScene();
    Vec2 prev, now;
    auto l = std::make_unique<TouchListener>();
    l->onTouchesMoved = [&](const Touches& t) {
        prev = t[0]->getPreviousLocation();
        now = t[0]->getLocation();
    };
    events().addTouchListener(std::move(l));
    events().touchBegan(7, {1, 1});
    events().touchMoved(7, {4, 5});
    // After this second move the previous place is (4, 5), the move before, not (1, 1) where the
    // touch began.
    events().touchMoved(7, {6, 9});
    EXPECT_EQ(prev, Vec2(4, 5));
    EXPECT_EQ(now, Vec2(6, 9));
}

TEST_F(InputTest, ListenerOfAHiddenOrRemovedNodeHearsNothing) {
    Scene* scene = runScene();
    Node* owner = Node::create();
    scene->addChild(owner);
    std::vector<std::string> log;
    listen(0, "owned", log, owner);
    owner->setVisible(false);
    events().touchBegan(1, {0, 0});
    events().touchEnded(1);
    EXPECT_TRUE(log.empty());
    // Visible again first, so the silence that follows comes from the removal.
    owner->setVisible(true);
    owner->removeFromParent();
    frames(1);  // destroyed: its listener goes with it
    events().touchBegan(2, {0, 0});
    events().touchEnded(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, MenuButtonsClaimTheirTouchesBeforeTheScene) {
    test_atlas::install();
    Scene* scene = runScene();
    std::vector<std::string> log;
    listen(-10, "tutorial", log);
    listen(0, "scene", log);
    int pressed = 0;
    Node* sender = nullptr;
    auto* button = MenuItemImage::create("button.png", "button.png", [&](Node* s) {
        ++pressed;
        sender = s;
    });
    // The button reaches from 84 to 116 on both axes, so a touch at (105, 95) is inside and one at
    // (300, 300) is not.
    button->setPosition(100, 100);  // 32x32, centred
    Menu* menu = Menu::create({button});
    scene->addChild(menu);

    // On the button: the menu takes it, nobody else hears it.
    events().touchBegan(1, {105, 95});
    events().touchMoved(1, {106, 96});
    events().touchEnded(1);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(sender, button);
    EXPECT_TRUE(log.empty());

    // Off the button: everybody else hears it.
    events().touchBegan(2, {300, 300});
    events().touchEnded(2);
    EXPECT_EQ(log, (std::vector<std::string>{"tutorial.began:1", "scene.began:1", "tutorial.ended:1",
                                             "scene.ended:1"}));
    EXPECT_EQ(pressed, 1);

    // Released away from the button: no press. Disabled: not claimed.
    log.clear();
    // The menu keeps a touch it has claimed: the end at (400, 400) is no press, yet the other
    // listeners hear nothing of it.
    events().touchBegan(3, {100, 100});
    events().touchMoved(3, {400, 400});
    events().touchEnded(3);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(log.empty());
    button->setEnabled(false);
    events().touchBegan(4, {100, 100});
    events().touchEnded(4);
    EXPECT_EQ(pressed, 1);
    // Began and ended for each of the two listeners, as the disabled button lets the touch
    // through.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(InputTest, AButtonShrinksAndDarkensUnderAFingerAndGrowsUnderAPointer) {
    test_atlas::install();
    Scene* scene = runScene();
    auto* button = MenuItemImage::create("button.png", "button.png", [](Node*) {});
    button->setPosition(100, 100);  // 32x32, centred
    scene->addChild(Menu::create({button}));
    Sprite* picture = button->getNormalImage();
    // Read afresh at each comparison, so it shows the picture as it is after the event just sent.
    auto state = [&] { return std::make_pair(picture->getScale(), picture->getShade()); };
    using S = std::pair<float, float>;
    const S rest{1.0f, 1.0f}, held{MenuItemImage::kPressedScale, MenuItemImage::kPressedShade},
        hovered{MenuItemImage::kHoveredScale, 1.0f};

    events().pointerMoved({104, 96});
    EXPECT_EQ(state(), hovered) << "a pointer over it";
    events().pointerMoved({300, 300});
    EXPECT_EQ(state(), rest) << "the pointer left";
    events().touchBegan(1, {100, 100});
    EXPECT_EQ(state(), held) << "a finger on it";
    // The picture scales about its middle, so the button stays where it is.
    EXPECT_EQ(picture->convertToWorldSpace({16, 16}), Vec2(100, 100));
    events().touchMoved(1, {300, 300});
    EXPECT_EQ(state(), rest) << "the finger slid off";
    // The touch still belongs to the button after sliding off, so coming back presses it again.
    events().touchMoved(1, {101, 101});
    EXPECT_EQ(state(), held);
    events().touchEnded(1);
    EXPECT_EQ(state(), rest);
    // A button that cannot act answers neither.
    button->setEnabled(false);
    events().pointerMoved({104, 96});
    events().touchBegan(2, {100, 100});
    EXPECT_EQ(state(), rest);
    events().touchEnded(2);
}

TEST_F(InputTest, KeyReleaseReachesRunningOwners) {
    Scene* scene = runScene();
    std::vector<KeyCode> got;
    auto l = std::make_unique<KeyListener>();
    // The owner is the running scene, and both releases are expected straight away without a
    // frame; the flag on the second does not keep it from being delivered.
    l->owner = scene;
    l->onKeyReleased = [&](const KeyEvent& e) { got.push_back(e.code); };
    events().addKeyListener(std::move(l));
    events().keyReleased({KeyCode::Back});
    events().keyReleased({KeyCode::Z, true});
    EXPECT_EQ(got, (std::vector<KeyCode>{KeyCode::Back, KeyCode::Z}));
}
