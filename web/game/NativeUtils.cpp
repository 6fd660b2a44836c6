// The platform services in the browser, answered by the page's JavaScript
// side (web/shell/platform.js): a share copies the text to the clipboard,
// analytics go to the console, and the rewarded video is simulated there
// and pays out through spanwright_reward_finished(). A program without the
// page (the simulator under node) gets none of them.

#include "platform/NativeUtils.h"

#include <emscripten.h>

#include "engine/store.h"

namespace {

// Coins a watched rewarded video earns, as on the desktop.
constexpr int kRewardCoins = 5;

NativeUtils::Observer& observer() {
    static NativeUtils::Observer o;
    return o;
}

EM_JS(void, platformCall, (const char* method, double value), {
    if (typeof Module !== "undefined" && Module.spanwrightPlatform)
        Module.spanwrightPlatform.call(UTF8ToString(method), value);
});

EM_JS(int, platformAsk, (const char* method), {
    if (typeof Module !== "undefined" && Module.spanwrightPlatform)
        return Module.spanwrightPlatform.ask(UTF8ToString(method)) ? 1 : 0;
    return 0;
});

void call(const char* method, long long value) {
    if (observer()) observer()(method, value);
    platformCall(method, static_cast<double>(value));
}

} // namespace

// The page calls it when a simulated video has been watched to the end.
extern "C" EMSCRIPTEN_KEEPALIVE void spanwright_reward_finished() {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    store.setInt("currentCoins", store.getInt("currentCoins") + kRewardCoins);
    store.setBool("RewardVideoCached", true);
    store.flush();
}

void NativeUtils::setObserver(Observer o) { observer() = std::move(o); }

void NativeUtils::showRewards() {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    store.setBool("RewardVideoCached", false);
    store.flush();
    call("showRewards", 0);
}
void NativeUtils::showShare(int) { call("showShare", 0); }
void NativeUtils::showAd(int kind) { call("showAd", kind); }
void NativeUtils::SubmitAnaltyics(int level) { call("SubmitAnaltyics", level); }
void NativeUtils::SubmitLevelDrop(int level) { call("SubmitLevelDrop", level); }

// No games service in the browser.
void NativeUtils::signIn() {}
void NativeUtils::signOut() {}
bool NativeUtils::isSignedIn() { return platformAsk("isSignedIn") != 0; }
void NativeUtils::submitScore(const char*, long long) {}
void NativeUtils::unlockAchievement(const char*) {}
void NativeUtils::showAchievements() {}
void NativeUtils::showLeaderboards() {}
void NativeUtils::hideAd(int kind) { call("hideAd", kind); }
