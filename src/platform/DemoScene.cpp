/*
 * Builds a small interactive scene from drawn shapes and, where the assets are present, pictures.
 * The landscape, truss and spinner hang under world_, while the texts, panel, gauge and reset
 * button belong to the scene itself, so panning and zooming move only the first group. Input
 * arrives through listeners that live from onEnter to onExit and leads to panBy, zoomAbout and the
 * status line. down_ holds the last known place of each finger, and its size tells a pan from a
 * pinch.
 */
#include "platform/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/application.h"
#include "floatmath/floatmath.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/menu.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

using namespace engine;

namespace {

const Color3B kTextColor(124, 171, 216);
const Color4B kTextShadow(50, 50, 50, 255);

Label* makeLabel(const std::string& text, float size) {
    Label* label = Label::create(text, "aero.ttf", size);
    label->setTextColor(kTextColor);
    label->enableShadow(kTextShadow, Vec2(2, -2));
    return label;
}

// A sheet frame when the sheet has it, else null: the demo draws shapes instead.
Sprite* frameOrNull(const std::string& name) {
    // The lookup handles a frame the sheet does not list; the catch handles one that is listed but
    // whose sprite cannot be made.
    if (!SpriteFrameCache::instance().getSpriteFrame(name)) return nullptr;
    try {
        return Sprite::createWithSpriteFrameName(name);
    } catch (const MissingAsset&) {
        return nullptr;
    }
}

void addBeam(DrawNode* node, Vec2 a, Vec2 b, float width, const Color4F& fill) {
    Vec2 d = b - a;
    float len = d.length();
    if (len <= 0.0f) return;
    // `n` is the beam's normal at half its width. From (0, 0) to (10, 0) with width 8 it is (0,
    // 4), giving corners at y = 4 and y = -4. The length test above keeps the division from
    // dividing by zero.
    Vec2 n(-d.y / len * width * 0.5f, d.x / len * width * 0.5f);
    node->drawPolygon({a + n, b + n, b - n, a - n}, fill, 1.0f, Color4F(0.2f, 0.12f, 0.05f, 1.0f));
}

} // namespace

DemoScene* DemoScene::create() {
    auto* scene = new DemoScene();
    scene->build();
    return scene;
}

DemoScene::DemoScene() = default;

void DemoScene::build() {
    Size size = Director::instance().getVisibleSize();
    addChild(LayerColor::create(Color4B(70, 110, 160, 255)), -10);

    // Must come before the frameOrNull calls below, which look their names up among the loaded
    // frames.
    SpriteFrameCache::instance().addSpriteFramesWithFile("ss.plist");

    world_ = Node::create();
    // zoomAbout assumes that a local point lands at position + local * scale, which needs the
    // scaling to be about the lower left corner.
    world_->setAnchorPoint(Vec2(0, 0));
    world_->setContentSize(size);
    addChild(world_, 0);

    if (TextureCache::instance().get("background.jpg")) {
        Sprite* bg = Sprite::create("background.jpg");
        bg->setAnchorPoint(Vec2(0, 0));
        bg->setScaleX(size.width / bg->getContentSize().width);
        bg->setScaleY(size.height / bg->getContentSize().height);
        world_->addChild(bg, -1);
    }

    // Two cliffs and a truss across the gap.
    DrawNode* land = DrawNode::create();
    Color4F earth(0.36f, 0.27f, 0.16f, 1.0f), grass(0.3f, 0.55f, 0.22f, 1.0f);
    land->drawPolygon({{0, 0}, {330, 0}, {330, 200}, {0, 200}}, earth, 3.0f, grass);
    land->drawPolygon({{694, 0}, {1024, 0}, {1024, 200}, {694, 200}}, earth, 3.0f, grass);
    world_->addChild(land, 1);

    DrawNode* truss = DrawNode::create();
    Color4F wood(0.76f, 0.56f, 0.32f, 1.0f);
    std::vector<Vec2> deck, top;
    // The gap runs from 330 to 694, so six bays of about 60.67 each need seven deck points. The
    // six top points sit half a bay in, the first at about 360.33, and are joined by five beams.
    for (int i = 0; i <= 6; ++i) deck.emplace_back(330.0f + 364.0f / 6.0f * float(i), 200.0f);
    for (int i = 0; i < 6; ++i) top.emplace_back(330.0f + 364.0f / 6.0f * (float(i) + 0.5f), 262.0f);
    for (int i = 0; i < 6; ++i) {
        addBeam(truss, deck[i], deck[i + 1], 8.0f, wood);
        addBeam(truss, deck[i], top[i], 6.0f, wood);
        addBeam(truss, top[i], deck[i + 1], 6.0f, wood);
        if (i < 5) addBeam(truss, top[i], top[i + 1], 6.0f, wood);
    }
    world_->addChild(truss, 2);

    for (Vec2 p : {deck.front(), deck.back()}) {
        if (Sprite* pin = frameOrNull("anchorpt.png")) {
            pin->setPosition(p);
            world_->addChild(pin, 3);
        }
    }

    spinner_ = frameOrNull("star.png");
    if (!spinner_) {
        DrawNode* star = DrawNode::create();
        std::vector<Vec2> points;
        for (int i = 0; i < 10; ++i) {
            float r = (i % 2 == 0) ? 40.0f : 17.0f;
            float a = float(i) * 3.14159265f / 5.0f;
            // Sine for x and cosine for y put point 0 straight up at (0, 40); the points then go
            // round in steps of 36 degrees, alternating between tip and notch.
            points.emplace_back(r * floatmath::sin(a), r * floatmath::cos(a));
        }
        // Convex pieces: a fan of triangles from the centre.
        for (int i = 0; i < 10; ++i) {
            // The modulo closes the star: the last triangle uses points 9 and 0.
            star->drawPolygon({{0, 0}, points[i], points[(i + 1) % 10]}, Color4F(1.0f, 0.84f, 0.2f, 1.0f), 0.0f,
                              Color4F(0, 0, 0, 0));
        }
        spinner_ = star;
    }
    spinner_->setPosition(Vec2(512, 400));
    spinner_->setScale(1.5f);
    world_->addChild(spinner_, 4);

    // A translucent panel behind the help text.
    auto* panel = LayerColor::create(Color4B(0, 0, 0, 110), size.width, 70);
    panel->setPosition(Vec2(0, size.height - 70));
    addChild(panel, 10);

    Label* title = makeLabel("Spanwright engine demo", 26);
    title->setAnchorPoint(Vec2(0, 1));
    title->setPosition(Vec2(16, size.height - 8));
    addChild(title, 11);
    Label* help = makeLabel("drag: pan   wheel / two fingers: zoom   arrows: pan   space: spin   "
                            "enter: slide   R: reset   esc: quit",
                            16);
    help->setAnchorPoint(Vec2(0, 1));
    help->setPosition(Vec2(16, size.height - 42));
    addChild(help, 11);

    status_ = makeLabel("ready", 20);
    status_->setAnchorPoint(Vec2(1, 0));
    status_->setPosition(Vec2(size.width - 16, 12));
    addChild(status_, 11);

    if (Sprite* gauge = frameOrNull("fuelbg.png")) {
        ProgressTimer* fuel = ProgressTimer::create(gauge);
        fuel->setScale(0.4f);
        fuel->setPosition(Vec2(size.width - 60, size.height - 220));
        fuel->setPercentage(100.0f);
        addChild(fuel, 11);
        fuel->schedule([fuel](float dt) {
            // Drains 25 points a second, so a full gauge lasts about four seconds and then jumps
            // back to 100.
            float p = fuel->getPercentage() - dt * 25.0f;
            fuel->setPercentage(p < 0.0f ? 100.0f : p);
        }, "drain");
    }

    if (SpriteFrameCache::instance().getSpriteFrame("btnundo.png")) {
        MenuItemImage* reset = MenuItemImage::create("btnundo.png", "btnundo.png", [this](Node*) {
            world_->setScale(1.0f);
            world_->setPosition(Vec2(0, 0));
            show("view reset");
        });
        reset->setPosition(Vec2(size.width - 60, size.height - 130));
        addChild(Menu::create({reset}), 12);
    }
}

void DemoScene::onEnter() {
    Scene::onEnter();
    auto touch = std::make_unique<TouchListener>();
    touch->owner = this;
    touch->onTouchesBegan = [this](const Touches& t) { onTouchesBegan(t); };
    touch->onTouchesMoved = [this](const Touches& t) { onTouchesMoved(t); };
    touch->onTouchesEnded = [this](const Touches& t) { onTouchesEnded(t); };
    // A cancelled finger is dropped like a lifted one. If it stayed in down_, the next
    // single-finger drag would be taken for a pinch.
    touch->onTouchesCancelled = [this](const Touches& t) { onTouchesEnded(t); };
    touchListener_ = Director::instance().eventDispatcher().addTouchListener(std::move(touch));
    auto key = std::make_unique<KeyListener>();
    key->owner = this;
    // Keys act on release, so each release of an arrow key pans by one step of 20.
    key->onKeyReleased = [this](const KeyEvent& k) { onKey(k); };
    keyListener_ = Director::instance().eventDispatcher().addKeyListener(std::move(key));
    scheduleUpdate();
    AudioEngine::current().playBackgroundMusic("ambler.mp3", true);
}

// The listeners' callbacks capture `this`, so they are removed before the scene goes. Clearing the
// pointers keeps a later call from removing them twice.
void DemoScene::onExit() {
    EventDispatcher& events = Director::instance().eventDispatcher();
    if (touchListener_) events.removeTouchListener(touchListener_);
    if (keyListener_) events.removeKeyListener(keyListener_);
    touchListener_ = nullptr;
    keyListener_ = nullptr;
    Scene::onExit();
}

void DemoScene::update(float dt) {
    // A quarter turn a second, independent of the frame rate; the remainder keeps the angle below
    // 360.
    if (spinning_ && spinner_) spinner_->setRotation(std::fmod(spinner_->getRotation() + 90.0f * dt, 360.0f));
}

void DemoScene::show(const std::string& status) { status_->setString(status); }

void DemoScene::onTouchesBegan(const Touches& touches) {
    for (Touch* t : touches) down_[t->id] = t->getLocation();
    // Needs at least one touch in the list, as front() on an empty one is undefined.
    Touch* first = touches.front();
    char text[96];
    std::snprintf(text, sizeof text, "touch %d at (%.0f, %.0f)", first->id, first->getLocation().x,
                  first->getLocation().y);
    show(text);
    AudioEngine::current().playEffect("menuclick.mp3");
}

void DemoScene::onTouchesMoved(const Touches& touches) {
    if (down_.size() == 1 && touches.size() == 1) {
        Touch* t = touches.front();
        down_[t->id] = t->getLocation();
        panBy(t->getDelta());
        return;
    }
    if (down_.size() < 2) return;
    // Zoom by how far the first two fingers moved apart, about their midpoint.
    auto a = down_.begin();
    auto b = std::next(a);
    // Has to be measured before the loop overwrites the stored places. The loop only assigns to
    // entries already there, so both iterators stay valid.
    float before = a->second.distance(b->second);
    for (Touch* t : touches) {
        auto it = down_.find(t->id);
        if (it != down_.end()) it->second = t->getLocation();
    }
    float after = a->second.distance(b->second);
    // Fingers going from 100 to 150 apart zoom by 1.5. The zero tests avoid a division by zero and
    // a zoom factor of zero.
    if (before > 0.0f && after > 0.0f) zoomAbout((a->second + b->second) * 0.5f, after / before);
}

void DemoScene::onTouchesEnded(const Touches& touches) {
    for (Touch* t : touches) down_.erase(t->id);
}

void DemoScene::panBy(Vec2 delta) {
    // The position is in the parent's space, so the finger's movement is added as it is, whatever
    // the zoom.
    world_->setPosition(world_->getPosition() + delta);
    char text[64];
    std::snprintf(text, sizeof text, "view at (%.0f, %.0f)", world_->getPositionX(), world_->getPositionY());
    show(text);
}

void DemoScene::zoomAbout(Vec2 centre, float factor) {
    float old = world_->getScale();
    float scale = std::clamp(old * factor, kMinZoom, kMaxZoom);
    // Keep the world point under the centre where it is.
    Vec2 local = (centre - world_->getPosition()) / old;
    world_->setScale(scale);
    // With the centre at x = 500, the world at 100 and the scale going from 1 to 2, local is 400
    // and the new position is 500 - 800 = -300, so the point is drawn at 500 again. Using the
    // clamped scale rather than the factor keeps the view still once a zoom limit is reached.
    world_->setPosition(centre - local * scale);
    char text[64];
    std::snprintf(text, sizeof text, "zoom %.2f", scale);
    show(text);
}

void DemoScene::onKey(const KeyEvent& key) {
    switch (key.code) {
        case KeyCode::Back:
            // Without an application or a view there is nothing to ask, and the key has no effect.
            if (Application* app = Application::instance(); app && app->getView()) {
                app->getView()->requestQuit();
            }
            break;
        case KeyCode::Space:
            spinning_ = !spinning_;
            show(spinning_ ? "spinning" : "stopped");
            break;
        case KeyCode::Left: panBy(Vec2(-20, 0)); break;
        case KeyCode::Right: panBy(Vec2(20, 0)); break;
        case KeyCode::Up: panBy(Vec2(0, 20)); break;
        case KeyCode::Down: panBy(Vec2(0, -20)); break;
        case KeyCode::R:
            world_->setScale(1.0f);
            world_->setPosition(Vec2(0, 0));
            show("view reset");
            break;
        case KeyCode::Enter:
            // The replacement is built from scratch, so the current pan, zoom and spin are not
            // carried over.
            Director::instance().replaceScene(DemoScene::create(), 0.5f, SlideFrom::Right);
            break;
        default:
            break;
    }
}
