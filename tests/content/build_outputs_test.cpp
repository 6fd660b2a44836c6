// A generator that fails half-way leaves its outputs as they were: no cut
// file that would look up to date to the next build, no temporary left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content_support.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs the generator with files limited to 20 KiB: every output named below
// is larger, so its write fails part of the way through. The signal such a
// write would raise is ignored, so the write itself reports the failure.
int runWithSmallFiles(const std::string& what, const std::string& dir) {
    const std::string command = "bash -c \"trap '' XFSZ; ulimit -f 20; exec '" +
                                std::string(SPANWRIGHT_CONTENT_TOOL) + "' " + what + " '" + dir +
                                "'\" 2>/dev/null";
    return std::system(command.c_str());
}

size_t filesIn(const std::string& dir) {
    size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) ++n;
    return n;
}

TEST(ContentGenerator, AFailedWriteLeavesTheOldOutputOrNone) {
    struct Case {
        const char* what;
        const char* output;  // the first file it writes, larger than the limit
    } cases[] = {
        {"atlas", "ss.png"},
        {"pictures", "background.jpg"},
        {"backgrounds", "bgs/bg1.jpg"},
    };
    for (const Case& c : cases) {
        const std::string built = contenttest::assetDir() + "/" + c.output;
        const auto before = contenttest::slurp(built);
        ASSERT_TRUE(before && before->size() > 20 * 1024) << built;

        testsupport::TempFolder fresh;
        EXPECT_NE(runWithSmallFiles(c.what, fresh.path()), 0) << c.what;
        EXPECT_FALSE(fs::exists(fresh.file(c.output))) << c.output << " was left cut";
        EXPECT_EQ(filesIn(fresh.path()), 0u) << c.what << " left a file behind";

        testsupport::TempFolder old;
        fs::create_directories(fs::path(old.file(c.output)).parent_path());
        fs::copy_file(built, old.file(c.output));
        EXPECT_NE(runWithSmallFiles(c.what, old.path()), 0) << c.what;
        EXPECT_TRUE(contenttest::slurp(old.file(c.output)) == before) << c.output << " was overwritten with a cut file";
        EXPECT_EQ(filesIn(old.path()), 1u) << c.what << " left a file behind";
    }
}

} // namespace
