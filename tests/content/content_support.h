/*
 * Turns raw bytes into sets and tables that tests can compare. The parsers work on strings already
 * in memory, and missing files or tables mostly become empty results rather than errors, so a
 * caller has to assert that it got something. Text and font characters both come out as char32_t,
 * which lets one be looked up in the other.
 */
#pragma once
// Reading the generated content: the sheet's frame names, asset files, the
// text tables and the font's character map.

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace contenttest {

inline std::string assetDir() { return SPANWRIGHT_ASSET_DIR; }

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives nullopt, whereas an
// empty one gives an empty string.
inline std::optional<std::string> slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// key=value lines; '#' comments; keys end at the first '='.
inline std::map<std::string, std::string> readProperties(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == '!') continue;
        // "a=b=c" gives key "a" and value "b=c". Nothing is trimmed, and a repeated key keeps its
        // last value.
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        out[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

inline std::vector<char32_t> codePoints(const std::string& utf8) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        // The lead byte gives the sequence length. For 0xC3 0xA4, 0xC3 >> 5 is 6, so two bytes:
        // (0x03 << 6) | 0x24 = 0xE4.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
        for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// The Unicode (format 4) character map of a TrueType font: the set of
// characters it has glyphs for.
inline std::set<char32_t> fontCharacters(const std::string& font) {
    // Font numbers are big-endian; reads past the end give 0.
    auto u16 = [&](size_t at) -> unsigned { return at + 1 < font.size() ? (unsigned char)font[at] << 8 | (unsigned char)font[at + 1] : 0; };
    auto u32 = [&](size_t at) -> unsigned long { return (unsigned long)u16(at) << 16 | u16(at + 2); };
    std::set<char32_t> out;
    unsigned tables = u16(4);
    size_t cmap = 0;
    for (unsigned i = 0; i < tables; ++i)
        if (font.compare(12 + 16 * i, 4, "cmap") == 0) cmap = u32(12 + 16 * i + 8);
    if (!cmap) return out;
    for (unsigned i = 0, n = u16(cmap + 2); i < n; ++i) {
        size_t rec = cmap + 4 + 8 * i;
        size_t sub = cmap + u32(rec + 4);
        if (u16(sub) != 4) continue;
        unsigned segs = u16(sub + 6) / 2;
        // Four parallel arrays follow the header, with two padding bytes after the first. With 2
        // segments they start at sub + 14, 20, 24 and 28.
        size_t ends = sub + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs, offsets = deltas + 2 * segs;
        for (unsigned s = 0; s < segs; ++s) {
            unsigned end = u16(ends + 2 * s), start = u16(starts + 2 * s), delta = u16(deltas + 2 * s);
            unsigned offset = u16(offsets + 2 * s);
            // 0xffff is the end marker of the map, not a character.
            for (unsigned c = start; c <= end && c != 0xffff; ++c) {
                // With offset 0 the sum wraps at 16 bits: 0x41 + 0xFFE3 gives glyph 0x24.
                // Otherwise the offset counts from its own place in the array. Glyph 0 means the
                // character is missing.
                unsigned glyph = offset == 0 ? (c + delta) & 0xffff
                                             : u16(offsets + 2 * s + offset + 2 * (c - start));
                if (offset != 0 && glyph != 0) glyph = (glyph + delta) & 0xffff;
                if (glyph != 0) out.insert(c);
            }
        }
    }
    return out;
}

// Every string literal in the C++ sources under `root`.
inline std::vector<std::pair<std::string, std::string>> sourceLiterals(const std::filesystem::path& root,
                                                                        const std::regex& pattern) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!std::filesystem::exists(root)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp")) continue;
        std::string text = slurp(e.path()).value_or("");
        // The pattern must have a group 1, and text must outlive the iterator, which points into
        // it.
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
            out.emplace_back((*it)[1].str(), e.path().filename().string());
    }
    return out;
}

} // namespace contenttest
