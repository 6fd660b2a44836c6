/*
 * Keeps a text with its style as a node whose content size follows from them, and turns it into
 * one text draw command. A box with both sides positive sets the size; otherwise measure supplies
 * it, from the installed function or by estimate. Alignment and shadow changes leave the size
 * alone.
 */
#include "engine/label.h"

#include <algorithm>

namespace engine {

namespace {
Label::Measure& measurer() {
    static Label::Measure m;
    return m;
}
} // namespace

// Shared by all labels. Labels that already exist are not measured again here.
void Label::setMeasure(Measure m) { measurer() = std::move(m); }

Size Label::measure(const std::string& text, const TextStyle& style) {
    if (measurer()) return measurer()(text, style);
    // Without a font backend: an average glyph is about 0.55 em wide.
    size_t longest = 0, lines = 1, current = 0;
    for (unsigned char ch : text) {
        if (ch == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((ch & 0xC0) != 0x80) {  // count UTF-8 characters, not bytes
            ++current;
        }
    }
    // The last line has no newline after it, so it is compared here.
    longest = std::max(longest, current);
    // Two lines, "ab" and "abc", at font size 20 give 0.55 * 20 * 3 = 33 wide and 1.25 * 20 * 2 =
    // 50 high. Empty text still has the height of one line.
    return Size(0.55f * style.fontSize * float(longest), 1.25f * style.fontSize * float(lines));
}

Label::Label(const std::string& text, const TextStyle& style) : text_(text), style_(style) {
    updateSize();
}

Label* Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& box, HAlign h, VAlign v) {
    TextStyle style;
    style.font = fontFile;
    style.fontSize = fontSize;
    style.box = box;
    style.hAlign = h;
    style.vAlign = v;
    // Until it is added to a parent or retained, the next sweep of NodePool deletes it.
    return new Label(text, style);
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    updateSize();
}

void Label::setDimensions(const Size& box) {
    style_.box = box;
    updateSize();
}

void Label::setAlignment(HAlign h, VAlign v) {
    style_.hAlign = h;
    style_.vAlign = v;
}

void Label::enableShadow(const Color4B& color, const Vec2& offset, float blur) {
    style_.shadow = true;
    style_.shadowColor = color;
    style_.shadowOffset = offset;
    style_.shadowBlur = blur;
}

void Label::updateSize() {
    if (style_.box.width > 0 && style_.box.height > 0) {
        setContentSize(style_.box);
    } else {
        setContentSize(measure(text_, style_));
    }
}

void Label::draw(DrawList& out, const Affine& toScreen, float opacity) const {
    if (text_.empty() || opacity <= 0.0f) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.text.text = text_;
    cmd.text.style = style_;
    // The node's colour tints the style's: 200 under a tint of 128 becomes 200 * 128 / 255 = 100.
    cmd.text.style.color = Color3B(uint8_t(style_.color.r * getColor().r / 255),
                                   uint8_t(style_.color.g * getColor().g / 255),
                                   uint8_t(style_.color.b * getColor().b / 255));
    cmd.text.size = getContentSize();
    cmd.text.transform = toScreen;
    cmd.text.opacity = static_cast<uint8_t>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f + 0.5f);
    out.push_back(std::move(cmd));
}

} // namespace engine
