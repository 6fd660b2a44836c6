// The game in the browser. The page (web/shell) has already put the assets
// in /assets and the saved game, from IndexedDB, in /save. The page's
// address can pick the first screen as the desktop's command line does
// (web/shell/platform.js passes it on as the arguments).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "browser.h"
#include "platform/AppDelegate.h"

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), cl, &error)) {
        std::fprintf(stderr, "spanwright: %s; the game starts as usual\n", error.c_str());
        cl = CommandLine{};
    }
    setenv("SPANWRIGHT_ASSETS", "/assets", 1);
    setenv("SPANWRIGHT_DATA_DIR", "/save", 1);
    // Outlives main(): the browser runs the frames after it returns.
    static AppDelegate* app = new AppDelegate(cl.start);
    return engine::web::runBrowser(*app);
}
