// The desktop program: the game in an SDL window, or one picture of it
// rendered without any display (--screenshot).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "InputTrace.h"
#include "engine/curl_transport.h"
#include "engine/sdl/desktop.h"
#include "platform/AppDelegate.h"

namespace {

// A fresh folder for the saved data of one screenshot run, so it never
// touches the player's file; removed afterwards.
class TemporaryDataDir {
public:
    bool make() {
        char name[] = "/tmp/spanwright-data-XXXXXX";
        if (!mkdtemp(name)) return false;
        path_ = name;
        return true;
    }
    ~TemporaryDataDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), cl, &error)) {
        std::fprintf(stderr, "spanwright: %s\n(spanwright --help lists the options)\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("spanwright %s\n", SPANWRIGHT_VERSION);
        return 0;
    }

    TemporaryDataDir temporary;
    if (!cl.dataDir.empty()) {
        setenv("SPANWRIGHT_DATA_DIR", cl.dataDir.c_str(), 1);
    } else if (!cl.screenshot.empty() && !getenv("SPANWRIGHT_DATA_DIR")) {
        if (!temporary.make()) {
            std::perror("spanwright: cannot make a temporary data folder");
            return 1;
        }
        setenv("SPANWRIGHT_DATA_DIR", temporary.path().c_str(), 1);
    }
    // A screenshot needs no display. SPANWRIGHT_SCREENSHOT_DRIVER lets a test
    // take one through a real display instead.
    if (!cl.screenshot.empty()) {
        const char* driver = getenv("SPANWRIGHT_SCREENSHOT_DRIVER");
        setenv("SDL_VIDEODRIVER", driver && *driver ? driver : "offscreen", 1);
        if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    InputTrace trace;
    if (!cl.traceInput.empty() && !trace.open(cl.traceInput)) return 1;

    // The game fetches solution pictures; the other programs fetch nothing.
    engine::useCurlForHttp();

    AppDelegate app(cl.start);
    engine::sdl::DesktopOptions options;
    options.width = cl.width;
    options.height = cl.height;
    options.screenshot = cl.screenshot;
    options.seconds = cl.seconds;
    options.afterLaunch = [&trace, &cl] {
        trace.listen();
        trace.line("launched " + std::to_string(cl.width) + "x" + std::to_string(cl.height));
    };
    options.onLifecycle = [&trace](const std::string& what) { trace.line(what); };
    return engine::sdl::runDesktop(app, options);
}
