#pragma once
// The application's start-up hooks: what the surface asks for, how the view
// is set up at launch, and what happens when the app leaves the screen and
// comes back.

#include "engine/application.h"
#include "platform/FirstScene.h"

class AppDelegate : public engine::Application {
public:
    explicit AppDelegate(StartOptions start = {}) : start_(std::move(start)) {}

    // 8 bits per colour channel and alpha, 24-bit depth, 8-bit stencil.
    void initGLContextAttrs() override;
    // Window "My Game", design size 1024 x 576 stretched exactly onto it,
    // frames every 1/60 s, then the first scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and pauses music and effects.
    void applicationDidEnterBackground() override;
    // Starts the frame loop and resumes music and effects.
    void applicationWillEnterForeground() override;
    // Saves what is unsaved before the program ends.
    void applicationWillTerminate() override;

    static constexpr float kDesignWidth = 1024.0f;
    static constexpr float kDesignHeight = 576.0f;

private:
    StartOptions start_;
};
