// The generators are deterministic: two runs give the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "content_support.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Keys are paths relative to dir with forward slashes, so two trees in different temporary folders
// can be matched name by name. A file that cannot be read becomes an empty string, which
// expectSameFiles reports as an empty file.
std::map<std::string, std::string> filesUnder(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            out[fs::relative(e.path(), dir).generic_string()] = contenttest::slurp(e.path()).value_or("");
    return out;
}

// The command goes through the shell, so callers put single quotes around their paths. Zero means
// the command ran and succeeded.
int run(const std::string& command) { return std::system(command.c_str()); }

// The lower bound matters because two runs that both write nothing would compare equal. With equal
// counts, finding every name of the first map in the second proves that the name sets match.
void expectSameFiles(const std::string& a, const std::string& b, size_t atLeast) {
    auto first = filesUnder(a), second = filesUnder(b);
    EXPECT_GE(first.size(), atLeast);
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        EXPECT_FALSE(bytes.empty()) << name;
        // Comparing inside EXPECT_TRUE keeps the bytes of binary files out of the failure message.
        EXPECT_TRUE(bytes == it->second) << name << " differs between two runs";
    }
}

TEST(ContentGenerator, TwoRunsWriteTheSameBytes) {
    testsupport::TempFolder one, two;
    for (const auto* dir : {&one, &two})
        for (const char* what : {"atlas", "pictures", "backgrounds"})
            ASSERT_EQ(run(std::string("'") + SPANWRIGHT_CONTENT_TOOL + "' " + what + " '" + dir->path() + "'"), 0)
                << what;
    // ss.png, ss.plist, three pictures and fifty backgrounds.
    expectSameFiles(one.path(), two.path(), 55);
    // The build's own copy came from the same code.
    EXPECT_TRUE(contenttest::slurp(one.file("ss.plist")) == contenttest::slurp(contenttest::assetDir() + "/ss.plist"));
}

TEST(ContentGenerator, RefusesAnUnknownRequest) {
    testsupport::TempFolder dir;
    // Discarding stderr keeps the expected complaint out of the test log.
    EXPECT_NE(run(std::string("'") + SPANWRIGHT_CONTENT_TOOL + "' everything '" + dir.path() + "' 2>/dev/null"), 0);
}

TEST(SoundScript, TwoRunsWriteTheSameBytes) {
    testsupport::TempFolder one, two;
    for (const auto* dir : {&one, &two})
        ASSERT_EQ(run(std::string("bash '") + SPANWRIGHT_SOUND_SCRIPT + "' '" + dir->path() + "'"), 0);
    expectSameFiles(one.path(), two.path(), 11);
}

} // namespace
