// The browser has no Java: the game runs on its own .properties reader, and
// the platform services are answered by the JavaScript side (NativeUtils).
// Every Java call the game makes gives its default.

#include "platform/JavaHost.h"

bool JavaHost::start() { return false; }
JNIEnv* JavaHost::env() { return nullptr; }
bool JavaHost::isRunning() { return false; }
void JavaHost::addClassPath(const std::string&) {}
std::string JavaHost::classPath() { return ""; }
std::vector<std::string> JavaHost::jvmLibraryPlaces() { return {}; }
void JavaHost::onFrame() {}
