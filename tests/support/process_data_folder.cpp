// Every test process gets a data folder of its own, under the folder CTest
// names for its program, and removes it when it ends. Tests of one program
// run as parallel processes, so a shared folder would let one test's saved
// game leak into another's.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

struct ProcessDataFolder {
    std::string path;
    ProcessDataFolder() {
        const char* base = std::getenv("SPANWRIGHT_DATA_DIR");
        std::filesystem::path root =
            base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path() / "spanwright-test-data";
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
        std::string pattern = (root / "p-XXXXXX").string();
#ifdef SPANWRIGHT_TEST_PROCESS_ENV
        // "NAME=value|NAME=value", from the folder's test.cmake; the caller's
        // own environment wins.
        std::string list = SPANWRIGHT_TEST_PROCESS_ENV;
        for (size_t start = 0; start <= list.size();) {
            size_t end = list.find('|', start);
            if (end == std::string::npos) end = list.size();
            const std::string item = list.substr(start, end - start);
            const size_t eq = item.find('=');
            if (eq != std::string::npos) ::setenv(item.substr(0, eq).c_str(), item.substr(eq + 1).c_str(), 0);
            start = end + 1;
        }
#endif
#ifdef SPANWRIGHT_TESTS_WITHOUT_JAVA
        ::setenv("SPANWRIGHT_NO_JAVA", "1", 1);
#endif
        if (::mkdtemp(pattern.data())) {
            path = pattern;
            ::setenv("SPANWRIGHT_DATA_DIR", path.c_str(), 1);
        }
    }
    ~ProcessDataFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

const ProcessDataFolder folder;

} // namespace
