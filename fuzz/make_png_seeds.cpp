// Writes the picture decoder's seed corpus: small PNGs of every kind the
// decoder meets (grey, RGB, with transparency, a palette, interlaced), made
// here so that no binary file is kept in the repository.
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

namespace {

// The steps follow libpng's required order: create the structs, set the header and any palette,
// write the info, then the rows, then the end. False means the file could not be opened, written
// or closed, and a partly written file may stay behind.
bool write(const std::string& path, int width, int height, int colourType, int bitDepth, int interlace) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The create call got no error handlers, so libpng's default one jumps back here on an error
    // in the calls below. This branch then frees the structs and closes the file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colourType, interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        // Four entries cover each index a 2-bit pixel can hold, 0 to 3; entry 1 is (60, 195, 20).
        for (int i = 0; i < 4; ++i) palette.push_back({png_byte(i * 60), png_byte(255 - i * 60), png_byte(i * 20)});
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    png_write_info(png, info);
    const int channels = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : colourType == PNG_COLOR_TYPE_RGB     ? 3
                         : colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                 : 1;
    // Rounds the bits of a row up to whole bytes: 7 RGB pixels of 8 bits are 168 bits, so 21
    // bytes, and 8 palette pixels of 2 bits are 16 bits, so 2 bytes.
    const int bytesPerRow = (width * channels * bitDepth + 7) / 8;
    // Seven for Adam7, otherwise one. Each pass hands over all rows at full width, and libpng
    // picks the pixels that belong to it.
    const int passes = png_set_interlace_handling(png);
    std::vector<png_byte> row(static_cast<size_t>(bytesPerRow));
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            // The value depends on x and y alone, so every pass sees the same picture. Mask 0x33
            // leaves the first and third 2-bit pixel of a byte at index 0.
            for (int x = 0; x < bytesPerRow; ++x) row[size_t(x)] = png_byte((x * 7 + y * 13) & (colourType == PNG_COLOR_TYPE_PALETTE ? 0x33 : 0xff));
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_png_seeds FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The chain stops at the first failure, leaving later seeds unwritten. The folder must exist
    // already, since fopen does not create it.
    const bool ok = write(dir + "/rgb.png", 7, 5, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE) &&
                    write(dir + "/rgba.png", 6, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE) &&
                    write(dir + "/grey.png", 9, 3, PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE) &&
                    write(dir + "/grey-alpha.png", 3, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE) &&
                    write(dir + "/palette.png", 8, 8, PNG_COLOR_TYPE_PALETTE, 2, PNG_INTERLACE_NONE) &&
                    write(dir + "/interlaced.png", 11, 9, PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7) &&
                    write(dir + "/deep.png", 4, 4, PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE);
    if (!ok) std::fprintf(stderr, "make_png_seeds: cannot write the seeds in %s\n", dir.c_str());
    return ok ? 0 : 1;
}
