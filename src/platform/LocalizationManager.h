#pragma once
// Localized texts by key, from the Java side. Holds no state of its own.

#include <string>

class LocalizationManager {
public:
    static LocalizationManager* GetInstance();
    static void DestroyInstance();

    // The text in the player's language; "" when the key has none or there
    // is no Java side.
    std::string GetLocalizedString(const std::string& key);

private:
    LocalizationManager() = default;
};
