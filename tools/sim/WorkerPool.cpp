#include "WorkerPool.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A frame on a pipe: the text's length in four bytes, then the text.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool writeFrame(int fd, const std::string& text) {
    const auto size = static_cast<std::uint32_t>(text.size());
    const char head[4] = {static_cast<char>(size & 0xff), static_cast<char>((size >> 8) & 0xff),
                          static_cast<char>((size >> 16) & 0xff), static_cast<char>((size >> 24) & 0xff)};
    return writeAll(fd, head, 4) && writeAll(fd, text.data(), text.size());
}

bool readFrame(int fd, std::string& text) {
    unsigned char head[4];
    if (!readAll(fd, reinterpret_cast<char*>(head), 4)) return false;
    const std::uint32_t size = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<std::uint32_t>(head[3]) << 24);
    text.assign(size, '\0');
    return readAll(fd, text.data(), size);
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

volatile std::sig_atomic_t interruptedFlag = 0;

void onInterrupt(int) { interruptedFlag = 1; }

bool isWritableFolder(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) && ::access(path, W_OK | X_OK) == 0;
}

} // namespace

int WorkerPool::defaultWorkers() {
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

std::string WorkerPool::temporaryBase() {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp) return tmp;
    if (isWritableFolder("/dev/shm")) return "/dev/shm";
    return "/tmp";
}

WorkerPool::WorkerPool(int workers, Work work) : wanted_(workers < 1 ? 1 : workers), work_(std::move(work)) {
    // A worker that died leaves a pipe with no reader; writing to it must
    // fail, not end this process.
    std::signal(SIGPIPE, SIG_IGN);
    // Ctrl-C reaches this process only (the workers have a process group of
    // their own): the caller stops, says what it has, and the workers and
    // their folders go with the pool.
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

WorkerPool::~WorkerPool() {
    for (Worker& w : workers_) {
        // A run half played is of no use to anybody now.
        if (w.busyWith >= 0 && w.pid > 0) ::kill(w.pid, SIGKILL);
        stop(w);
    }
}

bool WorkerPool::interrupted() { return interruptedFlag != 0; }

bool WorkerPool::start(Worker& w) {
    std::string folder = temporaryBase() + "/spanwright-worker-XXXXXX";
    if (!::mkdtemp(folder.data())) return false;
    int toWorker[2], fromWorker[2];
    if (::pipe(toWorker) != 0) {
        std::filesystem::remove_all(folder);
        return false;
    }
    if (::pipe(fromWorker) != 0) {
        ::close(toWorker[0]);
        ::close(toWorker[1]);
        std::filesystem::remove_all(folder);
        return false;
    }
    // Nothing buffered may be written twice, once by each process.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {toWorker[0], toWorker[1], fromWorker[0], fromWorker[1]}) ::close(fd);
        std::filesystem::remove_all(folder);
        return false;
    }
    if (pid == 0) {
        // The other workers' pipes stay open in the parent only, so each
        // worker sees the end of its jobs when the parent closes them.
        for (Worker& other : workers_) {
            closeFd(other.jobs);
            closeFd(other.results);
        }
        ::close(toWorker[1]);
        ::close(fromWorker[0]);
        ::setpgid(0, 0);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(sig, SIG_DFL);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        ::setenv("SPANWRIGHT_DATA_DIR", folder.c_str(), 1);
        std::string job;
        while (readFrame(toWorker[0], job))
            if (!writeFrame(fromWorker[1], work_(job))) break;
        std::fflush(nullptr);
        // No exit handlers: the game's objects belong to the parent too.
        ::_exit(0);
    }
    ::close(toWorker[0]);
    ::close(fromWorker[1]);
    w.pid = pid;
    w.jobs = toWorker[1];
    w.results = fromWorker[0];
    w.dataFolder = folder;
    w.busyWith = -1;
    return true;
}

std::string WorkerPool::stop(Worker& w) {
    closeFd(w.jobs);
    closeFd(w.results);
    std::string how = "the worker ended";
    if (w.pid > 0) {
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status))
            how = "the worker was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
                  strsignal(WTERMSIG(status)) + ")";
        else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            how = "the worker exited with status " + std::to_string(WEXITSTATUS(status));
    }
    w.pid = -1;
    std::error_code ec;
    if (!w.dataFolder.empty()) std::filesystem::remove_all(w.dataFolder, ec);
    w.dataFolder.clear();
    return how;
}

bool WorkerPool::run(const std::vector<std::string>& jobs, const Done& done) {
    const size_t wanted = std::min(static_cast<size_t>(wanted_), jobs.size());
    while (workers_.size() < wanted) {
        workers_.emplace_back();
        if (!start(workers_.back())) {
            workers_.pop_back();
            break;
        }
    }
    if (workers_.empty()) return jobs.empty();

    std::map<size_t, Result> waiting;  // results that came before an earlier one
    size_t next = 0, nextOut = 0;
    auto deliver = [&] {
        for (auto it = waiting.find(nextOut); it != waiting.end(); it = waiting.find(nextOut)) {
            done(nextOut, it->second);
            waiting.erase(it);
            ++nextOut;
        }
    };
    auto died = [&](Worker& w) {
        const long job = w.busyWith;
        const std::string how = stop(w);
        if (job >= 0) waiting[static_cast<size_t>(job)] = Result{false, how};
        start(w);  // a fresh worker for the jobs left; without one, the others go on
    };

    while (nextOut < jobs.size()) {
        for (Worker& w : workers_) {
            if (w.pid < 0 || w.busyWith >= 0 || next >= jobs.size()) continue;
            w.busyWith = static_cast<long>(next);
            if (writeFrame(w.jobs, jobs[next])) {
                ++next;
            } else {
                w.busyWith = -1;
                died(w);
            }
        }
        std::vector<pollfd> fds;
        std::vector<Worker*> polled;
        for (Worker& w : workers_)
            if (w.pid > 0 && w.busyWith >= 0) {
                fds.push_back({w.results, POLLIN, 0});
                polled.push_back(&w);
            }
        if (fds.empty()) {
            // Every worker is gone and none could be started again.
            for (size_t i = next; i < jobs.size(); ++i) waiting[i] = Result{false, "no worker could be started"};
            next = jobs.size();
            deliver();
            break;
        }
        if (interruptedFlag) return false;
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *polled[i];
            std::string text;
            if (readFrame(w.results, text)) {
                waiting[static_cast<size_t>(w.busyWith)] = Result{true, std::move(text)};
                w.busyWith = -1;
            } else {
                died(w);
            }
        }
        deliver();
    }
    return true;
}
