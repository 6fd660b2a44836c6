/*
 * Writes input events and lifecycle words to a text file, one line each. listen registers
 * callbacks with the engine's event dispatcher; each formats its event with touchesLine or keyLine
 * and passes the text to line, which the program also calls directly for lifecycle entries. open
 * has to succeed first: without a file, listen registers nothing and line drops its text.
 */
#include "InputTrace.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include "engine/director.h"
#include "engine/input.h"

namespace {

const char* keyName(engine::KeyCode code) {
    using engine::KeyCode;
    static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    switch (code) {
        case KeyCode::Unknown: return "Unknown";
        case KeyCode::Back: return "Back";
        case KeyCode::Enter: return "Enter";
        case KeyCode::Space: return "Space";
        case KeyCode::Delete: return "Delete";
        case KeyCode::Left: return "Left";
        case KeyCode::Right: return "Right";
        case KeyCode::Up: return "Up";
        case KeyCode::Down: return "Down";
        case KeyCode::Period: return "Period";
        case KeyCode::LeftBracket: return "LeftBracket";
        case KeyCode::RightBracket: return "RightBracket";
        default: break;
    }
    // Letters are found by their distance from A, so the enum has to keep A to Z consecutive: A +
    // 2 gives index 2, "C". A key that is neither listed above nor a letter comes out as
    // "Unknown".
    int i = static_cast<int>(code) - static_cast<int>(KeyCode::A);
    return (i >= 0 && i < 26) ? letters[i] : "Unknown";
}

std::string touchesLine(const char* what, const engine::Touches& touches) {
    std::string s = what;
    char buf[64];
    for (const engine::Touch* t : touches) {
        // snprintf cuts an entry that would not fit in buf instead of writing past its end.
        std::snprintf(buf, sizeof buf, " %d:%.1f,%.1f", t->id, t->location.x, t->location.y);
        s += buf;
    }
    return s;
}

std::string keyLine(const char* what, const engine::KeyEvent& k) {
    std::string s = std::string(what) + " " + keyName(k.code);
    if (k.ctrl) s += " ctrl";
    if (k.shift) s += " shift";
    return s;
}

} // namespace

bool InputTrace::open(const std::string& path) {
    // Mode "w" empties a file that already exists, so a trace holds one run only.
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        std::fprintf(stderr, "spanwright: cannot write the input trace %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

InputTrace::~InputTrace() {
    if (file_) std::fclose(file_);
}

void InputTrace::line(const std::string& text) {
    if (!file_) return;
    std::fprintf(file_, "%s\n", text.c_str());
    // Flushed after each line so that a reader can follow the trace while the program runs, and a
    // crash does not lose lines already written.
    std::fflush(file_);
}

void InputTrace::listen() {
    if (!file_) return;
    engine::EventDispatcher& events = engine::Director::instance().eventDispatcher();
    auto touch = std::make_unique<engine::TouchListener>();
    // The lowest int puts this listener ahead of the others, so a touch is written down even if a
    // later listener claims it.
    touch->priority = INT_MIN;
    // The callbacks hold a bare this pointer while the dispatcher owns the listeners, so the
    // InputTrace has to outlive event delivery. main declares it before the app for that order.
    touch->onTouchesBegan = [this](const engine::Touches& t) { line(touchesLine("touches-began", t)); };
    touch->onTouchesMoved = [this](const engine::Touches& t) { line(touchesLine("touches-moved", t)); };
    touch->onTouchesEnded = [this](const engine::Touches& t) { line(touchesLine("touches-ended", t)); };
    touch->onTouchesCancelled = [this](const engine::Touches& t) { line(touchesLine("touches-cancelled", t)); };
    events.addTouchListener(std::move(touch));
    auto key = std::make_unique<engine::KeyListener>();
    key->onKeyPressed = [this](const engine::KeyEvent& k) { line(keyLine("key-pressed", k)); };
    key->onKeyReleased = [this](const engine::KeyEvent& k) { line(keyLine("key-released", k)); };
    events.addKeyListener(std::move(key));
}
