// The game in the browser. The page (web/shell) has already put the assets
// in /assets and the saved game, from IndexedDB, in /save.

#include <cstdlib>

#include "browser.h"
#include "platform/AppDelegate.h"

int main() {
    setenv("SPANWRIGHT_ASSETS", "/assets", 1);
    setenv("SPANWRIGHT_DATA_DIR", "/save", 1);
    // Outlives main(): the browser runs the frames after it returns.
    static AppDelegate* app = new AppDelegate();
    return engine::web::runBrowser(*app);
}
