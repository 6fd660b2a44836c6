#pragma once
// The game's platform services, each a static method of the Java class
// com/morvelt/utils/NativeUtils. Without the Java side every call does
// nothing.

#include <functional>

class NativeUtils {
public:
    // Sees every service call the game makes (method name and value), Java
    // side or not; tests use it to check what the game asked for.
    using Observer = std::function<void(const char* method, long long value)>;
    static void setObserver(Observer observer);

    static void showRewards();
    static void showShare(int value);
    static void showAd(int kind);  // 0 run stopped, 1 carousel after a win, 2 back key
    static void SubmitAnaltyics(int level);
    static void SubmitLevelDrop(int level);

    // Games service and ad wrappers the game does not call.
    static void signIn();
    static void signOut();
    static bool isSignedIn();
    static void submitScore(const char* leaderboard, long long score);
    static void unlockAchievement(const char* achievement);
    static void showAchievements();
    static void showLeaderboards();
    static void hideAd(int kind);
    static void initAd() {}
};
