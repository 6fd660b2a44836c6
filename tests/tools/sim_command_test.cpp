// The simulator command as a user runs it: output, exit status, bad input.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "command_run.h"
#include "scene/LevelRun.h"

namespace {

using SimRun = CommandRun;

// Arguments are fixed strings of this file, never outside input.
SimRun sim(const std::string& args) { return runCommand(std::string(SPANWRIGHT_SIM) + " " + args); }

} // namespace

// One row is one run of the simulator. Status 0 is a win, 1 a loss, 2 a run that met its time
// limit first, and 3 arguments the command refuses. The winning construction appears again with
// one second allowed, so the same bridge gives both 0 and 2.
TEST(SimCommand, ExitStatusTellsTheOutcome) {
    struct Case {
        const char* args;
        int status;
        // Most rows expect status 3, so the status alone could come from the wrong refusal. The
        // text must also occur somewhere in the output, which ties each row to its own reason.
        const char* mentions;
    } cases[] = {
        {"--level 1 --construction 12060909:END", 0, "outcome: won"},
        {"--level 1", 1, "outcome: lost"},
        {"--level 1 --construction 12060909:END --seconds 1", 2, "outcome: timeout"},
        {"--level 0", 3, "does not exist"},
        {"--level 1 --construction 12060909", 3, "END"},
        {"--level 1 --construction 1206:END", 3, "record 1"},
        {"--level x", 3, "whole number"},
        {"--level 1e20", 3, "whole number"},
        {"--level nan", 3, "whole number"},
        {"--level 2.5", 3, "whole number"},
        {"--level 0x5", 3, "whole number"},  // decimal only
        {"--level +5", 3, "whole number"},
        {"--level 5.0", 3, "whole number"},
        {"--level 5e0", 3, "whole number"},
        {"--level ' 5'", 3, "whole number"},
        {"--seconds 5", 3, "--level is required"},
        {"--level 1 --frobnicate", 3, "unknown argument"},
        {"--level 1 --construction-file /nonexistent/file", 3, "cannot read"},
        {"--level 1 --construction-file /", 3, "not a plain file"},
        {"--level 1 --construction-file /dev/zero", 3, "not a plain file"},
        {"--level 1 --seconds nan", 3, "--seconds needs"},
    };
    // Both checks are EXPECT, so a failing row does not stop the later ones, and the message
    // carries the arguments that failed.
    for (const Case& c : cases) {
        const SimRun r = sim(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << "\n" << r.out;
    }
}

// One record before END makes one beam, hence the beams_used of 1. The two JSON runs are compared
// as whole strings, so anything that differs from run to run, such as a clock time, would fail
// here if it were put in the JSON.
TEST(SimCommand, JsonAndTextAgreeAndRunsRepeat) {
    const SimRun text = sim("--level 2 --construction 10071305:END");
    const SimRun json = sim("--level 2 --construction 10071305:END --json");
    const SimRun again = sim("--level 2 --construction 10071305:END --json");
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("stars: 3"), std::string::npos) << text.out;
    EXPECT_NE(json.out.find("\"outcome\": \"won\""), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"beams_used\": 1"), std::string::npos) << json.out;
    EXPECT_EQ(json.out, again.out);
}

TEST(SimCommand, HelpDocumentsTheCommand) {
    const SimRun r = sim("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* word : {"--level", "--construction", "--construction-file", "--seconds", "--json", "Exit status"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// Level 1 loses with nothing built and wins with one beam, which gives a trace with a broken pin
// and a trace without one.
TEST(SimCommand, TraceShowsPinsBreakingAndTheVehicleMoving) {
    const auto broken = sim("--level 1 --trace");
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("pin broke at"), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("vehicle at ("), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("outcome: lost"), std::string::npos) << broken.out;
    const auto holds = sim("--level 1 --construction 12060909:END --trace");
    EXPECT_EQ(holds.status, 0);
    // The shorter text, without "at", also catches a break reported in other words.
    EXPECT_EQ(holds.out.find("pin broke"), std::string::npos) << holds.out;
    // The trace option is refused together with --check, with the same status as any other bad
    // argument.
    EXPECT_EQ(sim("--check --trace").status, 3);
}

TEST(SimCommand, JsonReportsWhatGaveWayAsTheGameScreensRunSawIt) {
    // Level 3's king-post trusses without the pillar's post: the deck gives way
    // and the car falls.
    const std::string weak = "04060703:07031006:07030706:22061903:19031606:19031906:END";
    const SimRun json = sim("--level 3 --construction " + weak + " --json");
    EXPECT_EQ(json.status, 1) << json.out;
    LevelRunResult r;
    std::string error;
    // The same level and construction run inside the test process, and this result is the
    // reference for the command's JSON. Both runs must take the same steps, because step numbers
    // and forces are compared.
    ASSERT_TRUE(runLevel(3, weak, 60.0, r, error)) << error;
    // These two must hold before the text is built, since the fields of a break that never
    // happened would give a meaningless expectation.
    ASSERT_TRUE(r.firstBreak.happened);
    ASSERT_TRUE(r.fall.happened);
    char expected[400];
    // The format repeats the JSON's key order, spacing and two decimals, so a change to any of
    // them in the simulator's output must be made here too. It stops after pulled_apart without a
    // closing brace, which leaves room for further fields.
    std::snprintf(expected, sizeof expected,
                  "\"steps\": %ld, \"first_break\": {\"kind\": \"%s\", \"x\": %.2f, \"y\": %.2f, \"seconds\": %.2f, "
                  "\"step\": %ld, \"force\": %.2f, \"limit\": %.2f, \"pulled_apart\": false",
                  r.steps, pinKindName(r.firstBreak).c_str(), r.firstBreak.point.x, r.firstBreak.point.y,
                  r.firstBreak.when.seconds, r.firstBreak.when.step, r.firstBreak.force, r.firstBreak.limit);
    EXPECT_NE(json.out.find(expected), std::string::npos) << expected << "\n" << json.out;
    EXPECT_GT(r.firstBreak.force, r.firstBreak.limit);
    // The break may fall in the same step as the car's fall, but not in a later one.
    EXPECT_LE(r.firstBreak.when.step, r.fall.when.step);
    EXPECT_NE(json.out.find("\"first_hitch_break\": null"), std::string::npos) << json.out;

    // A bridge that holds reports nothing broken.
    const SimRun holds = sim("--level 1 --construction 12060909:END --json");
    // The three keys are looked for as one string, so they must stay next to each other and in
    // this order.
    EXPECT_NE(holds.out.find("\"first_break\": null, \"first_hitch_break\": null, \"fall\": null"), std::string::npos)
        << holds.out;
}
