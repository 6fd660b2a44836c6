#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
// It lives under $SPANWRIGHT_DATA_DIR (set per test program), so no test
// ever comes near the player's own files.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace testsupport {

// A test program started by hand, outside CTest, still keeps away from the
// player's data folder.
inline const bool dataFolderRedirected = [] {
    const char* dir = std::getenv("SPANWRIGHT_DATA_DIR");
    if (!dir || !*dir) {
        std::string fallback = (std::filesystem::temp_directory_path() / "spanwright-test-data").string();
        ::setenv("SPANWRIGHT_DATA_DIR", fallback.c_str(), 1);
    }
    return true;
}();

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("SPANWRIGHT_DATA_DIR");
        std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(root);
        std::string pattern = (root / "t-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            hadOld_ = true;
            old_ = old;
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (hadOld_) ::setenv(name_.c_str(), old_.c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadOld_ = false;
};

} // namespace testsupport
