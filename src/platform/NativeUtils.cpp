/*
 * Forwards each service call to a static Java method through JniHelpers. The void helpers tell the
 * observer first, so a call is seen even when no Java side takes it. isSignedIn, submitScore and
 * unlockAchievement go straight to JniHelpers and are not observed.
 */
#include "platform/NativeUtils.h"

#include "platform/JniHelpers.h"

namespace {

const char* const kClass = "com/morvelt/utils/NativeUtils";

// Built at first use, so an observer can be set even before this file's own statics would be
// ready.
NativeUtils::Observer& observer() {
    static NativeUtils::Observer o;
    return o;
}

void observe(const char* method, long long value) {
    // An empty std::function tests false here; calling one would throw.
    if (observer()) observer()(method, value);
}

void callVoid(const char* method) {
    observe(method, 0);
    JniHelpers::callStaticVoidMethod(kClass, method, "()V");
}

// The Java methods take their own name first, then the value.
void callWithLong(const char* method, long long value) {
    observe(method, value);
    JniHelpers::callStaticVoidMethod(kClass, method, "(Ljava/lang/String;J)V", method, value);
}

void callWithInt(const char* method, int value) {
    observe(method, value);
    JniHelpers::callStaticVoidMethod(kClass, method, "(Ljava/lang/String;I)V", method, value);
}

} // namespace

// Replaces the previous observer; an empty function turns observing off.
void NativeUtils::setObserver(Observer o) { observer() = std::move(o); }

void NativeUtils::showRewards() { callVoid("showRewards"); }
// The value is not passed on: the share text is the Java side's.
void NativeUtils::showShare(int) { callWithLong("showShare", 0); }
void NativeUtils::showAd(int kind) { callWithInt("showAd", kind); }
void NativeUtils::SubmitAnaltyics(int level) { callWithLong("SubmitAnaltyics", level); }
void NativeUtils::SubmitLevelDrop(int level) { callWithLong("SubmitLevelDrop", level); }

void NativeUtils::signIn() { callVoid("signIn"); }
void NativeUtils::signOut() { callVoid("signOut"); }
bool NativeUtils::isSignedIn() { return JniHelpers::callStaticBooleanMethod(kClass, "isSignedIn", "()Z"); }

void NativeUtils::submitScore(const char* leaderboard, long long score) {
    // The string here is the leaderboard, not the method's own name.
    JniHelpers::callStaticVoidMethod(kClass, "submitScore", "(Ljava/lang/String;J)V", leaderboard, score);
}

void NativeUtils::unlockAchievement(const char* achievement) {
    JniHelpers::callStaticVoidMethod(kClass, "unlockAchievement", "(Ljava/lang/String;)V", achievement);
}

void NativeUtils::showAchievements() { callVoid("showAchievements"); }
void NativeUtils::showLeaderboards() { callVoid("showLeaderboards"); }
void NativeUtils::hideAd(int kind) { callWithInt("hideAd", kind); }
