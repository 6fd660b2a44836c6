/*
 * Checks where the program's data folder lies, how an asset name is turned into a full path, and
 * how files are read and replaced on disk. Apart from the test of the executable's folder, the
 * tests work inside a TempFolder of their own, and environment variables are set through ScopedEnv
 * for one scope. The search paths and the sync switch belong to Files itself, not to a test, so
 * the order of steps around them matters.
 */
#include "engine/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using engine::Files;
using testsupport::ScopedEnv;
using testsupport::TempFolder;

TEST(Files, DataFolderFollowsTheEnvironmentAndIsCreated) {
    TempFolder dir;
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"override/deep/", "xdg", "home", "override/deep"},
        {nullptr, "xdg", "home", "xdg/spanwright"},
        {"", "xdg", "home", "xdg/spanwright"},
        {nullptr, nullptr, "home", "home/.local/share/spanwright"},
        {nullptr, "", "home", "home/.local/share/spanwright"},
    };
    // Null and empty stay apart: both give an empty string here, but the ScopedEnv lines below
    // pass null for the first and "" for the second. The table expects either to fall through to
    // the next variable, so an empty override with xdg set gives the folder under xdg.
    auto under = [&](const char* sub) { return std::string(sub && *sub ? dir.file(sub) : ""); };
    for (const Case& c : cases) {
        std::string dataDir = under(c.dataDir), xdg = under(c.xdg), home = under(c.home);
        ScopedEnv e1("SPANWRIGHT_DATA_DIR", c.dataDir ? dataDir.c_str() : nullptr);
        ScopedEnv e2("XDG_DATA_HOME", c.xdg ? xdg.c_str() : nullptr);
        ScopedEnv e3("HOME", c.home ? home.c_str() : nullptr);
        const std::string expected = dir.file(c.expected);
        EXPECT_EQ(Files::dataFolder(), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected)) << expected;
        EXPECT_EQ(Files::dataPath("settings.store"), expected + "/settings.store");
    }
}

TEST(Files, AssetsAreFoundInSearchOrder) {
    TempFolder dir;
    ASSERT_TRUE(Files::makeFolders(dir.file("a")));
    ASSERT_TRUE(Files::makeFolders(dir.file("b/sub")));
    // A folder with a picture's name, so that a lookup which checks mere existence would find it
    // and fail the test.
    ASSERT_TRUE(Files::makeFolders(dir.file("b/folder.png")));
    ASSERT_TRUE(Files::writeFileAtomic(dir.file("a/both.png"), "a"));
    ASSERT_TRUE(Files::writeFileAtomic(dir.file("b/both.png"), "b"));
    ASSERT_TRUE(Files::writeFileAtomic(dir.file("b/sub/only-b.png"), "b"));

    ScopedEnv env("SPANWRIGHT_ASSETS", (dir.file("a") + ":" + dir.file("b")).c_str());
    auto paths = Files::searchPaths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(paths[0], dir.file("a"));
    EXPECT_EQ(paths[1], dir.file("b"));
    EXPECT_EQ(paths[2], Files::executableFolder() + "/assets");

    EXPECT_EQ(Files::fullPathFor("both.png"), dir.file("a/both.png"));
    EXPECT_EQ(Files::fullPathFor("sub/only-b.png"), dir.file("b/sub/only-b.png"));
    EXPECT_EQ(Files::fullPathFor("missing.png"), "");
    EXPECT_EQ(Files::fullPathFor("folder.png"), "") << "a folder is not an asset";
    EXPECT_EQ(Files::fullPathFor(""), "");
    // An absolute path skips the search: it comes back unchanged if the file exists and as an
    // empty string if not.
    EXPECT_EQ(Files::fullPathFor(dir.file("a/both.png")), dir.file("a/both.png"));
    EXPECT_EQ(Files::fullPathFor(dir.file("a/none.png")), "");
}

TEST(Files, BuildTreeAndAddedFoldersComeLast) {
    TempFolder dir;
    ScopedEnv env("SPANWRIGHT_ASSETS", nullptr);
    ASSERT_TRUE(Files::writeFileAtomic(dir.file("late.png"), "x"));
    // Not found yet, so the later hit can come from nowhere but the added folder.
    EXPECT_EQ(Files::fullPathFor("late.png"), "");
    Files::addSearchPath(dir.path());
    auto paths = Files::searchPaths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(paths[paths.size() - 2], SPANWRIGHT_ASSET_DIR);
    EXPECT_EQ(paths.back(), dir.path());
    EXPECT_EQ(Files::fullPathFor("late.png"), dir.file("late.png"));
}

TEST(Files, ExecutableFolderIsThisProgramsFolder) {
    std::string folder = Files::executableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::exists(folder + "/test_engine"));
}

TEST(Files, ReadAndAtomicWrite) {
    TempFolder dir;
    const std::string path = dir.file("new/folder/file.bin");
    EXPECT_FALSE(Files::readFile(path).has_value());

    // The length is given because the text holds a zero byte; without it the string would end
    // after the first letter.
    const std::string bytes("a\0b\nc\xff", 6);
    ASSERT_TRUE(Files::writeFileAtomic(path, bytes));
    EXPECT_EQ(Files::readFile(path).value_or(""), bytes);
    ASSERT_TRUE(Files::writeFileAtomic(path, "shorter"));
    EXPECT_EQ(Files::readFile(path).value_or(""), "shorter");
    // A bounded read stops at its limit, past the 64 KiB of one read too.
    EXPECT_EQ(Files::readFile(path, 3).value_or(""), "sho");
    EXPECT_EQ(Files::readFile(path, 100).value_or(""), "shorter");
    // The limit of 70000 ends 4464 bytes past the first 65536, inside a file that goes on to
    // 200000.
    const std::string big(200000, 'x');
    ASSERT_TRUE(Files::writeFileAtomic(path, big));
    EXPECT_EQ(Files::readFile(path, 70000).value_or("").size(), 70000u);

    // A throw-away folder's writes skip the disk syncs but stay whole.
    Files::setSyncWrites(false);
    // EXPECT, not ASSERT: a failure must not leave the test before the switch is set back for the
    // tests that follow.
    EXPECT_TRUE(Files::writeFileAtomic(path, "unsynced"));
    Files::setSyncWrites(true);
    EXPECT_EQ(Files::readFile(path).value_or(""), "unsynced");

    // Four writes went to this folder, and no temporary file may remain beside the result.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("new/folder"))) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"file.bin"});
}

TEST(Files, FailedWriteKeepsTheOldFileAndSaysWhy) {
    TempFolder dir;
    const std::string path = dir.file("locked/file.txt");
    ASSERT_TRUE(Files::writeFileAtomic(path, "old"));
    // Root writes into a read-only folder, so it is stopped by a folder where
    // the temporary file would go.
    const bool root = ::geteuid() == 0;
    // This has to be the very name writeFileAtomic picks for its temporary file, or root's write
    // would succeed and the test fail.
    const std::string blocker = path + ".tmp-" + std::to_string(::getpid());
    if (root) ASSERT_EQ(::mkdir(blocker.c_str(), 0755), 0);
    else ASSERT_EQ(::chmod(dir.file("locked").c_str(), 0555), 0);
    std::string error;
    EXPECT_FALSE(Files::writeFileAtomic(path, "new", &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // Undone here because entries of a folder without write permission cannot be deleted.
    if (root) ::rmdir(blocker.c_str());
    else ::chmod(dir.file("locked").c_str(), 0755);
    EXPECT_EQ(Files::readFile(path).value_or(""), "old");
}
