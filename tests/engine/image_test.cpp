/*
 * Checks the conversion between pictures in memory and PNG bytes, and the shrinking of large ones.
 * Pictures are packed RGB, three bytes a pixel, row by row. The helpers make the input: a
 * gradient, a PNG with transparency, and a PNG whose header claims another size than its data has.
 */
#include "engine/image.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include "engine/files.h"
#include "support/temp_folder.h"

using engine::RgbImage;

namespace {

RgbImage gradient(int w, int h) {
    RgbImage img;
    img.width = w;
    img.height = h;
    // Red follows x and green follows y, so swapped axes or channels change the pixels. Values
    // wrap at 256: x = 26 gives a red of 4.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.pixels.insert(img.pixels.end(), {uint8_t(x * 10), uint8_t(y * 20), uint8_t(x + y)});
    return img;
}

// A PNG with an alpha channel, as a server might send.
std::string rgbaPng(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
    png_alloc_size_t size = 0;
    // Called twice: with no buffer it reports the size needed, then it writes into a string of
    // that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, px.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, px.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// Rewrites the header's size and its checksum, as a hostile file would.
std::string withHeaderSize(std::string png, uint32_t w, uint32_t h) {
    auto put = [&](size_t at, uint32_t v) {
        // High byte first: 100000 is written as 00 01 86 A0.
        for (int i = 0; i < 4; ++i) png[at + i] = char((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, w);
    put(20, h);
    // The checksum covers 17 bytes from offset 12 and is stored right behind them, at 29. It has
    // to be right, or the decoder could refuse the file for the checksum and the size limits would
    // go untested.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);  // "IHDR" and its data
    put(29, static_cast<uint32_t>(crc));
    return png;
}

} // namespace

TEST(Image, EncodedPicturesDecodeToTheSamePixels) {
    const RgbImage img = gradient(7, 5);
    std::string bytes, error;
    ASSERT_TRUE(engine::encodePng(img, bytes, &error)) << error;
    RgbImage back;
    ASSERT_TRUE(engine::decodeImage(bytes, back, &error)) << error;
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.pixels, img.pixels);
}

TEST(Image, TransparencyIsLaidOverWhite) {
    RgbImage img;
    std::string error;
    ASSERT_TRUE(engine::decodeImage(rgbaPng(2, 2, 0, 0, 0, 0), img, &error)) << error;
    ASSERT_EQ(img.pixels.size(), 12u);
    EXPECT_EQ(img.pixels[0], 255);
    // The same output is used again: its first byte turns from 255 to 10, so a decode replaces old
    // pixels instead of adding to them.
    ASSERT_TRUE(engine::decodeImage(rgbaPng(2, 2, 10, 20, 30, 255), img, &error)) << error;
    EXPECT_EQ(img.pixels[0], 10);
    EXPECT_EQ(img.pixels[2], 30);
}

TEST(Image, BytesThatAreNoSanePictureAreRefused) {
    std::string good;
    ASSERT_TRUE(engine::encodePng(gradient(4, 4), good));
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The side that is too long goes with a height of 1, so that case is about the limit on a
    // single side and not about the area.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"html", "<html><body>Not found</body></html>"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"only the signature", good.substr(0, 8)},
        {"huge sides", withHeaderSize(good, 100000, 100000)},
        {"one side too long", withHeaderSize(good, engine::kMaxImageSide + 1, 1)},
    };
    for (const Case& c : cases) {
        RgbImage out;
        out.width = 99;
        std::string error;
        EXPECT_FALSE(engine::decodeImage(c.bytes, out, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(out.width, 99) << c.what << ": a refused picture leaves the output alone";
    }
}

TEST(Image, SavedPicturesAreWholeRgbFiles) {
    testsupport::TempFolder dir;
    const std::string path = dir.file("solnv31_3.png");
    std::string error;
    ASSERT_TRUE(engine::savePng(gradient(3, 3), path, &error)) << error;
    auto bytes = engine::Files::readFile(path);
    ASSERT_TRUE(bytes.has_value());
    RgbImage back;
    ASSERT_TRUE(engine::decodeImage(*bytes, back, &error)) << error;
    EXPECT_EQ(back.pixels, gradient(3, 3).pixels);
    // Offset 25 lies behind the signature (8 bytes), the chunk's length and type (8), both sides
    // (8) and the bit depth (1).
    EXPECT_EQ(static_cast<uint8_t>((*bytes)[25]), 2) << "colour type RGB";

    RgbImage wrong = gradient(3, 3);
    // Leaves 26 bytes where 3x3 pixels need 27: the save must fail and leave no file.
    wrong.pixels.pop_back();
    EXPECT_FALSE(engine::savePng(wrong, dir.file("wrong.png"), &error));
    EXPECT_FALSE(engine::Files::isFile(dir.file("wrong.png")));
    // A plain file where a folder is needed, so the path below it cannot be created.
    ASSERT_TRUE(engine::Files::writeFileAtomic(dir.file("a-file"), "x"));
    EXPECT_FALSE(engine::savePng(gradient(3, 3), dir.file("a-file/x.png"), &error));
}

TEST(Image, LargePicturesShrinkToFitKeepingTheirShape) {
    // The tighter limit sets the scale: 2000x900 would take 0.84 by width but 0.711 by height, so
    // it becomes 1422x640.
    struct Case {
        int width, height, maxWidth, maxHeight;
        int fittedWidth, fittedHeight;
    } cases[] = {
        {4096, 4096, 1680, 640, 640, 640},
        {2000, 900, 1680, 640, 1422, 640},
        {3000, 600, 1680, 640, 1680, 336},
        {64, 36, 1680, 640, 64, 36},      // fits already: kept as it is
        {1, 4096, 1680, 640, 1, 640},     // never thinner than a pixel
    };
    for (const Case& c : cases) {
        const RgbImage fitted = engine::fitWithin(gradient(c.width, c.height), c.maxWidth, c.maxHeight);
        EXPECT_EQ(fitted.width, c.fittedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fitted.height, c.fittedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(fitted.pixels.size(), size_t(fitted.width) * size_t(fitted.height) * 3);
    }
    EXPECT_EQ(engine::fitWithin(gradient(64, 36), 64, 36).pixels, gradient(64, 36).pixels);

    // Each new pixel is the average of those it covers.
    RgbImage halves;
    // The left new pixel covers 0, 10, 0, 10 and averages 5; the right one covers 200 and 250
    // twice and averages 225.
    halves.width = 4;
    halves.height = 2;
    for (int y = 0; y < 2; ++y)
        for (uint8_t v : {0, 10, 200, 250})
            for (int c = 0; c < 3; ++c) halves.pixels.push_back(v);
    const RgbImage two = engine::fitWithin(halves, 2, 1);
    EXPECT_EQ(two.pixels, (std::vector<uint8_t>{5, 5, 5, 225, 225, 225}));
}
