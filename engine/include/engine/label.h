#pragma once
// Text labels drawn with a TTF font, in a text box with alignment, colour
// and an optional shadow. The backend rasterises the text and caches it.

#include <functional>
#include <string>

#include "engine/node.h"

namespace engine {

class Label : public Node {
public:
    // `box` zero: one line, as large as the text.
    static Label* create(const std::string& text, const std::string& fontFile, float fontSize,
                         const Size& box = Size(), HAlign h = HAlign::Left,
                         VAlign v = VAlign::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setDimensions(const Size& box);
    void setAlignment(HAlign h, VAlign v);
    void setTextColor(const Color3B& c) { style_.color = c; }
    void enableShadow(const Color4B& color, const Vec2& offset, float blur = 0.0f);
    void disableShadow() { style_.shadow = false; }
    const TextStyle& getStyle() const { return style_; }

    // Measures a single-line text; the backend installs a real one, the
    // default estimates from the font size so headless layout is stable.
    using Measure = std::function<Size(const std::string& text, const TextStyle& style)>;
    static void setMeasure(Measure m);
    static Size measure(const std::string& text, const TextStyle& style);

protected:
    Label(const std::string& text, const TextStyle& style);
    void draw(DrawList& out, const Affine& toScreen, float opacity) const override;

private:
    void updateSize();
    std::string text_;
    TextStyle style_;
};

} // namespace engine
