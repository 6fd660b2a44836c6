/*
 * Builds small PNG and JPEG files by hand, writes them to disk and checks that the picture's size
 * is read from the head alone. The builder functions return byte strings that the table joins,
 * cuts short or pads, and a side of 0 in the table stands for no size found.
 */
#include "engine/texture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s.push_back(static_cast<char>(b));
    return s;
}

const std::string kPngHead = bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
// Sides are stored high byte first with the top two bytes left zero: 1024 becomes 0, 0, 4, 0. No
// checksum follows, so the reader must not ask for one.
std::string pngOf(int w, int h) {
    return kPngHead + bytes({0, 0, w >> 8, w & 0xFF, 0, 0, h >> 8, h & 0xFF, 8, 2, 0, 0, 0});
}
// A start-of-frame segment (baseline) for a w x h picture.
std::string sof(int w, int h) { return bytes({0xFF, 0xC0, 0, 17, 8, h >> 8, h & 0xFF, w >> 8, w & 0xFF, 3}); }
// An application segment of `n` payload bytes.
std::string app(size_t n) {
    // The stored length counts its own two bytes: 10 bytes of payload give 12.
    return bytes({0xFF, 0xE0, int((n + 2) >> 8), int((n + 2) & 0xFF)}) + std::string(n, 'x');
}
// Each segment takes 65004 bytes. With the two bytes at the start, 16 of them end at 1040066,
// inside the first MiB of 1048576, and 17 end at 1105070, past it.
std::string manyApps(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += app(65000);
    return s;
}
const std::string kSoi = bytes({0xFF, 0xD8});

TEST(ImageSize, ReadsOnlyTheHeadOfPngsAndJpegs) {
    struct Case {
        const char* what;
        std::string file;
        float width, height;  // 0: no size
    };
    const Case cases[] = {
        {"png", pngOf(1024, 640), 1024, 640},
        {"png with a zero width", pngOf(0, 640), 0, 0},
        {"png cut inside its header", pngOf(4, 4).substr(0, 20), 0, 0},
        {"jpeg, frame first", kSoi + sof(1680, 640), 1680, 640},
        {"jpeg after two long segments", kSoi + app(60000) + app(60000) + sof(300, 200) + std::string(500000, 'z'),
         300, 200},
        {"jpeg whose frame lies past the first MiB", kSoi + manyApps(17) + sof(10, 10), 0, 0},
        {"jpeg whose frame lies just inside it", kSoi + manyApps(16) + sof(10, 10), 10, 10},
        {"jpeg with a segment running past the end", kSoi + app(10).substr(0, 8), 0, 0},
        {"jpeg with a broken marker", kSoi + "ab" + sof(10, 10), 0, 0},
        {"jpeg frame cut short", kSoi + sof(10, 10).substr(0, 7), 0, 0},
        {"jpeg with a zero height", kSoi + sof(10, 0), 0, 0},
        {"text", "hello, not a picture", 0, 0},
        {"empty", "", 0, 0},
    };
    testsupport::TempFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.path() + "/picture";
        // The stream is a temporary, so the file is closed before the next line reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.file;
        const std::optional<engine::Size> size = engine::readImageSize(path);
        if (c.width == 0) {
            EXPECT_FALSE(size) << c.what;
        } else {
            ASSERT_TRUE(size) << c.what;
            EXPECT_EQ(size->width, c.width) << c.what;
            EXPECT_EQ(size->height, c.height) << c.what;
        }
    }
}

TEST(ImageSize, RefusesWhatIsNoPlainFile) {
    testsupport::TempFolder folder;
    EXPECT_FALSE(engine::readImageSize(folder.path()));
    // Has no end however much is read, so it has to be turned down for what it is.
    EXPECT_FALSE(engine::readImageSize("/dev/zero"));
    EXPECT_FALSE(engine::readImageSize(folder.path() + "/missing.png"));
}

} // namespace
