/*
 * Finds the data folder and the assets, and reads and writes whole files. An asset lookup walks an
 * ordered list of folders, rebuilt on each call from the environment, the program's location and
 * the added folders, and takes the first match. A write fills a temporary file and renames it over
 * the target, so readers see the old content or the new, not a mixture. Failures are reported as
 * an empty string, nullopt or false.
 */
#include "engine/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::vector<std::string>& addedSearchPaths() {
    static std::vector<std::string> paths;
    return paths;
}

// "a.txt" gives ".", "/a" gives "/" and "/a/b" gives "/a".
std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// write may accept fewer bytes than asked, so this goes on from where it stopped; an interrupted
// call is simply retried.
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The file about to be replaced becomes `previous` (a hard link, so it costs
// no copy and no rename); a folder that cannot link gets a copy instead.
// Best effort: the new content matters more than the old generation.
void keepPrevious(const std::string& path, const std::string& previous) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // link refuses an existing name, so the older generation goes first. ENOENT just means there
    // was none.
    if (::unlink(previous.c_str()) != 0 && errno != ENOENT) return;
    // Both names now share one file. The later rename repoints path alone, which leaves the old
    // content under previous.
    if (::link(path.c_str(), previous.c_str()) == 0) return;
    if (std::optional<std::string> old = Files::readFile(path)) {
        std::string ignored;
        // Failure goes into a throwaway string, because passing no error pointer would print it.
        Files::writeFileAtomic(previous, *old, &ignored);
    }
}

bool syncWritesFlag = true;

} // namespace

void Files::setSyncWrites(bool sync) { syncWritesFlag = sync; }

std::string Files::dataFolder() {
    std::string folder;
    const char* override = std::getenv("SPANWRIGHT_DATA_DIR");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable set to an empty text counts as unset, here and for the two fallbacks.
    if (override && *override) {
        folder = override;
    } else if (xdg && *xdg) {
        folder = std::string(xdg) + "/spanwright";
    } else if (home && *home) {
        folder = std::string(home) + "/.local/share/spanwright";
    } else {
        return "";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!makeFolders(folder)) {
        std::fprintf(stderr, "spanwright: cannot create the data folder %s: %s\n",
                     folder.c_str(), std::strerror(errno));
        return "";
    }
    return folder;
}

// Creates the data folder as a side effect, but not the named file.
std::string Files::dataPath(const std::string& name) {
    std::string folder = dataFolder();
    if (folder.empty()) return "";
    return folder + "/" + name;
}

std::vector<std::string> Files::searchPaths() {
    std::vector<std::string> paths;
    if (const char* env = std::getenv("SPANWRIGHT_ASSETS")) {
        std::string list = env;
        size_t start = 0;
        // "a::b" yields a and b, since empty pieces are skipped. At the last piece colon equals
        // the size, so start passes it and the loop ends.
        while (start <= list.size()) {
            size_t colon = list.find(':', start);
            if (colon == std::string::npos) colon = list.size();
            if (colon > start) paths.push_back(list.substr(start, colon - start));
            start = colon + 1;
        }
    }
    std::string exe = executableFolder();
    if (!exe.empty()) paths.push_back(exe + "/assets");
    // An installed program never reads the tree it was built in.
    if (std::string installed = installedDataFolder(); !installed.empty()) {
        paths.push_back(installed);
    } else {
#ifdef ENGINE_BUILD_ASSET_DIR
        paths.push_back(ENGINE_BUILD_ASSET_DIR);
#endif
    }
    // Added folders come last, so they cannot hide a file of the same name in the folders above.
    for (const std::string& p : addedSearchPaths()) paths.push_back(p);
    return paths;
}

void Files::addSearchPath(const std::string& folder) {
    addedSearchPaths().push_back(folder);
}

std::string Files::fullPathFor(const std::string& name) {
    if (name.empty()) return "";
    // An absolute name bypasses the search folders.
    if (name.front() == '/') return isFile(name) ? name : "";
    for (const std::string& folder : searchPaths()) {
        std::string candidate = folder + "/" + name;
        if (isFile(candidate)) return candidate;
    }
    return "";
}

std::string Files::executableFolder() {
    char buf[4096];
    // readlink adds no terminator, so one byte is kept free for it.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    buf[n] = '\0';
    return parentOf(buf);
}

std::string Files::installedDataFolder() {
#ifdef ENGINE_INSTALLED_DATA_FROM_EXE
    // The program does not move while it runs: every asset lookup asks, so
    // the answer is found once.
    static const std::string found = [] {
        std::string exe = executableFolder();
        if (exe.empty()) return std::string();
        // The trailing "/x" is a dummy name for parentOf to strip, leaving the folder itself.
        std::string folder = parentOf(exe + "/" + ENGINE_INSTALLED_DATA_FROM_EXE + "/x");
        std::error_code ec;
        std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
        if (!ec) folder = canonical.string();
        return isDirectory(folder) ? folder : std::string();
    }();
    return found;
#else
    return "";
#endif
}

// A file longer than mostBytes comes back cut short with no sign of it. With a limit of 100000 the
// reads ask for 65536 and then 34464. An empty file gives an empty string, not nullopt.
std::optional<std::string> Files::readFile(const std::string& path, size_t mostBytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string data;
    char buf[65536];
    size_t n;
    while (data.size() < mostBytes &&
           (n = std::fread(buf, 1, std::min(sizeof buf, mostBytes - data.size()), f)) > 0)
        data.append(buf, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return data;
}

bool Files::writeFileAtomic(const std::string& path, std::string_view data, std::string* error,
                            const std::string& keepPreviousAs) {
    auto fail = [&](const std::string& what, int err) {
        std::string message = "cannot write " + what + ": " + std::strerror(err);
        if (error) *error = message;
        else std::fprintf(stderr, "spanwright: %s\n", message.c_str());
        return false;
    };
    std::string folder = parentOf(path);
    if (!makeFolders(folder)) return fail(folder, errno);
    // One temporary name per process, so two processes never write into
    // each other's half-finished file.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(tmp, errno);
    // The content must reach the disk before the rename, or a power cut could leave the final name
    // on an incomplete file.
    bool ok = writeAll(fd, data) && (!syncWritesFlag || ::fsync(fd) == 0);
    // Saved at once, because close may overwrite errno.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // Must sit between these steps: the new content is complete by now, and after the rename the
    // old content is no longer reachable through path.
    if (ok && !keepPreviousAs.empty()) keepPrevious(path, keepPreviousAs);
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail(path, err);
    }
    if (!syncWritesFlag) return true;
    // The rename itself only survives a power cut once the folder is synced.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so trouble with syncing the folder does not turn the
    // result into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool Files::makeFolders(const std::string& folder) {
    if (folder.empty()) return false;
    if (isDirectory(folder)) return true;
    std::string parent = parentOf(folder);
    // Climbs until a folder exists, then creates downwards. "/" and "." are their own parents,
    // which ends the recursion.
    if (parent != folder && !makeFolders(parent)) return false;
    // EEXIST is accepted because another process may create the folder first; the check below
    // still rejects a plain file of that name.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    return isDirectory(folder);
}

bool Files::isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace engine
