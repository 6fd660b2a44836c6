/*
 * Provides picture buttons and the menu node that drives them through one touch listener. A press
 * claims the touch and fixes tracked_, sliding off and back only changes the look, and letting go
 * over the same item runs its callback. Each item's enabled, selected and hovered flags feed
 * showState, which works out its look afresh. The listener lives from onEnter to onExit.
 */
#include "engine/menu.h"

#include "engine/director.h"

namespace engine {

namespace {
Sprite* pictureFor(const std::string& name) {
    if (name.empty()) return nullptr;
    // A name the frame cache does not know is passed on to Sprite::create.
    if (SpriteFrameCache::instance().getSpriteFrame(name)) return Sprite::createWithSpriteFrameName(name);
    return Sprite::create(name);
}
} // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                     Callback callback) {
    return create(normal, pressed, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    try {
        item->normal_ = pictureFor(normal);
        if (!item->normal_) throw MissingAsset("a button needs a picture");
        item->pressed_ = pictureFor(pressed);
        item->disabled_ = pictureFor(disabled);
    } catch (...) {
        // The pictures are not children yet, so deleting the item would not free them. Those not
        // reached are still null, which delete ignores.
        delete item->normal_;
        delete item->pressed_;
        delete item;
        throw;
    }
    item->callback_ = std::move(callback);
    // The normal picture alone sets the touch area; the others are centred on it whatever their
    // size.
    item->setContentSize(item->normal_->getContentSize());
    const Size size = item->getContentSize();
    for (Sprite* s : {item->normal_, item->pressed_, item->disabled_}) {
        if (!s) continue;
        // Centred, so a held or hovered picture scales about its middle.
        s->setAnchorPoint({0.5f, 0.5f});
        s->setPosition(size.width / 2, size.height / 2);
        item->addChild(s);
    }
    item->showState();
    return item;
}

void MenuItemImage::showState() {
    // Starting from the normal picture means an item without a pressed or disabled one simply
    // keeps showing it.
    normal_->setVisible(true);
    if (pressed_) pressed_->setVisible(false);
    if (disabled_) disabled_->setVisible(false);
    if (!enabled_ && disabled_) {
        normal_->setVisible(false);
        disabled_->setVisible(true);
    } else if (selected_ && pressed_) {
        normal_->setVisible(false);
        pressed_->setVisible(true);
    }
    const bool live = enabled_;
    // Pressed wins over hovered, and a disabled item stays at plain size. Only the pictures are
    // scaled, not the item, so its touch area does not change under the pointer.
    const float scale = live && selected_ ? kPressedScale : (live && hovered_ ? kHoveredScale : 1.0f);
    const float shade = live && selected_ ? kPressedShade : 1.0f;
    for (Sprite* s : {normal_, pressed_, disabled_}) {
        if (!s) continue;
        s->setScale(scale);
        s->setShade(shade);
    }
}

void MenuItemImage::setHovered(bool on) {
    if (hovered_ == on) return;
    hovered_ = on;
    showState();
}

void MenuItemImage::setEnabled(bool e) {
    enabled_ = e;
    // Drops the pressed look but keeps hovered_, so the hover scale returns when the item is
    // enabled again.
    if (!e) selected_ = false;
    showState();
}

void MenuItemImage::selected() {
    selected_ = true;
    showState();
}

void MenuItemImage::unselected() {
    selected_ = false;
    showState();
}

void MenuItemImage::activate() {
    if (enabled_ && callback_) callback_(this);
}

Menu::Menu() {
    setAnchorPoint({0, 0});
    setContentSize(Director::instance().getVisibleSize());
}

Menu* Menu::create(const std::vector<MenuItemImage*>& items) {
    auto* m = new Menu();
    for (MenuItemImage* i : items) m->addChild(i);
    return m;
}

MenuItemImage* Menu::itemAt(const Vec2& screenPoint) const {
    // Sorted by z-order and then by arrival, so the last child is the one drawn on top.
    const auto& kids = getChildren();
    // Topmost first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space takes its position, scale and rotation into account;
        // points on the edge count as inside.
        const Vec2 p = item->convertToNodeSpace(screenPoint);
        const Size s = item->getContentSize();
        if (p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height) return item;
    }
    return nullptr;
}

void Menu::onEnter() {
    Node::onEnter();
    auto l = std::make_unique<TouchListener>();
    l->priority = kTouchPriority;
    l->owner = this;
    l->onTouchBegan = [this](Touch* t) {
        // One touch is tracked at a time, so a second finger is left unclaimed for other
        // listeners.
        if (!enabled_ || tracked_ || t->viewOnly) return false;
        tracked_ = itemAt(t->location);
        if (!tracked_) return false;
        // Keeps the item alive if it is removed from the menu during the press; finish or onExit
        // gives this back.
        tracked_->retain();
        tracked_->selected();
        return true;
    };
    l->onTouchMoved = [this](Touch* t) {
        if (!tracked_) return;
        MenuItemImage* now = itemAt(t->location);
        if (now == tracked_) tracked_->selected();
        else tracked_->unselected();
    };
    auto finish = [this](Touch* t, bool fire) {
        MenuItemImage* item = tracked_;
        // Cleared before the callback runs, because the callback may take the menu off screen and
        // onExit would then release the item a second time.
        tracked_ = nullptr;
        if (!item) return;
        item->unselected();
        // The item may have been removed, hidden, disabled or covered since the press, and in each
        // case it must not fire.
        const bool onIt = fire && item->getParent() == this && itemAt(t->location) == item;
        if (onIt) item->activate();
        // Comes last, since the callback may have removed the item.
        item->release();
    };
    l->onPointerMoved = [this](Vec2 p) {
        // A disabled menu yields null here, which takes the hover off every item.
        MenuItemImage* under = enabled_ ? itemAt(p) : nullptr;
        for (Node* n : getChildren())
            if (auto* item = dynamic_cast<MenuItemImage*>(n)) item->setHovered(item == under);
    };
    l->onTouchEnded = [finish](Touch* t) { finish(t, true); };
    l->onTouchCancelled = [finish](Touch* t) { finish(t, false); };
    listener_ = Director::instance().eventDispatcher().addTouchListener(std::move(l));
}

void Menu::onExit() {
    if (listener_) Director::instance().eventDispatcher().removeTouchListener(listener_);
    listener_ = nullptr;
    // With the listener gone, finish will not run for a press still under way, so its retain is
    // given back here without firing.
    if (tracked_) {
        tracked_->unselected();
        tracked_->release();
        tracked_ = nullptr;
    }
    Node::onExit();
}

} // namespace engine
