#pragma once
// Runs the scenes. One frame: run the callbacks of finished HTTP requests,
// apply a pending scene change, run scheduled callbacks, step actions,
// advance a running transition, then destroy nodes that left the tree.
// Scene changes asked for during a frame wait for the next one, so a frame
// never sees half of a switch.
//
// Replacing a scene with a slide: the new scene enters (onEnter) at once and
// slides in over the old one for the duration; input is ignored meanwhile.
// At the end the old scene exits (onExitTransitionDidStart, onExit) and is
// destroyed, then the new one gets onEnterTransitionDidFinish. Without a
// transition the old scene exits before the new one enters.

#include <functional>
#include <memory>

#include "engine/actions.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/scheduler.h"

namespace engine {

enum class SlideFrom { Left, Right };

class Director {
public:
    static Director& instance();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    EventDispatcher& eventDispatcher() { return events_; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceScene(Scene* scene, float duration, SlideFrom from);
    Scene* getRunningScene() const { return running_; }
    bool isInTransition() const { return transition_.active; }

    // Design resolution, stretched exactly onto the window.
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    void setDesignSize(const Size& s) { designSize_ = s; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    // The frame loop can be stopped (app in the background) and started.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame of dt seconds. Does nothing while the loop is stopped.
    void mainLoop(float dt);
    // Advances the clock by `seconds` in frames of `dt` (tests and tools).
    void advance(double seconds, float dt = 1.0f / 60.0f);
    double getTotalTime() const { return totalTime_; }
    unsigned long getFrameCount() const { return frames_; }

    // The current picture, transitions included.
    void buildDrawList(DrawList& out) const;

    // Takes every scene down and clears timers, actions and listeners.
    void end();

private:
    Director();
    void applyPendingScene();
    void finishTransition();

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    Scene* running_ = nullptr;
    Scene* pending_ = nullptr;
    float pendingDuration_ = 0.0f;
    SlideFrom pendingFrom_ = SlideFrom::Right;
    struct Transition {
        bool active = false;
        Scene* outgoing = nullptr;
        float duration = 0.0f;
        float elapsed = 0.0f;
        SlideFrom from = SlideFrom::Right;
    } transition_;
    Size designSize_{1024.0f, 576.0f};
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    double totalTime_ = 0.0;
    unsigned long frames_ = 0;
};

} // namespace engine
