#include "output_file.h"

#include <cstdio>
#include <functional>

#include <unistd.h>

namespace content {

namespace {

// Runs `write` on a temporary name, then renames it over `path`. The name
// carries the process id, so two builds never share a temporary file.
bool throughTemporary(const std::string& path, const std::function<bool(const std::string&)>& write,
                      std::string& error) {
  const std::string tmp = path + ".tmp-" + std::to_string(::getpid());
  if (!write(tmp) || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    if (error.empty()) error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace

bool writeFileWhole(const std::string& path, const std::string& bytes, std::string& error) {
  return throughTemporary(path, [&](const std::string& tmp) {
    std::FILE* out = std::fopen(tmp.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fflush(out) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    return ok;
  }, error);
}

bool writePngWhole(cairo_surface_t* image, const std::string& path, std::string& error) {
  return throughTemporary(path, [&](const std::string& tmp) {
    const cairo_status_t st = cairo_surface_write_to_png(image, tmp.c_str());
    if (st != CAIRO_STATUS_SUCCESS) error = "cannot write " + path + ": " + cairo_status_to_string(st);
    return st == CAIRO_STATUS_SUCCESS;
  }, error);
}

}  // namespace content
