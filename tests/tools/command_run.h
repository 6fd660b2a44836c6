#pragma once
// Runs a command-line tool the way a user does and keeps what it printed.

#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

struct CommandRun {
    int status;  // exit status, -1 when it did not exit normally
    std::string out;  // standard output and error together
};

// `command` is built by the tests from fixed text, never outside input.
inline CommandRun runCommand(const std::string& command) {
    CommandRun r{-1, ""};
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}
