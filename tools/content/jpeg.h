// Writes an opaque cairo image as a baseline JPEG with fixed settings.
#pragma once

#include <cairo.h>

#include <string>

namespace content {

bool writeJpeg(cairo_surface_t* image, const std::string& path, int quality, std::string& error);

}  // namespace content
