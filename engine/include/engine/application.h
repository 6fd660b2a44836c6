#pragma once
// The application object and the rendering view it drives.
//
// A backend (the SDL desktop program) runs the hooks in this order:
// initGLContextAttrs before any surface exists, applicationDidFinishLaunching
// once, then applicationDidEnterBackground / applicationWillEnterForeground as
// the window is hidden and shown again, and applicationWillTerminate when the
// program is closed. Headless runs have no view: createView() gives null and
// the hooks carry on without one.

#include <functional>
#include <string>

#include "engine/types.h"

namespace engine {

// Bits the rendering surface is asked for.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

enum class ResolutionPolicy {
    // The design area fills the window exactly: no borders, the aspect ratio
    // follows the window.
    ExactFit,
};

// The window a backend draws into.
class View {
public:
    virtual ~View() = default;
    virtual void setTitle(const std::string& title) = 0;
    virtual std::string getTitle() const = 0;
    // Window size in pixels.
    virtual Size getFrameSize() const = 0;
    virtual void setDesignResolutionSize(const Size& size, ResolutionPolicy policy) = 0;
    virtual void setContentScaleFactor(float /*factor*/) {}
    virtual void setDisplayStats(bool /*on*/) {}
    // Ends the program after the current frame, as closing the window does.
    virtual void requestQuit() = 0;
};

class Application {
public:
    Application() { slot() = this; }
    virtual ~Application() {
        if (slot() == this) slot() = nullptr;
    }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application of this process, null before one exists.
    static Application* instance() { return slot(); }

    virtual void initGLContextAttrs() {}
    // False stops the program before the first frame.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The program is about to end (window closed, Ctrl-C, quit asked).
    virtual void applicationWillTerminate() {}

    void setGLContextAttrs(const GLContextAttrs& attrs) { glAttrs_ = attrs; }
    const GLContextAttrs& getGLContextAttrs() const { return glAttrs_; }

    View* getView() const { return view_; }
    // The backend says how it makes its view; without one there is none.
    using ViewFactory = std::function<View*(const std::string& title)>;
    void setViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }
    // Makes the view if there is none yet; returns it (null when headless).
    View* createView(const std::string& title) {
        if (!view_ && viewFactory_) view_ = viewFactory_(title);
        return view_;
    }
    // The backend drops the view before it destroys it.
    void clearView() { view_ = nullptr; }

private:
    static Application*& slot() {
        static Application* current = nullptr;
        return current;
    }
    GLContextAttrs glAttrs_;
    View* view_ = nullptr;
    ViewFactory viewFactory_;
};

} // namespace engine
