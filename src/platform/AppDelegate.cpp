#include "platform/AppDelegate.h"

#include <cstdio>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/store.h"
#include "platform/JavaHost.h"

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::instance();
    engine::View* view = getView();
    if (!view) view = createView("My Game");
    const engine::Size design(kDesignWidth, kDesignHeight);
    director.setDesignSize(design);
    if (view) {
        view->setDesignResolutionSize(design, engine::ResolutionPolicy::ExactFit);
        view->setContentScaleFactor(1.0f);
        view->setDisplayStats(false);
    }
    director.setAnimationInterval(1.0 / 60.0);

    // The Java side answers from the first screen on (texts, the reward
    // video's readiness); without it the game runs on with defaults.
    JavaHost::start();

    std::string error;
    engine::Scene* scene = createFirstScene(start_, &error);
    if (!scene) {
        std::fprintf(stderr, "spanwright: %s\n", error.c_str());
        return false;
    }
    director.runWithScene(scene);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    engine::AudioEngine& audio = engine::AudioEngine::current();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    engine::AudioEngine& audio = engine::AudioEngine::current();
    audio.resumeBackgroundMusic();
    audio.resumeAllEffects();
}

void AppDelegate::applicationWillTerminate() {
    // The screens save as they are left; the director takes them down after
    // this. The store is flushed here for anything written since.
    engine::KeyValueStore::shared().flush();
}
