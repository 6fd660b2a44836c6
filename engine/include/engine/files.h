#pragma once
// Where the game keeps its data and finds its assets.
//
// The data folder is the one place the game writes to:
//   $SPANWRIGHT_DATA_DIR if set (tests and tools point it elsewhere so they
//   never touch the player's files), else $XDG_DATA_HOME/spanwright, else
//   ~/.local/share/spanwright. It is created on first use.
//
// Assets are searched, in order, in: each folder of $SPANWRIGHT_ASSETS
// (colon-separated), "assets" beside the executable, the installed data
// folder (share/spanwright beside the installed executable's folder), or,
// for a program that is not installed, the build tree's asset folder, then
// any folder added with addSearchPath().

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    // The writable data folder, created on demand. Empty if it cannot be made.
    static std::string dataFolder();
    // dataFolder() + "/" + name (the folder is created; the file is not).
    static std::string dataPath(const std::string& name);

    // Asset folders in search order.
    static std::vector<std::string> searchPaths();
    static void addSearchPath(const std::string& folder);
    // Full path of an existing asset, or "" when no search folder has it.
    // An absolute name is returned as it is when the file exists.
    static std::string fullPathFor(const std::string& name);

    // Folder of the running program (from /proc/self/exe), "" if unknown.
    static std::string executableFolder();
    // The installed program's read-only data folder (the assets, the Java
    // side, the reference constructions), found from the executable's own
    // place so an installed game needs no environment; "" when the program
    // runs from its build tree.
    static std::string installedDataFolder();

    // Whole-file helpers. readFile gives nullopt when the file cannot be read.
    // With mostBytes, no more than that is read (a caller that refuses
    // files over a limit asks for one byte more than it takes).
    static std::optional<std::string> readFile(const std::string& path, size_t mostBytes = SIZE_MAX);
    // Writes a temporary file beside `path`, syncs it, renames it over `path`
    // and syncs the folder, so `path` always holds either the old or the new
    // complete content. On failure returns false and puts the reason in
    // *error, or prints it on stderr when error is null. With keepPreviousAs,
    // the regular file that `path` held until now is kept under that name
    // (the one generation before; best effort, never a reason to fail).
    static bool writeFileAtomic(const std::string& path, std::string_view data,
                                std::string* error = nullptr, const std::string& keepPreviousAs = {});
    // Off for a tool whose files all go when it ends (the simulator's
    // throw-away saved games): writes stay atomic, but nothing waits for the
    // disk. On by default; a forked worker inherits it.
    static void setSyncWrites(bool sync);
    // mkdir -p. True when the folder exists afterwards.
    static bool makeFolders(const std::string& folder);
    // True for an existing regular file (not a folder).
    static bool isFile(const std::string& path);
};

} // namespace engine
