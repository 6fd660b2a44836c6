#include "engine/files.h"
#include "engine/store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::Files;
using engine::KeyValueStore;
using testsupport::TempFolder;

namespace {

std::string slurp(const std::string& path) {
    return Files::readFile(path).value_or("<missing>");
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(KeyValueStore, AbsentKeysReadAsDefaults) {
    TempFolder dir;
    KeyValueStore store(dir.file("settings.store"));
    EXPECT_EQ(store.loadResult(), KeyValueStore::LoadResult::Missing);
    EXPECT_EQ(store.getInt("nope"), 0);
    EXPECT_EQ(store.getDouble("nope"), 0.0);
    EXPECT_FALSE(store.getBool("nope"));
    EXPECT_EQ(store.getString("nope"), "");
    EXPECT_FALSE(store.has("nope"));

    store.setInt("coins", 7);
    store.remove("coins");
    EXPECT_FALSE(store.has("coins"));
    EXPECT_EQ(store.getInt("coins"), 0);
}

TEST(KeyValueStore, NumbersConvertButTextAndNumbersDoNotMix) {
    TempFolder dir;
    KeyValueStore store(dir.file("settings.store"));
    store.setInt("i", 3);
    store.setDouble("d", 2.75);
    store.setDouble("big", 1e300);
    store.setBool("b", true);
    store.setString("s", "12");

    EXPECT_EQ(store.getDouble("i"), 3.0);
    EXPECT_TRUE(store.getBool("i"));
    EXPECT_EQ(store.getInt("d"), 2);
    EXPECT_EQ(store.getInt("big"), INT_MAX);
    EXPECT_EQ(store.getInt("b"), 1);
    EXPECT_EQ(store.getInt("s"), 0);
    EXPECT_EQ(store.getString("i"), "");
}

TEST(KeyValueStore, EveryTypeAndOddBytesSurviveAFlush) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    const std::vector<std::string> oddTexts = {
        "",
        " ",
        "two words",
        "line\nbreak\r\n",
        "tab\there",
        "back\\slash \\x41 not an escape",
        "end 3",
        "spanwright-store 1",
        "s key value",
        "caf\xc3\xa9 \xe2\x82\xac",
        std::string("\x01\x7f\x80\xfe\xff", 5),
        std::string(5000, 'x'),
    };
    const std::vector<double> doubles = {
        0.0, -0.0, 0.1, 1.0 / 3.0, -2.5e-8, 29412345.0, 29412345.5, DBL_MAX, -DBL_MAX,
        DBL_MIN, 4.9e-324, std::nextafter(1.0, 2.0), INFINITY, -INFINITY,
    };
    {
        KeyValueStore store(path);
        for (size_t i = 0; i < oddTexts.size(); ++i) {
            store.setString("text " + oddTexts[i], oddTexts[i]);
            store.setInt("int" + std::to_string(i), static_cast<int>(i) * -1000003);
        }
        for (size_t i = 0; i < doubles.size(); ++i) store.setDouble("double" + std::to_string(i), doubles[i]);
        store.setDouble("nan", NAN);
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        store.setBool("yes", true);
        store.setBool("no", false);
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore again(path);
    ASSERT_EQ(again.loadResult(), KeyValueStore::LoadResult::Loaded);
    for (size_t i = 0; i < oddTexts.size(); ++i) {
        EXPECT_EQ(again.getString("text " + oddTexts[i]), oddTexts[i]) << "text " << i;
        EXPECT_EQ(again.getInt("int" + std::to_string(i)), static_cast<int>(i) * -1000003);
    }
    for (size_t i = 0; i < doubles.size(); ++i) {
        double got = again.getDouble("double" + std::to_string(i));
        EXPECT_TRUE(sameBits(got, doubles[i])) << "double " << i << ": " << got << " vs " << doubles[i];
    }
    EXPECT_TRUE(std::isnan(again.getDouble("nan")));
    EXPECT_EQ(again.getInt("min"), INT_MIN);
    EXPECT_EQ(again.getInt("max"), INT_MAX);
    EXPECT_TRUE(again.has("no"));
    EXPECT_FALSE(again.getBool("no"));
    EXPECT_TRUE(again.getBool("yes"));
    EXPECT_EQ(again.size(), oddTexts.size() * 2 + doubles.size() + 5);
}

TEST(KeyValueStore, FileIsLineBasedTextWithAHeader) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    KeyValueStore store(path);
    store.setString("a b", "x\ny");
    store.setInt("coins", 12);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(slurp(path), "spanwright-store 1\ns a\\x20b x\\x0ay\ni coins 12\nend 2\n");
}

TEST(KeyValueStore, NothingReachesTheFileBeforeFlush) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    KeyValueStore store(path);
    store.setInt("coins", 1);
    ASSERT_TRUE(store.flush());
    store.setInt("coins", 2);
    EXPECT_EQ(KeyValueStore(path).getInt("coins"), 1);
    store.reload();
    EXPECT_EQ(store.getInt("coins"), 1);
    // A flush leaves no temporary file behind.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"settings.store"});
}

struct DamagedFile {
    const char* what;
    std::string text;
};

void PrintTo(const DamagedFile& f, std::ostream* os) { *os << f.what; }

class KeyValueStoreDamage : public testing::TestWithParam<DamagedFile> {};

TEST_P(KeyValueStoreDamage, IsMovedAsideAndTheStoreStartsEmpty) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    ASSERT_TRUE(Files::writeFileAtomic(path, GetParam().text));

    testing::internal::CaptureStderr();
    KeyValueStore store(path);
    std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(store.loadResult(), KeyValueStore::LoadResult::MovedAside);
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(Files::isFile(path));
    // The damaged file is kept, byte for byte, under a new name.
    const std::string aside = store.movedAsidePath();
    EXPECT_EQ(aside.rfind(path + ".corrupt-", 0), 0u) << aside;
    EXPECT_EQ(slurp(aside), GetParam().text);
    // One clear message naming both files.
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find(aside), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    // The game goes on and saves normally.
    store.setInt("coins", 5);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(KeyValueStore(path).getInt("coins"), 5);
    EXPECT_EQ(slurp(aside), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, KeyValueStoreDamage,
    testing::Values(
        DamagedFile{"empty", ""},
        DamagedFile{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)},
        DamagedFile{"other format", "<?xml version=\"1.0\"?>\n<map/>\n"},
        DamagedFile{"newer version", "spanwright-store 2\nend 0\n"},
        DamagedFile{"cut before end line", "spanwright-store 1\ni coins 3\n"},
        DamagedFile{"cut inside a line", "spanwright-store 1\ni coins 3\ns allLevelData 0100"},
        DamagedFile{"count mismatch", "spanwright-store 1\ni coins 3\nend 2\n"},
        DamagedFile{"text after end", "spanwright-store 1\nend 0\ni coins 3\n"},
        DamagedFile{"bad int", "spanwright-store 1\ni coins 3x\nend 1\n"},
        DamagedFile{"int overflow", "spanwright-store 1\ni coins 99999999999\nend 1\n"},
        DamagedFile{"bad double", "spanwright-store 1\nd fuel 1.2.3\nend 1\n"},
        DamagedFile{"bad bool", "spanwright-store 1\nb on yes\nend 1\n"},
        DamagedFile{"bad escape", "spanwright-store 1\ns key a\\q\nend 1\n"},
        DamagedFile{"short escape", "spanwright-store 1\ns key a\\x4\nend 1\n"},
        DamagedFile{"extra blank", "spanwright-store 1\ns key a b\nend 1\n"},
        DamagedFile{"unknown type", "spanwright-store 1\nq key 1\nend 1\n"}),
    [](const testing::TestParamInfo<DamagedFile>& info) {
        std::string name = info.param.what;
        for (char& c : name) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(KeyValueStore, TwoDamagedFilesInOneSecondAreBothKept) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    std::vector<std::string> asides;
    for (const char* text : {"first", "second"}) {
        ASSERT_TRUE(Files::writeFileAtomic(path, text));
        testing::internal::CaptureStderr();
        KeyValueStore store(path);
        testing::internal::GetCapturedStderr();
        asides.push_back(store.movedAsidePath());
    }
    ASSERT_NE(asides[0], asides[1]);
    EXPECT_EQ(slurp(asides[0]), "first");
    EXPECT_EQ(slurp(asides[1]), "second");
}

// A process killed at any moment of a flush leaves the old or the new
// complete file, never a mix or a cut one.
TEST(KeyValueStore, KillDuringFlushLeavesACompleteFile) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    const int keys = 3000;
    const std::string padding(200, 'p');
    auto fill = [&](KeyValueStore& store, int generation) {
        for (int k = 0; k < keys; ++k) {
            store.setString("key" + std::to_string(k), std::to_string(generation) + padding);
        }
        store.setInt("generation", generation);
    };
    // One fill and flush, timed, so the kills land inside the children's
    // work on fast and slow (sanitizer) builds alike.
    auto started = std::chrono::steady_clock::now();
    {
        KeyValueStore store(path);
        fill(store, 0);
        ASSERT_TRUE(store.flush());
    }
    const auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

    int lastSeen = 0;
    for (int round = 0; round < 20; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KeyValueStore store(path);
            for (int g = store.getInt("generation") + 1;; ++g) {
                fill(store, g);
                store.flush();
            }
        }
        // Between about one and four cycles: the child is loading, filling,
        // writing or renaming.
        ::usleep(static_cast<useconds_t>(cycle.count() * (1.0 + 0.6 * (round % 6))));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        testing::internal::CaptureStderr();
        KeyValueStore store(path);
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(store.loadResult(), KeyValueStore::LoadResult::Loaded) << "round " << round << ": " << err;
        ASSERT_EQ(store.size(), static_cast<size_t>(keys + 1));
        int generation = store.getInt("generation");
        EXPECT_GE(generation, lastSeen);
        for (int k = 0; k < keys; ++k) {
            ASSERT_EQ(store.getString("key" + std::to_string(k)), std::to_string(generation) + padding)
                << "round " << round << " key " << k;
        }
        lastSeen = generation;
    }
    // The children did get flushes through, so the kills landed mid-work.
    EXPECT_GT(lastSeen, 0);
    RecordProperty("generations", lastSeen);
}
