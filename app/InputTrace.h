#pragma once
// Writes every touch and key the engine dispatched, and the program's
// lifecycle, one line each, to a file (--trace-input). Tests read it to see
// what the window turned their clicks into.
//
//   touches-began 0:512.0,288.0 1:...    id:x,y in design points, y up
//   touches-moved / touches-ended / touches-cancelled (same form)
//   key-pressed Back / key-released Space ctrl
//   launched 1024x576 | background | foreground | quit

#include <cstdio>
#include <string>

class InputTrace {
public:
    // False (with the reason on stderr) when the file cannot be written.
    bool open(const std::string& path);
    ~InputTrace();
    // Hears everything before any other listener, claiming nothing.
    void listen();
    void line(const std::string& text);

private:
    std::FILE* file_ = nullptr;
};
