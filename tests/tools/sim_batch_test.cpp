// The simulator's many-run commands as a user runs them: --batch, --check on
// workers, and the cheapest-bridge search.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "support/temp_folder.h"

namespace {

// Arguments are fixed strings of this file, never outside input.
CommandRun sim(const std::string& args) { return runCommand(std::string(SPANWRIGHT_SIM) + " " + args); }

// A final newline adds no empty entry, but blank lines in the middle are kept, so the callers'
// line counts include them.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string writeFile(const testsupport::TempFolder& folder, const std::string& name, const std::string& text) {
    const std::string path = folder.path() + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a simulator is started on it.
    std::ofstream(path) << text;
    return path;
}

// The text after "key: " on the line that starts with it.
std::string field(const std::string& out, const std::string& key) {
    // The prefix test matches at position 0 only, and the first such line wins. A missing key
    // gives "", the same as a key with an empty value.
    for (const std::string& line : linesOf(out))
        if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
    return "";
}

} // namespace

TEST(SimBatch, PlaysEveryLineInOrderAndABadLineDoesNotStopIt) {
    testsupport::TempFolder folder;
    const std::string batch = writeFile(folder, "jobs.txt",
                                        "# level 1 three ways, then bad lines between good ones\n"
                                        "1 12060909:END\n"
                                        "\n"
                                        "1 END 30\n"
                                        "1 12060909:END 1\n"
                                        "x END\n"
                                        "51 END\n"
                                        "+1 END\n"
                                        "1\n"
                                        "1 END 30 extra\n"
                                        "1 END nan\n"
                                        "1 END 0\n"
                                        "1 1206:END\n"
                                        "   2 10071305:END   \r\n");
    // One entry per output line, in input order. Each is matched as a substring, so the rest of a
    // message may change without breaking the test.
    const struct Expect {
        const char* mentions;
    } expected[] = {
        {"\"outcome\": \"won\""},
        {"\"outcome\": \"lost\""},
        {"\"outcome\": \"timeout\""},
        {"{\"line\": 6, \"error\": \"level \\\"x\\\""},
        {"{\"line\": 7, \"error\": \"level \\\"51\\\""},
        {"{\"line\": 8, \"error\": \"level \\\"+1\\\""},
        {"{\"line\": 9, \"error\": \"a job is LEVEL CONSTRUCTION [SECONDS]\"}"},
        {"{\"line\": 10, \"error\": \"a job is"},
        {"{\"line\": 11, \"error\": \"seconds \\\"nan\\\""},
        {"{\"line\": 12, \"error\": \"seconds \\\"0\\\""},
        {"{\"line\": 13, \"error\": \"record 1"},
        {"{\"level\": 2, \"outcome\": \"won\""},
    };
    // Three workers can finish jobs out of order, yet the output has to follow the input just as
    // with one.
    for (const char* jobs : {"--jobs 1", "--jobs 3"}) {
        const CommandRun r = sim("--batch " + batch + " " + jobs);
        // The bad lines make the status 3 even though the good jobs around them were played.
        EXPECT_EQ(r.status, 3) << r.out;
        const auto lines = linesOf(r.out);
        // This has to be an ASSERT, because the loop below uses the same index for both lists.
        ASSERT_EQ(lines.size(), std::size(expected)) << r.out;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(expected[i].mentions), std::string::npos) << jobs << ": " << lines[i];
    }
    // A line's run prints what --json prints for it alone.
    EXPECT_EQ(linesOf(sim("--batch " + batch + " --jobs 2").out)[0],
              linesOf(sim("--level 1 --construction 12060909:END --json").out)[0]);
}

TEST(SimBatch, ReadsStandardInputAndRefusesWhatItCannotRead) {
    // The doubled backslashes leave \n for the shell's printf to turn into line breaks, giving two
    // jobs on standard input.
    const CommandRun piped = runCommand("printf '2 10071305:END\\n1 END 2\\n' | " + std::string(SPANWRIGHT_SIM) +
                                        " --batch - --jobs 2");
    // A timeout is a valid result: the second job does not win, and the status is still 0.
    EXPECT_EQ(piped.status, 0) << piped.out;
    const auto lines = linesOf(piped.out);
    ASSERT_EQ(lines.size(), 2u) << piped.out;
    EXPECT_NE(lines[0].find("\"level\": 2, \"outcome\": \"won\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"level\": 1, \"outcome\": \"timeout\""), std::string::npos) << lines[1];

    struct Case {
        const char* args;
        const char* mentions;
    } cases[] = {
        {"--batch /nonexistent/jobs", "not a plain file"},
        {"--batch /", "not a plain file"},
        {"--batch /dev/zero", "not a plain file"},
        {"--batch", "needs a file name"},
        {"--batch - --level 1", "--batch takes only --jobs"},
        {"--batch - --json", "--batch takes only --jobs"},
        {"--batch - --check", "give one of"},
        {"--batch - --jobs 0", "--jobs needs a whole number"},
        {"--batch - --jobs 0x4", "--jobs needs a whole number"},
        {"--batch - --jobs 4.0", "--jobs needs a whole number"},
        {"--batch - --jobs 99999999999999999999", "--jobs needs a whole number"},
        {"--level 1 --jobs 2", "--jobs goes with"},
        {"--level 1 --seed 3", "go with --cheapest"},
    };
    for (const Case& c : cases) {
        // Standard input is empty here, so a "--batch -" case that got past the argument check
        // would meet end of file and not wait on a terminal.
        const CommandRun r = sim(std::string(c.args) + " < /dev/null");
        EXPECT_EQ(r.status, 3) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(SimCheck, WorkersPrintTheSameLinesAsOne) {
    const CommandRun one = sim("--check --jobs 1");
    const CommandRun many = sim("--check --jobs 4");
    // The full text is compared, so neither the order of the levels nor anything else printed may
    // depend on the number of workers.
    EXPECT_EQ(one.out, many.out);
    // Only equality is asked of the full check's status; the single level below is the one that
    // must give 0.
    EXPECT_EQ(one.status, many.status);
    EXPECT_NE(one.out.find("level  1  width"), std::string::npos) << one.out;
    EXPECT_NE(one.out.find(" broken\n"), std::string::npos) << one.out;
    const CommandRun level3 = sim("--check --level 3 --jobs 2");
    EXPECT_EQ(level3.status, 0) << level3.out;
    EXPECT_NE(level3.out.find("level  3  width"), std::string::npos) << level3.out;
}

TEST(SimCheapest, TheSameSeedGivesTheSameWinOnAnyWorkersAndItReplays) {
    // A few generations on a small level keep this short.
    const std::string args = "--cheapest --level 3 --generations 3 --seed 7";
    const CommandRun one = sim(args + " --jobs 1");
    const CommandRun three = sim(args + " --jobs 3");
    ASSERT_EQ(one.status, 0) << one.out;
    ASSERT_EQ(three.status, 0) << three.out;
    // The "search:" line is left out of the comparison and checked separately for its generation
    // count. All other lines must be identical for one and three workers.
    auto withoutTiming = [](const std::string& out) {
        std::string kept;
        for (const std::string& line : linesOf(out))
            if (line.rfind("search:", 0) != 0) kept += line + "\n";
        return kept;
    };
    EXPECT_EQ(withoutTiming(one.out), withoutTiming(three.out));
    EXPECT_NE(field(one.out, "search").find("3 generations"), std::string::npos) << one.out;

    // The printed win wins when played on its own, with the beams it says.
    const std::string win = field(one.out, "cheapest win");
    // Printed in the form --construction accepts, so it goes straight into the replay. The ASSERT
    // stops the test before an empty value could be passed on.
    const std::string construction = field(one.out, "construction");
    ASSERT_FALSE(construction.empty()) << one.out;
    const CommandRun replay = sim("--level 3 --construction " + construction);
    EXPECT_EQ(replay.status, 0) << replay.out;
    // The win text starts with its beam count, so everything before the first space is compared
    // with the replay's own count.
    const std::string beams = win.substr(0, win.find(' '));
    EXPECT_EQ(field(replay.out, "beams used"), beams) << win;
    const bool clean = win.find("no pin broken") != std::string::npos;
    // Checked in both directions: a win described as "no pin broken" must replay with 0 broken
    // joints, and one without those words must not.
    EXPECT_EQ(field(replay.out, "joints broken") == "0", clean) << win << "\n" << replay.out;
    EXPECT_LE(std::stoi(beams), 7) << "never dearer than the reference";

    // Another seed walks another way but still finds only wins.
    const CommandRun other = sim("--cheapest --level 3 --generations 2 --seed 8 --jobs 2");
    EXPECT_EQ(other.status, 0) << other.out;
}

TEST(SimCheapest, RefusesWhatItCannotSearch) {
    struct Case {
        const char* args;
        // Status 3 goes with arguments or records that cannot be used, such as level 51 or the
        // short record 1206. Status 1 goes with constructions that can be read but give the search
        // no start: one does not win, the other keeps only 1 of its beams.
        int status;
        const char* mentions;
    } cases[] = {
        {"--cheapest", 3, "--level is required"},
        {"--cheapest --level 6 --solutions /nonexistent", 3, "no reference to start from"},
        {"--cheapest --level 1 --construction END --generations 1", 1, "does not win"},
        {"--cheapest --level 1 --construction 12060909:00000909:END --generations 1", 1, "keeps only 1 of them"},
        {"--cheapest --level 1 --construction 1206:END", 3, "record 1"},
        {"--cheapest --level 1 --seconds-budget 0", 3, "--seconds-budget needs"},
        {"--cheapest --level 1 --seconds-budget nan", 3, "--seconds-budget needs"},
        {"--cheapest --level 1 --seed -1", 3, "--seed needs"},
        {"--cheapest --level 1 --generations 0", 3, "--generations needs"},
        {"--cheapest --level 1 --json", 3, "prints its own lines"},
        {"--cheapest --level 51", 3, "levels are 1 to 50"},
    };
    for (const Case& c : cases) {
        const CommandRun r = sim(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(SimWorkers, CtrlCStopsTheWorkersAndLeavesNoFolderBehind) {
    // Runs that take many seconds together; the interrupt comes after one.
    testsupport::TempFolder folder;
    std::string lines;
    // Enough jobs that the batch is still running when the interrupt arrives; a finished run would
    // never report one.
    for (int i = 0; i < 3000; ++i) lines += "1 12060909:END\n";
    const std::string batch = writeFile(folder, "long.txt", lines);
    // TMPDIR points the simulator at this empty folder, so whatever is found there afterwards was
    // left by the run.
    const std::string temp = folder.path() + "/tmp";
    std::filesystem::create_directories(temp);
    // The second entry is wrapped in std::string because both elements of the braced list must
    // have the same type.
    for (const std::string& args : {"--batch " + batch + " --jobs 3", std::string("--cheapest --level 8 --jobs 3")}) {
        // The shell runs the simulator in the background, interrupts that one process after a
        // second and echoes its status, since runCommand would otherwise see only the shell's own.
        // A shell without job control starts background commands with SIGINT ignored, so the
        // simulator has to set its own handler for this to work. The expected 130 is 128 plus 2,
        // the number of SIGINT.
        const CommandRun r = runCommand("TMPDIR=" + temp + " " + SPANWRIGHT_SIM + " " + args +
                                        " 2>&1 & pid=$!; sleep 1; kill -INT $pid; wait $pid; echo status $?");
        EXPECT_NE(r.out.find("interrupted"), std::string::npos) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("status 130"), std::string::npos) << args << "\n" << r.out;
        for (const std::string& line : linesOf(r.out)) {
            // Only result lines start with a brace; the "interrupted" message and the echoed
            // status are passed over. A result that was printed must be complete, even when the
            // run was cut off.
            if (line.rfind("{", 0) == 0) {
                EXPECT_EQ(line.back(), '}') << "a line cut short: " << line;
            }
        }
        // Looked at after each command, so a leftover is reported with the arguments of the run
        // that had just ended.
        for (const auto& entry : std::filesystem::directory_iterator(temp)) {
            ADD_FAILURE() << args << " left " << entry.path();
        }
    }
}
