// A small sprite sheet holding every vehicle picture, written for the tests:
// a plain PNG and a property list naming its frames.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "VehicleTestWorld.h"
#include "engine/texture.h"
#include "support/temp_folder.h"

namespace {

// The eleven frames, each 4 wide, lie side by side from x = 0 and end at x = 44, and the tallest
// is 18 high. A longer name list must still fit into 64 by 32.
constexpr int kSheetWidth = 64;
constexpr int kSheetHeight = 32;

// The checksum PNG wants, taken bit by bit. 0u - (crc & 1u) is all ones when the low bit is set
// and zero otherwise, so the polynomial is mixed in without a branch.
uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void chunk(std::string& png, const char* type, const std::string& data) {
    // The length counts the data alone, while the checksum covers type and data. The type must
    // have four characters.
    putBigEndian(png, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    putBigEndian(png, crc32(body));
}

// A grey picture, its pixels in one uncompressed deflate block.
std::string greyPng(int width, int height) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.append(static_cast<size_t>(width), static_cast<char>(0x80));
    }
    std::string z = "\x78\x01";
    z.push_back(1);  // final stored block
    // A stored block gives its length in 16 bits, so raw may hold at most 65535 bytes. The 64 by
    // 32 sheet has 32 rows of 65 bytes, 2080 = 0x0820, written low byte first as 20 08 and then
    // complemented as DF F7.
    const uint16_t len = static_cast<uint16_t>(raw.size());
    z.push_back(static_cast<char>(len & 0xFF));
    z.push_back(static_cast<char>(len >> 8));
    z.push_back(static_cast<char>(~len & 0xFF));
    z.push_back(static_cast<char>((~len >> 8) & 0xFF));
    z += raw;
    // Adler-32 over the unpacked bytes ends the zlib stream, high byte first, unlike the block
    // length.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(z, (b << 16) | a);

    std::string ihdr;
    putBigEndian(ihdr, static_cast<uint32_t>(width));
    putBigEndian(ihdr, static_cast<uint32_t>(height));
    // The explicit length of 5 keeps the zero bytes; without it the string would end at the first
    // of them.
    ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit greyscale

    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

std::string plistFrame(const std::string& name, int x, int y, int w, int h) {
    // The third name, at x = 8 with height 18, gives {{8,0},{4,18}} here and {4,18} as its size.
    const std::string rect =
        "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) + "}}";
    const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
    return "<key>" + name + "</key><dict>"
           "<key>frame</key><string>" + rect + "</string>"
           "<key>offset</key><string>{0,0}</string>"
           "<key>rotated</key><false/>"
           "<key>sourceColorRect</key><string>{{0,0}," + size + "}</string>"
           "<key>sourceSize</key><string>" + size + "</string></dict>\n";
}

} // namespace

void loadTestVehiclePictures() {
    static bool loaded = false;
    if (loaded) return;

    // Every frame a vehicle may ask for; sizes differ so scaling shows.
    const std::vector<std::string> names = {
        "rc_mb.png",   "rc_flip_mb.png", "thc_mb.png",  "thc_flip_mb.png", "t_mb.png",
        "thc_pb1.png", "t_pb1.png",      "t_pb2.png",   "thc_lb1.png",     "thc_lb2.png",
        "thc_lb3.png",
    };
    std::string frames;
    for (size_t i = 0; i < names.size(); ++i)
        frames += plistFrame(names[i], static_cast<int>(i) * 4, 0, 4, 2 + static_cast<int>(i % 3) * 8);
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>frames</key><dict>\n" + frames + "</dict>"
        "<key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>size</key><string>{" + std::to_string(kSheetWidth) + "," + std::to_string(kSheetHeight) +
        "}</string><key>textureFileName</key><string>vehicles-test.png</string></dict>"
        "</dict></plist>\n";

    // Kept for the whole program: the frames point at the picture file.
    static testsupport::TempFolder folder;
    // The temporary stream closes at the end of this statement, so the picture is complete on disk
    // before the frames are added. Binary mode keeps its newline bytes as they are.
    std::ofstream(folder.file("vehicles-test.png"), std::ios::binary) << greyPng(kSheetWidth, kSheetHeight);
    std::string error;
    ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesFromText(plist, folder.path(), &error))
        << error;
    // Set after the assertion, which returns early on failure, so a failed load is tried again by
    // the next test.
    loaded = true;
}
