#pragma once
// The desktop program's command line.

#include <string>
#include <vector>

#include "platform/FirstScene.h"

struct CommandLine {
    bool help = false;
    bool version = false;
    std::string screenshot;  // PNG to write; empty: play in a window
    double seconds = 1.0;
    StartOptions start;
    std::string dataDir;
    int width = 1024;
    int height = 576;
    std::string traceInput;
};

// Parses argv[1..]; false with the reason in *error for bad input.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string* error);
std::string usageText();
