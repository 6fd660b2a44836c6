/*
 * Runs the program frame by frame and holds a retained reference to the running scene. Once a
 * scene runs, replaceScene just records the request, and mainLoop applies it between HTTP results
 * and the scheduler, so a scene can ask for its own replacement without being torn down inside its
 * callback. During a slide both scenes are alive, and the old one gets its exit calls when the
 * slide ends.
 */
#include "engine/director.h"

#include <algorithm>
#include <cmath>

#include "engine/http.h"

namespace engine {

Director& Director::instance() {
    static Director* d = new Director();  // lives until the process ends
    return *d;
}

Director::Director() = default;

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    running_->retain();
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) { replaceScene(scene, 0.0f, SlideFrom::Right); }

void Director::replaceScene(Scene* scene, float duration, SlideFrom from) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // The latest request wins; an earlier one that never showed is dropped.
    if (pending_ && pending_ != scene) pending_->release();
    // Asking again for the pending scene updates the duration and direction without a second
    // retain.
    if (pending_ != scene) scene->retain();
    pending_ = scene;
    pendingDuration_ = duration;
    pendingFrom_ = from;
}

void Director::applyPendingScene() {
    if (!pending_) return;
    // A change during a slide ends that slide first, because transition_ has room for one outgoing
    // scene.
    if (transition_.active) finishTransition();
    Scene* next = pending_;
    pending_ = nullptr;
    Scene* old = running_;
    if (pendingDuration_ > 0.0f) {
        running_ = next;  // already retained
        running_->onEnter();
        transition_ = {true, old, pendingDuration_, 0.0f, pendingFrom_};
        // Events stay paused until finishTransition, which also exits and releases the old scene.
        events_.setPaused(true);
    } else {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
        NodePool::sweep();  // the old scene is gone before the new one enters
        running_ = next;
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
}

void Director::finishTransition() {
    Scene* old = transition_.outgoing;
    // Cleared before the exit calls, so they already see no active transition.
    transition_ = {};
    events_.setPaused(false);
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
        NodePool::sweep();
    }
    if (running_) running_->onEnterTransitionDidFinish();
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    HttpClient::instance().dispatchCompleted();
    applyPendingScene();
    scheduler_.update(dt);
    actions_.update(dt);
    if (transition_.active) {
        transition_.elapsed += dt;
        if (transition_.elapsed >= transition_.duration) finishTransition();
    }
    NodePool::sweep();
    totalTime_ += dt;
    ++frames_;
}

void Director::advance(double seconds, float dt) {
    // Rounds to whole frames: 1 second at a dt of 0.3 is 3.33 and runs 3. dt must not be zero.
    const long frames = std::lround(seconds / dt);
    for (long i = 0; i < frames; ++i) mainLoop(dt);
}

void Director::buildDrawList(DrawList& out) const {
    out.clear();
    if (!running_) return;
    if (transition_.active && transition_.outgoing) {
        // The new scene slides in over the old one.
        const float t = std::clamp(transition_.elapsed / transition_.duration, 0.0f, 1.0f);
        const float w = designSize_.width;
        // With width 960 and a quarter of the time gone, the new scene sits at 720 from the right
        // or -720 from the left.
        const float x = transition_.from == SlideFrom::Left ? -w * (1.0f - t) : w * (1.0f - t);
        transition_.outgoing->visit(out, Affine::identity(), 1.0f);
        running_->visit(out, Affine::translation(x, 0.0f), 1.0f);
        return;
    }
    running_->visit(out, Affine::identity(), 1.0f);
}

void Director::end() {
    // This scene was retained but has not entered, so it gets no exit calls.
    if (pending_) {
        pending_->release();
        pending_ = nullptr;
    }
    if (transition_.active) finishTransition();
    if (running_) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        running_->cleanup();
        running_->release();
        running_ = nullptr;
    }
    NodePool::sweep();
    scheduler_.clear();
    actions_.clear();
    events_.removeAll();
    events_.setPaused(false);
    // Together with the cleared running_, this lets runWithScene start afresh.
    animating_ = true;
}

} // namespace engine
