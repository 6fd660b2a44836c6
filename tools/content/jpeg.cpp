/*
 * Repacks a cairo image as RGB rows, compresses them to JPEG in memory, and passes the bytes to
 * writeFileWhole. One row buffer serves every scanline between start and finish.
 */
#include "jpeg.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "output_file.h"

namespace content {

bool writeJpeg(cairo_surface_t* image, const std::string& path, int quality, std::string& error) {
  cairo_surface_flush(image);
  int w = cairo_image_surface_get_width(image);
  int h = cairo_image_surface_get_height(image);
  int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  if (!data) {
    error = "no image data for " + path;
    return false;
  }
  // Compressed in memory: the file is written whole afterwards, and the
  // compressor never meets a failing disk.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Defaults depend on in_color_space and reset the other settings, so this sits after the former
  // and before quality and coding.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Stride counts bytes, so the row offset is added before the cast to 32-bit pixels.
    const uint32_t* px = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(cinfo.next_scanline) * stride);
    for (int x = 0; x < w; ++x) {
      // Shifting whole words works in either byte order: 0x0033547a gives 0x33, 0x54, 0x7a.
      row[x * 3 + 0] = (px[x] >> 16) & 0xff;
      row[x * 3 + 1] = (px[x] >> 8) & 0xff;
      row[x * 3 + 2] = px[x] & 0xff;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The buffer and size are final only after finishing; libjpeg allocated the buffer with malloc,
  // hence free below.
  const std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return writeFileWhole(path, bytes, error);
}

}  // namespace content
