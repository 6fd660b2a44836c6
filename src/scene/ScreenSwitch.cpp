#include "scene/ScreenSwitch.h"

namespace screens {

namespace {
std::function<void()>& menuSwitch() {
    static std::function<void()> fn;
    return fn;
}
} // namespace

void showMenu() {
    if (menuSwitch()) menuSwitch()();
}

void setShowMenu(std::function<void()> fn) { menuSwitch() = std::move(fn); }

} // namespace screens
