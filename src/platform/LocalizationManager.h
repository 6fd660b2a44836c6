#pragma once
// Localized texts by key: from the Java side, or, where there is none, from
// the same texts files read by the game itself.

#include <string>

#include "platform/PropertiesTexts.h"

class LocalizationManager {
public:
    static LocalizationManager* GetInstance();
    static void DestroyInstance();

    // The text in the player's language, English behind it; "" when the
    // key has none.
    std::string GetLocalizedString(const std::string& key);

private:
    LocalizationManager() = default;
    PropertiesTexts ownTexts_;  // used only without the Java side
};
