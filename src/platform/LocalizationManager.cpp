/*
 * Hands out one shared manager that looks texts up through Java when a JNI environment exists and
 * in its own parsed files otherwise.
 */
#include "platform/LocalizationManager.h"

#include "platform/JavaHost.h"
#include "platform/JniHelpers.h"

namespace {
LocalizationManager* instance = nullptr;
}

LocalizationManager* LocalizationManager::GetInstance() {
    if (!instance) instance = new LocalizationManager();
    return instance;
}

void LocalizationManager::DestroyInstance() {
    delete instance;
    // Without this reset, the next GetInstance would return the deleted manager instead of
    // building one.
    instance = nullptr;
}

std::string LocalizationManager::GetLocalizedString(const std::string& key) {
    if (!JavaHost::env()) return ownTexts_.get(key);
    // The key goes over as its bytes, so any key reaches Java unchanged.
    return JniHelpers::callStaticStringMethod("com/morvelt/utils/NativeUtils", "getLocalizedString",
                                              "([B)Ljava/lang/String;", JniBytes{key});
}
