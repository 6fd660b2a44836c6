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
