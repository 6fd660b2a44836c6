/*
 * Builds the address a level's picture is fetched from and the name it is cached under, both from
 * the same set and level. baseUrl gives the folder, through fileUrl when it is a local one, and
 * pictureUrl adds the rest. The builders do not check the set, so it has to pass through safeSet
 * first.
 */
#include "ui/SolutionSource.h"

#include <cstdlib>
#include <filesystem>

#include "engine/files.h"

namespace solutions {

// A name of 64 characters still passes and one of 65 does not; "v1.2" is kept, while "a..b" and
// "a/b" give the default set.
std::string safeSet(const std::string& set) {
    if (set.empty() || set.size() > 64 || set == "." || set.find("..") != std::string::npos) return kDefaultSet;
    for (char c : set) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return kDefaultSet;
    }
    return set;
}

std::string fileUrl(const std::string& folder) {
    static const char* hex = "0123456789ABCDEF";
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(folder, ec).string();
    if (ec) absolute = folder;
    std::string url = "file://";
    // Unsigned, so that a byte above 127 cannot turn negative and index outside hex. A space is
    // 32, which gives digits 2 and 0, so "%20".
    for (unsigned char c : absolute) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    if (url.back() != '/') url += '/';
    return url;
}

std::string baseUrl() {
    // A variable that is set but empty counts as not set.
    if (const char* set = std::getenv(kUrlVariable); set && *set) {
        std::string url = set;
        if (url.back() != '/') url += '/';
        return url;
    }
    // The first asset folder that holds drawn solutions.
    std::error_code ec;
    const auto paths = engine::Files::searchPaths();
    for (const std::string& folder : paths)
        if (std::filesystem::is_directory(folder + "/solutions/trestlo", ec)) return fileUrl(folder + "/solutions");
    return fileUrl((paths.empty() ? std::string(".") : paths.front()) + "/solutions");
}

std::string pictureUrl(const std::string& base, const std::string& set, int level) {
    return base + "trestlo/" + set + "/" + std::to_string(level) + ".png";
}

std::string cacheFileName(const std::string& set, int level) { return set + "_" + std::to_string(level) + ".png"; }

std::string cachePath(const std::string& set, int level) {
    return engine::Files::dataPath(cacheFileName(set, level));
}

} // namespace solutions
