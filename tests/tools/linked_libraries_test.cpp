// The tools load only what they use: no JVM and no libcurl, whose start-up
// and memory every simulator run would pay. The game loads the JVM itself,
// at run time, only when it starts the Java side.

#include <gtest/gtest.h>

#include <string>

#include "command_run.h"

TEST(LinkedLibraries, ToolsLinkNeitherTheJvmNorCurlAndTheGameLinksNoJvm) {
    struct Case {
        const char* program;
        bool curl;
    } cases[] = {
        {SPANWRIGHT_SIM, false},
        {SPANWRIGHT_SOLUTION_PICTURES, false},
        {SPANWRIGHT_APP, true},  // it fetches the solution pictures
    };
    for (const Case& c : cases) {
        const CommandRun ldd = runCommand(std::string("ldd '") + c.program + "'");
        if (ldd.status != 0) GTEST_SKIP() << "ldd cannot list the libraries here: " << ldd.out;
        EXPECT_EQ(ldd.out.find("libjvm"), std::string::npos) << c.program << "\n" << ldd.out;
        EXPECT_EQ(ldd.out.find("libcurl") != std::string::npos, c.curl) << c.program << "\n" << ldd.out;
    }
}
