#pragma once
// Image buttons and the menus that hold them. A menu claims a touch that
// begins on one of its enabled, visible buttons; the button shows its
// pressed picture while the finger stays on it and fires when released on it.

#include <functional>
#include <string>
#include <vector>

#include "engine/sprite.h"

namespace engine {

struct TouchListener;

class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    // Pictures are sprite-sheet frame names when a frame of that name
    // exists, otherwise picture files. Throws MissingAsset.
    static MenuItemImage* create(const std::string& normal, const std::string& pressed,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& pressed,
                                 const std::string& disabled, Callback callback);

    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void selected();
    void unselected();
    // Under a mouse pointer that holds no button.
    bool isHovered() const { return hovered_; }
    void setHovered(bool on);
    // How the picture answers: a held button shrinks a little and darkens,
    // a hovered one grows a little.
    static constexpr float kPressedScale = 0.95f, kPressedShade = 0.8f, kHoveredScale = 1.05f;
    // Fires the callback with this button as sender.
    void activate();
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return pressed_; }

protected:
    MenuItemImage() = default;

private:
    void showState();
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool hovered_ = false;
};

class Menu : public Node {
public:
    static constexpr int kTouchPriority = -128;
    static Menu* create(const std::vector<MenuItemImage*>& items = {});

    void addItem(MenuItemImage* item, int zOrder = 0, int tag = kNoTag) { addChild(item, zOrder, tag); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    void onEnter() override;
    void onExit() override;

protected:
    Menu();

private:
    MenuItemImage* itemAt(const Vec2& screenPoint) const;
    TouchListener* listener_ = nullptr;
    MenuItemImage* tracked_ = nullptr;
    bool enabled_ = true;
};

} // namespace engine
