#pragma once
// Where a level's solution picture is fetched from and where it is kept.
//
// The server address is $SPANWRIGHT_SOLUTION_URL when set (any http, https
// or file address of a folder). Without it the game uses the pictures the
// build draws, as a file address of the asset folder's "solutions" folder,
// so every level with a reference solution works with no network at all.
// Under the address the pictures lie at trestlo/<set>/<level>.png.

#include <string>

namespace solutions {

constexpr const char* kDefaultSet = "solnv31";
constexpr const char* kUrlVariable = "SPANWRIGHT_SOLUTION_URL";

// The picture set's name goes into an address and a file name, and it comes
// from the store: only letters, digits, '_', '-' and '.' are taken, and no
// "..". Anything else is the default set.
std::string safeSet(const std::string& set);
// The server folder, ending with "/".
std::string baseUrl();
// base + "trestlo/" + set + "/" + level + ".png"; `set` must be safe.
std::string pictureUrl(const std::string& base, const std::string& set, int level);
// set + "_" + level + ".png", in the data folder.
std::string cacheFileName(const std::string& set, int level);
std::string cachePath(const std::string& set, int level);
// A file address for a local folder, with unsafe characters escaped.
std::string fileUrl(const std::string& folder);

} // namespace solutions
