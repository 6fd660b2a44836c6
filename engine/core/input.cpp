/*
 * Passes touches, pointer moves and key events to registered listeners and remembers which
 * listener claimed each active touch. Touch listeners run in ascending priority, ties in the order
 * they were added, and a claimed touch goes to its claimer alone. Callbacks may add or remove
 * listeners, because dispatch walks a copied list and dispatching_ counts nested dispatches, so
 * purge destroys removed listeners only after the outermost one. While paused_ is set nothing is
 * delivered, though ended and cancelled touches are still forgotten.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

// The dispatcher owns the listener; the returned pointer is the handle for removing it and is good
// only until then. One added during a dispatch is not in the list being walked, so it first hears
// the next event.
TouchListener* EventDispatcher::addTouchListener(std::unique_ptr<TouchListener> listener) {
    TouchListener* raw = listener.get();
    touchListeners_.push_back(std::move(listener));
    return raw;
}

KeyListener* EventDispatcher::addKeyListener(std::unique_ptr<KeyListener> listener) {
    KeyListener* raw = listener.get();
    keyListeners_.push_back(std::move(listener));
    return raw;
}

// Removal while dispatching only disables; the entry goes after dispatch.
void EventDispatcher::removeTouchListener(TouchListener* listener) {
    // The touch itself goes on: without a claimer, its later phases are offered to the remaining
    // listeners, and no pointer to the removed one stays behind.
    for (auto& a : touches_)
        if (a->claimedBy == listener) a->claimedBy = nullptr;
    for (auto& l : touchListeners_)
        if (l.get() == listener) {
            // Takes effect at once, even for a listener whose turn in the running dispatch is
            // still to come.
            l->enabled = false;
            removed_.push_back(listener);
        }
    purge();
}

void EventDispatcher::removeKeyListener(KeyListener* listener) {
    for (auto& l : keyListeners_)
        if (l.get() == listener) {
            l->enabled = false;
            removed_.push_back(listener);
        }
    purge();
}

void EventDispatcher::removeListenersOf(const Node* owner) {
    if (!owner) return;
    // Gathered first, because each removal may purge and so erase from the vector being walked.
    std::vector<TouchListener*> t;
    for (auto& l : touchListeners_)
        if (l->owner == owner) t.push_back(l.get());
    for (TouchListener* l : t) removeTouchListener(l);
    std::vector<KeyListener*> k;
    for (auto& l : keyListeners_)
        if (l->owner == owner) k.push_back(l.get());
    for (KeyListener* l : k) removeKeyListener(l);
}

void EventDispatcher::removeAll() {
    std::vector<TouchListener*> t;
    for (auto& l : touchListeners_) t.push_back(l.get());
    for (TouchListener* l : t) removeTouchListener(l);
    std::vector<KeyListener*> k;
    for (auto& l : keyListeners_) k.push_back(l.get());
    for (KeyListener* l : k) removeKeyListener(l);
    // During a dispatch, deliver still holds raw pointers to these touches, so they stay until
    // they end or are cancelled.
    if (!dispatching_) touches_.clear();
}

void EventDispatcher::purge() {
    if (dispatching_ || removed_.empty()) return;
    // Compares addresses only, which lets one removed_ list serve both touch and key listeners.
    auto gone = [this](const void* p) {
        return std::find(removed_.begin(), removed_.end(), p) != removed_.end();
    };
    std::erase_if(touchListeners_, [&](const auto& l) { return gone(l.get()); });
    std::erase_if(keyListeners_, [&](const auto& l) { return gone(l.get()); });
    removed_.clear();
}

// An owned listener counts only while its owner is running and visible along with all its
// ancestors; one without an owner depends on enabled alone. Dispatch asks repeatedly, because a
// callback can change the answer.
bool EventDispatcher::isLive(const TouchListener* l) const {
    if (!l->enabled) return false;
    if (l->owner && (!l->owner->isRunning() || !l->owner->isVisibleInTree())) return false;
    return true;
}

std::vector<TouchListener*> EventDispatcher::orderedTouchListeners() const {
    std::vector<TouchListener*> v;
    for (const auto& l : touchListeners_) v.push_back(l.get());
    std::stable_sort(v.begin(), v.end(),
                     [](const TouchListener* a, const TouchListener* b) { return a->priority < b->priority; });
    return v;
}

EventDispatcher::ActiveTouch* EventDispatcher::find(int id) {
    for (auto& a : touches_)
        if (a->touch->id == id) return a.get();
    return nullptr;
}

void EventDispatcher::deliver(Phase phase, const std::vector<ActiveTouch*>& changed) {
    ++dispatching_;
    // Holds the touches still on offer and shrinks as they are claimed, while the caller needs its
    // own list whole to erase ended touches.
    std::vector<ActiveTouch*> open(changed);
    for (TouchListener* l : orderedTouchListeners()) {
        if (open.empty()) break;
        // A skipped claimer keeps its claim, so its touches are not offered to the others either.
        if (!isLive(l)) continue;
        // Claimed touches go to their claimer only.
        Touches mine, unclaimed;
        std::vector<ActiveTouch*> rest;
        // A touch claimed by another listener lands in neither list, but stays in open until its
        // claimer's turn.
        for (ActiveTouch* a : open) {
            if (a->claimedBy == l) {
                mine.push_back(a->touch.get());
            } else if (a->claimedBy == nullptr) {
                rest.push_back(a);
            }
        }
        for (Touch* t : mine) {
            if (phase == Phase::Moved && l->onTouchMoved) l->onTouchMoved(t);
            if (phase == Phase::Ended && l->onTouchEnded) l->onTouchEnded(t);
            if (phase == Phase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(t);
        }
        if (phase == Phase::Began && l->onTouchBegan) {
            std::vector<ActiveTouch*> stillOpen;
            for (ActiveTouch* a : rest) {
                // Returning true claims the touch. If two touches begin and the listener takes
                // only the first, the second stays in rest and reaches it again through
                // onTouchesBegan, then goes on to later listeners.
                if (isLive(l) && l->onTouchBegan(a->touch.get())) {
                    a->claimedBy = l;
                } else {
                    stillOpen.push_back(a);
                }
            }
            rest.swap(stillOpen);
        }
        for (ActiveTouch* a : rest) unclaimed.push_back(a->touch.get());
        // Asked again because the single-touch callbacks above may have disabled the listener or
        // hidden its owner.
        if (!unclaimed.empty() && isLive(l)) {
            if (phase == Phase::Began && l->onTouchesBegan) l->onTouchesBegan(unclaimed);
            if (phase == Phase::Moved && l->onTouchesMoved) l->onTouchesMoved(unclaimed);
            if (phase == Phase::Ended && l->onTouchesEnded) l->onTouchesEnded(unclaimed);
            // A listener without a cancel handler is told that the touches ended, so it does not
            // go on waiting for them.
            if (phase == Phase::Cancelled) {
                if (l->onTouchesCancelled) l->onTouchesCancelled(unclaimed);
                else if (l->onTouchesEnded) l->onTouchesEnded(unclaimed);
            }
        }
        // Whatever a listener claimed no longer reaches the ones after it.
        std::erase_if(open, [l](ActiveTouch* a) { return a->claimedBy == l; });
    }
    --dispatching_;
    purge();
}

void EventDispatcher::touchesBegan(const std::vector<std::pair<int, Vec2>>& touches, bool viewOnly) {
    // Touches that start during a pause are not recorded, so their later moves and ends find
    // nothing and are ignored.
    if (paused_) return;
    std::vector<ActiveTouch*> changed;
    for (const auto& [id, p] : touches) {
        if (find(id)) continue;  // a touch begins once
        auto a = std::make_unique<ActiveTouch>();
        a->touch = std::make_unique<Touch>();
        a->touch->id = id;
        a->touch->viewOnly = viewOnly;
        // All three start equal, so the first move is measured from where the touch began.
        a->touch->location = a->touch->previousLocation = a->touch->startLocation = p;
        changed.push_back(a.get());
        touches_.push_back(std::move(a));
    }
    if (!changed.empty()) deliver(Phase::Began, changed);
}

void EventDispatcher::touchesMoved(const std::vector<std::pair<int, Vec2>>& touches) {
    if (paused_) return;
    std::vector<ActiveTouch*> changed;
    for (const auto& [id, p] : touches) {
        ActiveTouch* a = find(id);
        // An unknown id is skipped, such as a touch that began while paused.
        if (!a) continue;
        a->touch->previousLocation = a->touch->location;
        a->touch->location = p;
        changed.push_back(a);
    }
    if (!changed.empty()) deliver(Phase::Moved, changed);
}

void EventDispatcher::touchesEnded(const std::vector<int>& ids) {
    std::vector<ActiveTouch*> changed;
    for (int id : ids)
        if (ActiveTouch* a = find(id)) changed.push_back(a);
    if (changed.empty()) return;
    if (!paused_) deliver(Phase::Ended, changed);
    // Erased only after delivery, since listeners were handed pointers into these entries. They
    // must not keep a Touch beyond this point; the id is then free to begin again.
    std::erase_if(touches_, [&](const auto& a) {
        return std::find(changed.begin(), changed.end(), a.get()) != changed.end();
    });
}

void EventDispatcher::touchesCancelled(const std::vector<int>& ids) {
    std::vector<ActiveTouch*> changed;
    for (int id : ids)
        if (ActiveTouch* a = find(id)) changed.push_back(a);
    if (changed.empty()) return;
    if (!paused_) deliver(Phase::Cancelled, changed);
    std::erase_if(touches_, [&](const auto& a) {
        return std::find(changed.begin(), changed.end(), a.get()) != changed.end();
    });
}

// Keys cannot be claimed: every enabled listener hears them in the order of adding. Unlike
// touches, the owner has to be running but need not be visible.
void EventDispatcher::deliverKey(const KeyEvent& e, bool pressed) {
    if (paused_) return;
    ++dispatching_;
    std::vector<KeyListener*> v;
    for (auto& l : keyListeners_) v.push_back(l.get());
    for (KeyListener* l : v) {
        if (!l->enabled || (l->owner && !l->owner->isRunning())) continue;
        const auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(e);
    }
    --dispatching_;
    purge();
}

void EventDispatcher::pointerMoved(Vec2 p) {
    if (paused_) return;
    ++dispatching_;
    for (TouchListener* l : orderedTouchListeners())
        if (l->onPointerMoved && isLive(l)) l->onPointerMoved(p);
    --dispatching_;
    purge();
}

void EventDispatcher::keyPressed(const KeyEvent& e) { deliverKey(e, true); }
void EventDispatcher::keyReleased(const KeyEvent& e) { deliverKey(e, false); }

} // namespace engine
