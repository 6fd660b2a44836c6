// Build outputs appear whole or not at all. Each is written to a temporary
// file beside it and renamed over the old one once complete, so a build
// stopped half-way (a full disk, a kill) leaves no cut file that looks up
// to date.
#pragma once

#include <cairo.h>

#include <string>

namespace content {

bool writeFileWhole(const std::string& path, const std::string& bytes, std::string& error);
bool writePngWhole(cairo_surface_t* image, const std::string& path, std::string& error);

}  // namespace content
