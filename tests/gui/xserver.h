#pragma once
// A private X server (Xvfb) for one test program, started and stopped by
// it, and small helpers to run programs against it.

#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace gui {

// Starts a program with this process's environment, less the variables
// named in `without`; `outputFd` takes its standard output (and its
// standard error when `withErrors`).
inline pid_t spawn(const std::vector<std::string>& args, int outputFd = -1, bool withErrors = false,
                   const std::vector<std::string>& without = {}) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        bool drop = false;
        for (const std::string& name : without) drop = drop || std::string(*e).rfind(name + "=", 0) == 0;
        if (!drop) env.push_back(*e);
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    if (outputFd >= 0 && withErrors) posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits for `pid` up to `seconds`; the exit status, or -1 on timeout.
inline int waitFor(pid_t pid, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// Runs a command to its end; its standard output (and error, when asked).
inline std::string run(const std::vector<std::string>& args, int* status = nullptr, bool withErrors = false,
                       const std::vector<std::string>& without = {}) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = spawn(args, fds[1], withErrors, without);
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int s = pid > 0 ? waitFor(pid, 30) : -1;
    if (status) *status = s;
    return out;
}

inline bool waitUntil(const std::function<bool()>& ok, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (ok()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return ok();
}

inline std::string readAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The Xvfb of this test program, on a display number it picks itself.
class XServer {
public:
    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x576x24", "-nolisten",
                      "tcp"});
        close(fds[1]);
        if (pid_ <= 0) {
            close(fds[0]);
            return false;
        }
        // Xvfb writes the display number when it is ready for clients.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        return true;
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            if (waitFor(pid_, 5) < 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        pid_ = -1;
    }
    ~XServer() { stop(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A program with a window on the X server, started with --trace-input so
// the test knows when it is up, found by its window title, and driven with
// xdotool.
class WindowedProgram {
public:
    ~WindowedProgram() { stop(); }
    // Starts `args` with "--trace-input `trace`" added and waits for its window.
    ::testing::AssertionResult start(std::vector<std::string> args, const std::string& trace) {
        std::remove(trace.c_str());
        args.insert(args.end(), {"--trace-input", trace});
        pid_ = spawn(args);
        if (pid_ <= 0) return ::testing::AssertionFailure() << "could not start " << args[0];
        if (!waitUntil([&] { return readAll(trace).find("launched ") != std::string::npos; }, 20))
            return ::testing::AssertionFailure() << "not launched: " << readAll(trace);
        if (!waitUntil([&] {
                window_ = run({"xdotool", "search", "--onlyvisible", "--name", "^My Game$"});
                return !window_.empty();
            }, 10))
            return ::testing::AssertionFailure() << "no window titled My Game";
        window_ = window_.substr(0, window_.find('\n'));
        return ::testing::AssertionSuccess();
    }
    // Ctrl-C, as closing the window; killed when it does not end.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGINT);
        if (waitFor(pid_, 10) < 0) {
            kill(pid_, SIGKILL);
            waitFor(pid_, 5);
        }
        pid_ = -1;
    }
    ::testing::AssertionResult xdotool(std::vector<std::string> args) const {
        args.insert(args.begin(), "xdotool");
        int status = -1;
        run(args, &status);
        if (status != 0) return ::testing::AssertionFailure() << "xdotool failed";
        return ::testing::AssertionSuccess();
    }
    const std::string& window() const { return window_; }

private:
    pid_t pid_ = -1;
    std::string window_;
};

// For tests that run the desktop loop in their own process: an X server of
// its own, SDL told to use it, and a saved game in a fresh folder.
class InProcessDesktop {
public:
    bool start() {
        if (!server_.start()) return false;
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SPANWRIGHT_DATA_DIR", folder_.path().c_str(), 1);
        return true;
    }
    const testsupport::TempFolder& folder() const { return folder_; }

private:
    XServer server_;
    testsupport::TempFolder folder_;
};

#ifdef SPANWRIGHT_APP
// A suite that plays the real program on one X server of its own: each
// test opens the game screen on a level, over a saved game of its own.
class GameProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server() = std::make_unique<XServer>();
        ASSERT_TRUE(server()->start()) << "Xvfb did not start";
    }
    static void TearDownTestSuite() { server().reset(); }

    // `size` is the window's, "" for the default 1024x576.
    void startLevel(int level, const std::string& size = "") {
        ASSERT_NE(server(), nullptr);
        trace = folder.path() + "/trace.txt";
        std::vector<std::string> args = {SPANWRIGHT_APP, "--scene", "game", "--level", std::to_string(level),
                                         "--data-dir", folder.path() + "/data"};
        if (!size.empty()) args.insert(args.end(), {"--size", size});
        ASSERT_TRUE(program.start(args, trace));
        window = program.window();
    }
    void stop() { program.stop(); }
    void xdotool(std::vector<std::string> args) { ASSERT_TRUE(program.xdotool(std::move(args))); }
    std::string store() const { return readAll(folder.path() + "/data/settings.store"); }

    testsupport::TempFolder folder;
    WindowedProgram program;
    std::string trace;
    std::string window;

private:
    static std::unique_ptr<XServer>& server() {
        static std::unique_ptr<XServer> s;
        return s;
    }
};
#endif

} // namespace gui
