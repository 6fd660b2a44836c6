/*
 * Checks a settings store that keeps typed values in memory, reads its file when constructed and
 * writes it on flush. The tests write through one store and read back through a second one on the
 * same path, so that what they compare has really been on disk. Damaged input is written to the
 * path before a store is constructed; the test then looks at the load result, at what was
 * recovered and at the single line on stderr. Others kill processes in the middle of a flush,
 * plant leftover temporary files, or count how often a batch writes.
 */
#include "engine/files.h"
#include "engine/store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::Files;
using engine::KeyValueStore;
using testsupport::TempFolder;

namespace {

// A file that cannot be read gives "<missing>", so a failed comparison tells an absent file from
// an empty one.
std::string slurp(const std::string& path) {
    return Files::readFile(path).value_or("<missing>");
}

// Sorted, because directory iteration comes in no fixed order.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Unlike ==, this tells 0.0 from -0.0, so a lost sign is noticed.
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
    // A removed key is absent again, not a key holding zero.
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

    // Between numbers the store converts: 2.75 is cut to 2, 1e300 is held at INT_MAX, and true
    // reads as 1. The text "12" is not parsed into a number, nor is a number turned into text;
    // both give the default.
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
    // Texts that would break a careless line format: blanks and line breaks, a literal backslash
    // sequence, lines that look like the file's own header, entry or end line, and bytes outside
    // ASCII. They are used in keys as well as in values.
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
    // Values that a rounded decimal form would lose: both zeros, the neighbour of 1.0, the
    // smallest denormal, the extremes and the infinities.
    const std::vector<double> doubles = {
        0.0, -0.0, 0.1, 1.0 / 3.0, -2.5e-8, 29412345.0, 29412345.5, DBL_MAX, -DBL_MAX,
        DBL_MIN, 4.9e-324, std::nextafter(1.0, 2.0), INFINITY, -INFINITY,
    };
    {
        KeyValueStore store(path);
        for (size_t i = 0; i < oddTexts.size(); ++i) {
            store.setString("text " + oddTexts[i], oddTexts[i]);
            // Gives negative numbers of several digits without overflow; the largest index, 11,
            // makes -11000033.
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
    // The first store is gone by now, so what this one knows comes from the file.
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
    // NaN is checked by kind, as it never equals itself.
    EXPECT_TRUE(std::isnan(again.getDouble("nan")));
    EXPECT_EQ(again.getInt("min"), INT_MIN);
    EXPECT_EQ(again.getInt("max"), INT_MAX);
    EXPECT_TRUE(again.has("no"));
    EXPECT_FALSE(again.getBool("no"));
    EXPECT_TRUE(again.getBool("yes"));
    // Two entries for each text, one for each double, and the five set by name: nan, min, max, yes
    // and no.
    EXPECT_EQ(again.size(), oddTexts.size() * 2 + doubles.size() + 5);
}

TEST(KeyValueStore, FileIsLineBasedTextWithAHeader) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    KeyValueStore store(path);
    store.setString("a b", "x\ny");
    store.setInt("coins", 12);
    ASSERT_TRUE(store.flush());
    // Pins the format byte for byte: a header with the version, then type letter, key and value
    // split by single blanks, and last the number of entries. Since blanks and line breaks
    // structure the file, those inside a key or value are written as \x20 and \x0a.
    EXPECT_EQ(slurp(path), "spanwright-store 1\ns a\\x20b x\\x0ay\ni coins 12\nend 2\n");
}

TEST(KeyValueStore, NothingReachesTheFileBeforeFlush) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    KeyValueStore store(path);
    store.setInt("coins", 1);
    // This first flush replaces no file and so makes no backup, which is why the folder listing at
    // the end holds a single name.
    ASSERT_TRUE(store.flush());
    store.setInt("coins", 2);
    // A second store sees the saved 1 while the first one holds 2 in memory; reload then drops
    // that unsaved 2.
    EXPECT_EQ(KeyValueStore(path).getInt("coins"), 1);
    store.reload();
    EXPECT_EQ(store.getInt("coins"), 1);
    // A flush leaves no temporary file behind.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"settings.store"});
}

struct DamagedFile {
    const char* what;
    std::string text;
    KeyValueStore::Values stillReads;  // what the store goes on from (there is no backup)
};

// Lets the test framework name a failing case by its short label instead of dumping the file's
// bytes.
void PrintTo(const DamagedFile& f, std::ostream* os) { *os << f.what; }

class KeyValueStoreDamage : public testing::TestWithParam<DamagedFile> {};

TEST_P(KeyValueStoreDamage, IsMovedAsideAndEveryEntryThatStillReadsIsKept) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    // No backup is written beside it, so whatever the store recovers has to come from the damaged
    // text itself.
    ASSERT_TRUE(Files::writeFileAtomic(path, GetParam().text));

    // The capture has to surround the constructor, because that is where the file is loaded and
    // the damage reported.
    testing::internal::CaptureStderr();
    KeyValueStore store(path);
    std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(store.loadResult(), KeyValueStore::LoadResult::MovedAside);
    KeyValueStore::Values kept;
    // getString gives the empty text for a number, and that is how this loop tells the two types
    // apart.
    for (const std::string& key : store.keys()) {
        // The table holds whole numbers and non-empty texts only.
        kept[key] = store.getString(key).empty() ? KeyValueStore::Value(store.getInt(key))
                                                 : KeyValueStore::Value(store.getString(key));
    }
    EXPECT_EQ(kept, GetParam().stillReads);
    EXPECT_EQ(store.recovered(),
              kept.empty() ? KeyValueStore::Recovery::None : KeyValueStore::Recovery::Entries);
    // What was kept is the file again, so a start that saves nothing keeps it too.
    EXPECT_EQ(Files::isFile(path), !kept.empty());
    if (!kept.empty()) {
        // A further store on the same path must find the same keys, which shows the kept entries
        // were written back without a flush by the caller.
        EXPECT_EQ(KeyValueStore(path).keys(), store.keys());
    }
    // The damaged file is kept, byte for byte, under a new name.
    const std::string aside = store.movedAsidePath();
    // rfind with position 0 matches at the start only, so this checks a prefix.
    EXPECT_EQ(aside.rfind(path + ".corrupt-", 0), 0u) << aside;
    EXPECT_EQ(slurp(aside), GetParam().text);
    // One clear message naming both files and what was kept.
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find(aside), std::string::npos) << err;
    EXPECT_NE(err.find(kept.empty() ? "default settings" : "entries that still read"), std::string::npos) << err;
    // One line break means one message, however many things were wrong with the file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    // The game goes on and saves normally.
    store.setInt("coins", 5);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(KeyValueStore(path).getInt("coins"), 5);
    // Saving again must leave the set-aside copy as it was.
    EXPECT_EQ(slurp(aside), GetParam().text);
}

// Each case gives a file and the entries expected to survive it. An unreadable line costs just
// that line: "i b 2" with a stray byte loses b but keeps a and c. A last line without its line
// break is dropped even if it looks whole, since its value may have been cut. A wrong entry count
// or text after the end line marks the file as damaged but loses no readable entry, while a file
// with another version number yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Damaged, KeyValueStoreDamage,
    testing::Values(
        DamagedFile{"empty", "", {}},
        DamagedFile{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), {}},
        DamagedFile{"other format", "<?xml version=\"1.0\"?>\n<map/>\n", {}},
        DamagedFile{"newer version", "spanwright-store 2\ni coins 3\nend 1\n", {}},
        DamagedFile{"bad header", "spanwright-stprf 1\ni coins 3\nend 1\n", {{"coins", 3}}},
        DamagedFile{"cut before end line", "spanwright-store 1\ni coins 3\n", {{"coins", 3}}},
        DamagedFile{"cut inside a line", "spanwright-store 1\ni coins 3\ns allLevelData 0100", {{"coins", 3}}},
        DamagedFile{"count mismatch", "spanwright-store 1\ni coins 3\nend 2\n", {{"coins", 3}}},
        DamagedFile{"text after end", "spanwright-store 1\nend 0\ni coins 3\n", {{"coins", 3}}},
        DamagedFile{"bad int", "spanwright-store 1\ni coins 3x\ns name ab\nend 2\n", {{"name", "ab"}}},
        DamagedFile{"int overflow", "spanwright-store 1\ni coins 99999999999\nend 1\n", {}},
        DamagedFile{"bad double", "spanwright-store 1\nd fuel 1.2.3\nend 1\n", {}},
        DamagedFile{"bad bool", "spanwright-store 1\nb on yes\nend 1\n", {}},
        DamagedFile{"bad escape", "spanwright-store 1\ns key a\\q\nend 1\n", {}},
        DamagedFile{"short escape", "spanwright-store 1\ns key a\\x4\nend 1\n", {}},
        DamagedFile{"extra blank", "spanwright-store 1\ns key a b\ni coins 3\nend 2\n", {{"coins", 3}}},
        DamagedFile{"unknown type", "spanwright-store 1\nq key 1\nend 1\n", {}},
        DamagedFile{"one bad byte in the middle",
                    "spanwright-store 1\ni a 1\ni b 2\xff\ns c x\nend 3\n", {{"a", 1}, {"c", "x"}}}),
    [](const testing::TestParamInfo<DamagedFile>& info) {
        // Test names may hold letters, digits and underscores, so "bad int" becomes "bad_int". The
        // cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& c : name) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(KeyValueStore, TwoDamagedFilesInOneSecondAreBothKept) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    std::vector<std::string> asides;
    for (const char* text : {"first", "second"}) {
        // Neither text is a settings file, so nothing is kept and the path is free again for the
        // second round.
        ASSERT_TRUE(Files::writeFileAtomic(path, text));
        testing::internal::CaptureStderr();
        KeyValueStore store(path);
        testing::internal::GetCapturedStderr();
        asides.push_back(store.movedAsidePath());
    }
    // Checked first, because with equal names the second file would have replaced the first.
    ASSERT_NE(asides[0], asides[1]);
    EXPECT_EQ(slurp(asides[0]), "first");
    EXPECT_EQ(slurp(asides[1]), "second");
}

// A process killed at any moment of a flush leaves the old or the new
// complete file, never a mix or a cut one.
TEST(KeyValueStore, KillDuringFlushLeavesACompleteFile) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    // 3000 values of just over 200 bytes make a file of more than 600 kB, so that a flush takes
    // long enough to be hit.
    const int keys = 3000;
    const std::string padding(200, 'p');
    // Every value starts with its generation number, so a file mixing two flushes would show
    // values that disagree with the "generation" entry.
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
        // Besides timing the cycle, this leaves a complete generation 0 on disk for the first
        // child to load.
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
            // Carries on from the generation found on disk and has no exit: the child stays in
            // this loop until it is killed, and never returns into the test framework.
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
        // Confirms that the child was ended by a signal and did not exit by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        testing::internal::CaptureStderr();
        KeyValueStore store(path);
        std::string err = testing::internal::GetCapturedStderr();
        // Loaded rules out a damaged file: anything cut or mixed up would have been moved aside.
        ASSERT_EQ(store.loadResult(), KeyValueStore::LoadResult::Loaded) << "round " << round << ": " << err;
        // The numbered keys plus the "generation" entry.
        ASSERT_EQ(store.size(), static_cast<size_t>(keys + 1));
        int generation = store.getInt("generation");
        // Equal is allowed, since a kill may land before the child's first flush is complete.
        // Going backwards would mean that a finished save was lost.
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

// Each flush keeps the file it replaces as the backup, so a damaged file
// costs at most the last save.
TEST(KeyValueStore, ADamagedFileGivesWayToTheSaveBeforeIt) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    KeyValueStore store(path);
    store.setInt("coins", 1);
    store.setString("LevelData_3", "07030503:END");
    ASSERT_TRUE(store.flush());
    // Kept to compare with the backup, which has to be this file byte for byte after the next
    // flush.
    const std::string firstSave = slurp(path);
    store.setInt("coins", 2);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(slurp(store.backupPath()), firstSave);

    // One bad byte in the newest file.
    std::string damaged = slurp(path);
    // "coins " is six characters long, so this hits the digit and leaves "coins x", which is no
    // number.
    damaged[damaged.find("coins 2") + 6] = 'x';
    ASSERT_TRUE(Files::writeFileAtomic(path, damaged));

    testing::internal::CaptureStderr();
    KeyValueStore again(path);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(again.loadResult(), KeyValueStore::LoadResult::MovedAside);
    // A complete backup is preferred to picking readable lines out of the damaged file, so coins
    // goes back to 1 although LevelData_3 was still readable there.
    EXPECT_EQ(again.recovered(), KeyValueStore::Recovery::Backup);
    EXPECT_EQ(again.getInt("coins"), 1);
    EXPECT_EQ(again.getString("LevelData_3"), "07030503:END");
    EXPECT_EQ(slurp(again.movedAsidePath()), damaged);
    EXPECT_NE(err.find("goes on from the save before"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The backup's contents are put back at the path during the load, so a start that never saves
    // still leaves a good file.
    EXPECT_EQ(slurp(path), firstSave) << "the file again, before anything is saved";

    // The good backup stays until a good file stands beside it again.
    again.setInt("coins", 3);
    ASSERT_TRUE(again.flush());
    EXPECT_EQ(slurp(again.backupPath()), firstSave);
    const std::string third = slurp(path);
    again.setInt("coins", 4);
    ASSERT_TRUE(again.flush());
    // Two good files stand side by side now, so the normal rule applies again: the save with coins
    // 3 is the backup of the one with coins 4.
    EXPECT_EQ(slurp(again.backupPath()), third);
    EXPECT_EQ(KeyValueStore(path).getInt("coins"), 4);
}

TEST(KeyValueStore, WhenTheBackupIsDamagedTooEveryEntryThatReadsIsKept) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    // The newer file was cut off; its backup lost a line in the middle.
    ASSERT_TRUE(Files::writeFileAtomic(path, "spanwright-store 1\ni coins 7\ns LevelData_3 0703\\x3aEND\ns allLev"));
    // The backup's end line counts four entries, but one line is a bare "i", so it is damaged too
    // and neither file can be used whole.
    ASSERT_TRUE(Files::writeFileAtomic(path + ".backup",
                                       "spanwright-store 1\ns allLevelData 31000\ni coins 5\ni\nb sound 1\nend 4\n"));
    testing::internal::CaptureStderr();
    KeyValueStore store(path);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.recovered(), KeyValueStore::Recovery::Entries);
    // The result joins both files: LevelData_3 is in the newer one, allLevelData and sound in the
    // backup. coins is in both, as 7 and as 5.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"LevelData_3", "allLevelData", "coins", "sound"}));
    EXPECT_EQ(store.getInt("coins"), 7) << "the newer file's entries come first";
    // The escape \x3a is undone on this path as well and gives the colon.
    EXPECT_EQ(store.getString("LevelData_3"), "0703:END");
    EXPECT_EQ(store.getString("allLevelData"), "31000");
    EXPECT_TRUE(store.getBool("sound"));
    EXPECT_NE(err.find("4 entries that still read"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// What no settings file of ours can be is refused before it is read, kept
// aside like any damaged file, and the store goes on from its backup.
TEST(KeyValueStore, NoRegularFileOrAnOversizedOneIsRefused) {
    // Puts something unusable at the path; make tells whether that worked, and reason is a phrase
    // the message has to contain.
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"link to /dev/zero", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; },
         "not a regular file"},
        {"pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, "not a regular file"},
        {"oversized file",
         [](const std::string& p) {
             // Sparse: no disk space taken.
             int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             // One byte past the limit, the smallest size that must be refused.
             bool made = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(KeyValueStore::kMostFileBytes) + 1) == 0;
             if (fd >= 0) ::close(fd);
             return made;
         },
         "larger than"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string path = dir.file("settings.store");
        {
            KeyValueStore before(path);
            before.setInt("coins", 9);
            ASSERT_TRUE(before.flush());
            // Two flushes are needed for a backup: the file then holds 10 and the backup 9, so
            // reading 9 later shows which one was used.
            before.setInt("coins", 10);
            ASSERT_TRUE(before.flush());
        }
        // Makes room at the path. The backup beside it stays.
        ASSERT_EQ(::unlink(path.c_str()), 0);
        ASSERT_TRUE(c.make(path)) << c.what << ": " << std::strerror(errno);

        testing::internal::CaptureStderr();
        // Must return at all: /dev/zero never ends, and opening a pipe for reading waits for a
        // writer.
        KeyValueStore store(path);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store.loadResult(), KeyValueStore::LoadResult::MovedAside) << c.what;
        EXPECT_EQ(store.recovered(), KeyValueStore::Recovery::Backup) << c.what;
        EXPECT_EQ(store.getInt("coins"), 9) << c.what;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
        struct stat st;
        // lstat looks at the moved entry itself and does not follow the link to its target.
        EXPECT_EQ(::lstat(store.movedAsidePath().c_str(), &st), 0) << c.what << ": nothing is lost";
        store.setInt("coins", 11);
        // The path is free again, so saving works as usual.
        EXPECT_TRUE(store.flush()) << c.what;
        EXPECT_EQ(KeyValueStore(path).getInt("coins"), 11) << c.what;
    }
}

TEST(KeyValueStore, AFlushTheNextStartWouldRefuseKeepsTheOldFile) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    KeyValueStore store(path);
    store.setInt("coins", 4);
    ASSERT_TRUE(store.flush());
    // The value alone is as large as the limit, so with the header, the key and the end line the
    // file would be too big to load.
    store.setString("huge", std::string(KeyValueStore::kMostFileBytes, 'x'));
    testing::internal::CaptureStderr();
    // The flush has to refuse before it replaces the file; a file written at this size would be
    // moved aside at the next start.
    EXPECT_FALSE(store.flush());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("settings not saved"), std::string::npos) << err;
    KeyValueStore disk(path);
    EXPECT_EQ(disk.loadResult(), KeyValueStore::LoadResult::Loaded);
    EXPECT_EQ(disk.getInt("coins"), 4);
}

// A flush killed midway leaves "<file>.tmp-<pid>"; the next load removes
// those whose process is gone, and nothing else.
TEST(KeyValueStore, TemporaryFilesOfKilledFlushesAreRemoved) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    // Once the child has been waited for, its pid names no running process, which makes its file a
    // leftover.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    pid_t alive = ::fork();
    ASSERT_GE(alive, 0);
    // This child sleeps until it is killed, so its pid stays in use while the store loads.
    if (alive == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string stale = "settings.store.tmp-" + std::to_string(gone);
    const std::string ours = "settings.store.tmp-" + std::to_string(::getpid());
    const std::string writing = "settings.store.tmp-" + std::to_string(alive);
    const std::string otherFile = "analytics.jsonl.tmp-" + std::to_string(gone);
    // Five names, of which two should go: the ended child's and the one with this process's own
    // pid. The living child's file, another file's leftover and the name without a numeric pid
    // have to stay.
    for (const std::string& name : {stale, ours, writing, otherFile, std::string("settings.store.tmp-x1")}) {
        ASSERT_TRUE(Files::writeFileAtomic(dir.file(name), std::string(1000, 'p')));
    }
    // The constructor does the clean-up. It has to run before the sleeping child is killed, or
    // that child's file would count as a leftover too.
    KeyValueStore store(path);
    ::kill(alive, SIGKILL);
    ::waitpid(alive, nullptr, 0);
    std::vector<std::string> left = filesIn(dir.path());
    std::vector<std::string> expected = {otherFile, writing, "settings.store.tmp-x1"};
    // filesIn returns sorted names, so the expected list is sorted to match.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

TEST(KeyValueStore, ABatchFlushesOnceAtItsEnd) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    KeyValueStore store(path);
    {
        KeyValueStore::Batch outer(store);
        store.setInt("a", 1);
        // Inside a batch a flush reports success and is merely noted; the write comes when the
        // batch ends.
        EXPECT_TRUE(store.flush());
        {
            // Ending an inner batch does not write either. The count is still 0 below, so the
            // outermost batch decides.
            KeyValueStore::Batch inner(store);
            store.setInt("b", 2);
            store.flush();
        }
        store.setInt("c", 3);
        store.flush();
        EXPECT_EQ(store.fileWrites(), 0u);
        EXPECT_FALSE(Files::isFile(path)) << "nothing is written before the batch ends";
    }
    // Three flushes were asked for and one write was made, holding the values of all three.
    EXPECT_EQ(store.fileWrites(), 1u);
    KeyValueStore disk(path);
    EXPECT_EQ(disk.getInt("a") + disk.getInt("b") + disk.getInt("c"), 6);

    // Without a flush asked for inside, the batch writes nothing.
    {
        // A batch delays flushes but does not cause one, so d stays in memory.
        KeyValueStore::Batch batch(store);
        store.setInt("d", 4);
    }
    EXPECT_EQ(store.fileWrites(), 1u);
    EXPECT_FALSE(KeyValueStore(path).has("d"));
}

// The after-write step (the browser build keeps its saved game with it)
// sees every file written, once, and only when the file is complete on disk.
TEST(KeyValueStore, TheAfterWriteStepSeesEachWrittenFileOnce) {
    TempFolder dir;
    const std::string path = dir.file("settings.store");
    KeyValueStore store(path);
    std::vector<int> coinsOnDisk;
    // Reads the value through a fresh store on the same path, so it records what is on disk at
    // that moment, not what the writing store has in memory.
    store.setAfterWrite([&] { coinsOnDisk.push_back(KeyValueStore(path).getInt("coins")); });

    store.setInt("coins", 4);
    ASSERT_TRUE(store.flush());
    // With no change since the last flush there is nothing to write; the call still succeeds, and
    // the step does not run.
    EXPECT_TRUE(store.flush()) << "nothing changed";
    {
        KeyValueStore::Batch batch(store);
        // This 5 is overwritten before the batch ends, so it never reaches the file or the
        // recorded list.
        store.setInt("coins", 5);
        store.flush();
        store.setInt("coins", 6);
        store.flush();
        EXPECT_EQ(coinsOnDisk.size(), 1u) << "a batch writes at its end";
    }
    // A write that fails is no write.
    store.setString("huge", std::string(KeyValueStore::kMostFileBytes, 'x'));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    testing::internal::GetCapturedStderr();
    // 4 from the plain flush and 6 from the end of the batch. Neither the unchanged flush nor the
    // failed one added an entry.
    EXPECT_EQ(coinsOnDisk, (std::vector<int>{4, 6}));
}
