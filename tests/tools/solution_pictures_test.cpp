// The solution picture tool as the build runs it.

#include <gtest/gtest.h>

#include <string>

#include "command_run.h"
#include "engine/files.h"
#include "engine/image.h"
#include "support/temp_folder.h"

namespace {

using ToolRun = CommandRun;

// Arguments are folders this test made, never outside input.
ToolRun draw(const std::string& solutions, const std::string& out) {
    // The single quotes keep a folder with blanks in its path as one argument for the shell.
    return runCommand(std::string(SPANWRIGHT_SOLUTION_PICTURES) + " --solutions '" + solutions + "' --out '" + out + "'");
}

// Pixels in the solution's orange, which neither backgrounds nor the
// level's own beams use.
int solutionPixels(const engine::RgbImage& img) {
    int n = 0;
    // Three bytes make one pixel. Adding 2 to the index, not subtracting it from the size, keeps
    // an empty image from wrapping the unsigned size, and leaves out a cut-off last pixel: with 7
    // bytes only those at 0 and 3 are read.
    for (size_t i = 0; i + 2 < img.pixels.size(); i += 3)
        if (img.pixels[i] > 230 && img.pixels[i + 1] > 110 && img.pixels[i + 1] < 170 && img.pixels[i + 2] < 50) ++n;
    return n;
}

// A missing file gives back an image nothing was decoded into, without an error, so callers check
// the width to learn whether there was a picture.
engine::RgbImage load(const std::string& path) {
    engine::RgbImage img;
    auto bytes = engine::Files::readFile(path);
    if (bytes) engine::decodeImage(*bytes, img);
    return img;
}

} // namespace

TEST(SolutionPictures, EachSolutionIsDrawnOverItsLevelWithItsBeamsMarked) {
    testsupport::TempFolder dir;
    // One solution ends in a newline and the next does not; both must be accepted.
    ASSERT_TRUE(engine::Files::writeFileAtomic(dir.file("in/level1.txt"), "12060909:END\n"));
    ASSERT_TRUE(engine::Files::writeFileAtomic(dir.file("in/level2.txt"), "10071305:END"));
    ASSERT_TRUE(engine::Files::writeFileAtomic(dir.file("empty/level1.txt"), "END\n"));
    ASSERT_TRUE(engine::Files::writeFileAtomic(dir.file("in/notes.txt"), "not a level"));

    ToolRun run = draw(dir.file("in"), dir.file("out"));
    ASSERT_EQ(run.status, 0) << run.out;
    // A file not named after a level is passed over and does not fail the run.
    EXPECT_FALSE(engine::Files::isFile(dir.file("out/notes.png")));
    for (int level : {1, 2}) {
        const engine::RgbImage img = load(dir.file("out/" + std::to_string(level) + ".png"));
        EXPECT_EQ(img.width, 576) << level;
        EXPECT_EQ(img.height, 360) << level;
        EXPECT_GT(solutionPixels(img), 200) << level;
    }
    // This is level 1 again with no beams in its solution, so any orange left would come from the
    // level's own drawing.
    ASSERT_EQ(draw(dir.file("empty"), dir.file("bare")).status, 0);
    const engine::RgbImage bare = load(dir.file("bare/1.png"));
    // Without this check a picture that failed to load would pass the next line, having no orange
    // pixels either.
    ASSERT_EQ(bare.width, 576);
    EXPECT_EQ(solutionPixels(bare), 0) << "only the solution is orange";
}

TEST(SolutionPictures, ASolutionTheLevelRefusesFailsTheBuild) {
    struct Case {
        const char* file;
        const char* text;
        const char* mentions;
    };
    // A record is eight digits, two for each coordinate: 12060606 runs from (12, 6) to (6, 6), six
    // units long.
    const Case cases[] = {
        {"level1.txt", "12061206:END", "refused"},       // both ends on one point
        {"level1.txt", "12060606:END", "refused"},       // longer than a beam may be
        {"level1.txt", "1206090:END", "level1.txt"},     // a record of the wrong length
        {"level51.txt", "12060909:END", "level51.txt"},  // no such level
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one bad file from failing the next case.
        testsupport::TempFolder dir;
        ASSERT_TRUE(engine::Files::writeFileAtomic(dir.file("in/") + c.file, c.text));
        ToolRun run = draw(dir.file("in"), dir.file("out"));
        EXPECT_EQ(run.status, 3) << c.text << "\n" << run.out;
        EXPECT_NE(run.out.find(c.mentions), std::string::npos) << c.text << "\n" << run.out;
    }
}
